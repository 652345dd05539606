/*
 * Shows a value as text in a label that the user cannot edit, and reports an empty string as its
 * own value.
 */
#include <zel/InternalParamWgt.h>

#include <QLabel>

InternalParamWgt::InternalParamWgt(QWidget* parent, const char* name, QString objectPath)
    : FullParamWgt(parent, name, std::move(objectPath))
    , m_label(new QLabel(this))
{
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setEditor(m_label);
}

InternalParamWgt::~InternalParamWgt() = default;

QString InternalParamWgt::getValue() const
{
    return QString();
}

bool InternalParamWgt::doSetValue(const QString& value)
{
    // The text goes to the label only, so shownText returns it while getValue stays empty.
    m_label->setText(value);
    return true;
}

QString InternalParamWgt::shownText() const
{
    return m_label->text();
}

void InternalParamWgt::setIndent(int indent)
{
    m_label->setIndent(indent);
}

void InternalParamWgt::setAlignment(Qt::Alignment alignment)
{
    m_label->setAlignment(alignment);
}
