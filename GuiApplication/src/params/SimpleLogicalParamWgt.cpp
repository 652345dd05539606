/*
 * Presents a check box as a parameter whose text value is "On" or "Off". A toggle is relayed as
 * valueChanged(bool), which also drives the strict change, and is then handed to
 * valueChange(bool).
 */
#include <zel/SimpleLogicalParamWgt.h>

#include <zel/QStringUtils.h>

#include <QCheckBox>

SimpleLogicalParamWgt::SimpleLogicalParamWgt(QWidget* parent, const char* name, QString objectPath)
    : SimpleParamWgt(parent, name, std::move(objectPath))
    , m_checkBox(new QCheckBox(this))
{
    m_checkBox->setObjectName(QStringLiteral("Logical Param Wgt Checkbox"));
    m_checkBox->setFocusPolicy(Qt::StrongFocus);
    if (name)
        m_checkBox->setText(QString::fromLatin1(name));
    setEditor(m_checkBox);
    // Qt calls slots in the order of connection, so valueChanged(bool) goes out before
    // valueChange(bool) runs.
    connect(m_checkBox, SIGNAL(toggled(bool)), this, SIGNAL(valueChanged(bool)));
    connect(m_checkBox, SIGNAL(toggled(bool)), this, SLOT(valueChange(bool)));
    // The strict change follows the box, not the value text.
    disconnect(this, SIGNAL(valueChanged(QString)), this, SLOT(emitStrictValueChanged()));
    connect(this, SIGNAL(valueChanged(bool)), this, SLOT(emitStrictValueChanged()));
}

SimpleLogicalParamWgt::~SimpleLogicalParamWgt() = default;

QString SimpleLogicalParamWgt::getValue() const
{
    return m_checkBox->isChecked() ? QStringLiteral("On") : QStringLiteral("Off");
}

bool SimpleLogicalParamWgt::isChecked() const
{
    return m_checkBox->isChecked();
}

void SimpleLogicalParamWgt::setLabel(const QString& text)
{
    m_checkBox->setText(text);
}

bool SimpleLogicalParamWgt::doSetValue(const QString& value)
{
    // Text that isTrue does not accept unchecks the box rather than being refused, so the method
    // returns true for any input.
    m_checkBox->setChecked(QStringUtils::isTrue(value.toLower()));
    emit valueChanged(m_checkBox->isChecked()); // also when the box kept its state
    return true;
}
