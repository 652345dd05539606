/*
 * Shows a label, a progress bar and an optional interrupt button in one row. setProgress() and
 * setBusy() switch between a measured and an indeterminate bar, and resetProgress() clears both.
 * All three also switch the button, which exists only after enableInterruptButton(). Its icons
 * come from ConfigStoreBase, so a store must exist by then.
 */
#include <zel/ProgressWgt.h>

#include <zel/ConfigStoreBase.h>
#include <zel/ProgressBarCustomisation.h>
#include <zel/ZELFontMetrics.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace {
constexpr int c_defaultLabelChars = 17;
constexpr int c_defaultBarWidth = 175;
} // namespace

ProgressWgt::ProgressWgt(QWidget* parent, const ProgressBarCustomisation* customisation, const char* name)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_extension(new QWidget(this))
{
    setObjectName(QString::fromLatin1(name));

    auto* extensionLayout = new QHBoxLayout(m_extension);
    extensionLayout->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch(1);
    layout->addSpacing(6);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_extension);
    layout->addSpacing(6);

    applyCustomisation(customisation);
}

void ProgressWgt::applyCustomisation(const ProgressBarCustomisation* customisation)
{
    // Without a customisation both widths take their defaults and the scale stays as initialised.
    if (!customisation) {
        setLabelWidth(c_defaultLabelChars);
        setBarWidth(c_defaultBarWidth);
        return;
    }
    setBarWidth(customisation->useBarWidth ? customisation->barWidth : c_defaultBarWidth);
    setLabelWidth(customisation->useLabelWidth ? customisation->labelWidth : c_defaultLabelChars);
    if (customisation->useScale)
        m_scale = customisation->scale;
}

void ProgressWgt::setProgress(int percent, const QString& text)
{
    // Range and value are scaled alike, so the shown fraction stays the same: scale 2.5 and 40
    // percent give 100 of 250. Setting the range also ends busy mode.
    m_bar->setRange(0, int(m_scale * 100));
    m_bar->setValue(int(float(percent) * m_scale));
    m_label->setText(text);
    setInterruptButtonVisibility(true);
}

void ProgressWgt::resetProgress()
{
    m_bar->reset();
    m_label->clear();
    setInterruptButtonVisibility(false);
}

void ProgressWgt::setBusy(const QString& text)
{
    // An empty range makes QProgressBar show its busy indicator; tickIfBusy() recognises the mode
    // by it.
    m_bar->setRange(0, 0);
    m_label->setText(text);
    setInterruptButtonVisibility(true);
}

void ProgressWgt::tickIfBusy()
{
    if (m_bar->maximum() == m_bar->minimum())
        m_bar->setValue(m_bar->value() + 5);
}

QString ProgressWgt::enableInterruptButton()
{
    // The button is created once; later calls just return its name.
    if (!m_interruptButton) {
        m_interruptButton = new QToolButton(m_extension);
        m_interruptButton->setObjectName(QStringLiteral("Interrupt Button"));
        m_interruptButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        connect(m_interruptButton, &QToolButton::clicked, this, &ProgressWgt::interruptRequested);
        m_extension->layout()->addWidget(m_interruptButton);
        setInterruptButtonVisibility(false);
    }
    return m_interruptButton->objectName();
}

void ProgressWgt::setInterruptButtonVisibility(bool visible)
{
    if (!m_interruptButton)
        return;
    // The invisible button is really flat, disabled and blank, so it keeps its place in the row.
    m_interruptButton->setAutoRaise(!visible);
    m_interruptButton->setEnabled(visible);
    m_interruptButton->setIcon(
        ConfigStoreBase::baseInstance()->getIcon(visible ? QStringLiteral("stopsign.xpm") : QStringLiteral("blank.xpm")));
}

void ProgressWgt::setLabelWidth(int characters)
{
    // Counts in widths of the widest character: 17 characters at 9 pixels make 153. Negative
    // values change nothing.
    if (characters >= 0)
        m_label->setFixedWidth(characters * int(ZELFontMetrics::maxWidth(font())));
}

void ProgressWgt::setBarWidth(int pixels)
{
    if (pixels >= 0)
        m_bar->setFixedWidth(pixels);
}

void ProgressWgt::setExtensionWidth(int pixels)
{
    if (pixels >= 0)
        m_extension->setFixedWidth(pixels);
}
