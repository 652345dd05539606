#include <zel/KSLObjectEditor.h>

namespace {

// "TYPE:name" -> (TYPE, name); a text without ":" is its own type and name.
std::pair<QString, QString> splitTypeAndName(const QString& text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {text, text};
    return {text.left(colon), text.mid(colon + 1)};
}

} // namespace

KSLObjectEditor::KSLObjectEditor(QWidget* parent, const char* name, QString parentPath, bool /*showButtons*/,
                                 const QString& action, bool isNew, bool /*useTabs*/, Qt::WindowFlags flags,
                                 bool /*includeChildren*/)
    : KSLObjectWidget(parent, name, flags)
    , m_parentPath(parentPath.trimmed())
    , m_action(action)
    , m_stateApplied(!isNew)
{
    const auto typeAndName = splitTypeAndName(QString::fromLatin1(name));
    m_type = typeAndName.first;
    m_name = typeAndName.second;
}

KSLObjectEditor::~KSLObjectEditor() = default;

void KSLObjectEditor::setType(const QString& type)
{
    m_type = type;
}

void KSLObjectEditor::setName(const QString& name)
{
    m_name = name;
}

QString KSLObjectEditor::getTypeName() const
{
    if (m_type == m_name || m_type.isEmpty())
        return m_name;
    if (!m_name.isEmpty())
        return m_type.toUpper() + QLatin1Char(':') + m_name;
    return m_type;
}

QString KSLObjectEditor::getPath() const
{
    return m_parentPath + QLatin1Char('/') + getTypeName();
}

void KSLObjectEditor::updateKSLFrom(const QString& name)
{
    setName(name);
    m_stateApplied = true;
}

void KSLObjectEditor::defaultState()
{
    if (m_type.isEmpty())
        return;
    m_stateApplied = false;
}

void KSLObjectEditor::acceptAction()
{
    applyState();
}

void KSLObjectEditor::applyState()
{
    m_stateApplied = true;
}
