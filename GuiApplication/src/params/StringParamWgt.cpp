#include <zel/StringParamWgt.h>

#include <zel/CleanKSLParamStringQT.h>
#include <zel/QStringUtils.h>

#include "numeric/TypedTextEdit.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegExp>

StringParamWgt::StringParamWgt(QWidget* parent, const char* name, QString objectPath, QString validPattern,
                               bool editable, bool kslSafe)
    : FullParamWgt(parent, name, std::move(objectPath))
    , m_lineEdit(new QLineEdit(this))
    , m_validPattern(std::move(validPattern))
    , m_kslSafe(kslSafe)
{
    m_lineEdit->setReadOnly(!editable);
    // The strict change follows completed edits only, not every keystroke.
    disconnect(this, SIGNAL(valueChanged(QString)), this, SLOT(emitStrictValueChanged()));
    connect(m_lineEdit, SIGNAL(textChanged(QString)), this, SIGNAL(valueChanged(QString)));
    connect(m_lineEdit, SIGNAL(textChanged(QString)), this, SLOT(valueChange(QString)));
    connect(m_lineEdit, SIGNAL(returnPressed()), this, SLOT(emitEditComplete()));
    setEditor(m_lineEdit);
    zel::TypedTextEdit::of(*m_lineEdit);
    m_lineEdit->installEventFilter(this);
    m_lastValue = cleanValue(getValue());
    if (!m_validPattern.isEmpty())
        connect(m_lineEdit, SIGNAL(textChanged(QString)), this, SLOT(textChanged(QString)));
}

StringParamWgt::~StringParamWgt()
{
    // The line edit outlives this part of the row: its last events are not ours.
    m_lineEdit->removeEventFilter(this);
}

void StringParamWgt::setReadOnly(bool readOnly)
{
    m_lineEdit->setReadOnly(readOnly);
}

QString StringParamWgt::getValue() const
{
    return m_kslSafe ? QStringUtils::makeStringKSLSafe(m_lineEdit->text()) : m_lineEdit->text();
}

QString StringParamWgt::cleanValue(const QString& value) const
{
    return m_kslSafe ? QStringUtils::getStringFromSafeKSL(value, 0) : value;
}

bool StringParamWgt::doSetValue(const QString& value)
{
    m_lastValue = cleanValue(value);
    m_lineEdit->setText(m_lastValue);
    return true;
}

void StringParamWgt::sanitiseValue()
{
    const QString clean = zel::CleanKSLParamStringQT(cleanValue(getValue())).qstr();
    if (clean != m_lineEdit->text())
        m_lineEdit->setText(clean);
}

void StringParamWgt::emitEditComplete()
{
    if (cleanValue(getValue()) == m_lastValue)
        return;
    sanitiseValue();
    const QString value = cleanValue(getValue());
    if (value == m_lastValue)
        return; // cleaning only undid the edit
    m_lastValue = value;
    emitStrictValueChanged();
}

bool StringParamWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
        emitEditComplete();
    return FullParamWgt::eventFilter(watched, event);
}

// Drops characters until the pattern matches the whole text: the text before
// the first match, or the first character that breaks a match at the start.
// One pass per dropped stretch, inside this call, so a long paste costs no stack.
QString StringParamWgt::repaired(const QString& text, const QString& pattern)
{
    const QRegExp expression(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    QString result = text;
    while (!result.isEmpty()) {
        const int position = expression.indexIn(result);
        const int length = expression.matchedLength();
        if (position < 0)
            result.clear();
        else if (length == result.length())
            break;
        else if (position > 0)
            result = result.mid(position);
        else
            result.remove(length, 1);
    }
    return result;
}

void StringParamWgt::textChanged(const QString& p_str)
{
    if (m_repairing || p_str.isEmpty() || m_validPattern.isEmpty())
        return;
    const QString fixed = repaired(p_str, m_validPattern);
    if (fixed == p_str)
        return;
    m_repairing = true;
    m_lineEdit->setText(fixed);
    m_lineEdit->setCursorPosition(fixed.length());
    m_repairing = false;
}
