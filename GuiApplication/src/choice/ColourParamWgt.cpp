/*
 * Shows one colour parameter as a row with a swatch and a button that opens a colour dialog, and
 * holds its value as the text m_value. A swatch change arrives in setColour and a dialog choice in
 * selectFromDialog; both store the text and announce it through valueChange. A value set by
 * program goes through doSetValue, which itself announces nothing. While the row is disabled the
 * swatch is grey but m_value keeps the real colour, so enabling the row brings that colour back.
 */
#include <zel/ColourParamWgt.h>

#include "choice/ColourText.h"
#include "core/StoreImages.h"

#include <zel/ColourButton.h>
#include <zel/QUserMsg.h>

#include <QColorDialog>
#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString c_disabledGrey = QStringLiteral("0.75, 0.75, 0.75");
} // namespace

ColourParamWgt::ColourParamWgt(QWidget* parent, const char* name, QString objectPath)
    : FullParamWgt(parent, name, std::move(objectPath))
    , m_value(c_disabledGrey)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* container = new QWidget(this);
    auto* layout = new QVBoxLayout(container);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(2);
    m_swatch = new ColourButton(container, "Colour Button");
    m_swatch->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_swatch);
    layout->addSpacing(2);
    connect(m_swatch, &ColourButton::colourChange, this, &ColourParamWgt::setColour);
    setEditor(container);
    container->setFocusProxy(m_swatch); // a Tab into the row lands on the swatch

    m_extensionButton = new QPushButton(this);
    m_extensionButton->setObjectName(QStringLiteral("Colour dialog button"));
    m_extensionButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_extensionButton->setIcon(zel::StoreImages::icon(QStringLiteral("extension.xpm")));
    m_extensionButton->setToolTip(zel::QUserMsg("Color selector"));
    connect(m_extensionButton, &QPushButton::clicked, this, &ColourParamWgt::selectFromDialog);
    setExtension(m_extensionButton);
}

ColourParamWgt::~ColourParamWgt() = default;

QString ColourParamWgt::getValue() const
{
    return m_value;
}

void ColourParamWgt::goNext()
{
    m_swatch->doNext();
}

void ColourParamWgt::goPrevious()
{
    m_swatch->doPrevious();
}

// Hands out the swatch itself, not the container given to setEditor, which only adds the margins.
QFrame* ColourParamWgt::getEditor() const
{
    return m_swatch;
}

void ColourParamWgt::setMaximumHeight(int height)
{
    QWidget::setMaximumHeight(height);
    m_extensionButton->setMaximumHeight(height - 1);
}

void ColourParamWgt::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled); // the change event shows the value or the grey
}

// Also when an enclosing group or panel enables or disables the row.
void ColourParamWgt::changeEvent(QEvent* event)
{
    FullParamWgt::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // Passing m_value back through doSetValue repaints the swatch, since the row counts as enabled
    // by now.
    if (isEnabled())
        doSetValue(m_value);
    else
        m_swatch->setColour(c_disabledGrey, true);
}

bool ColourParamWgt::doSetValue(const QString& value)
{
    // An empty text is turned down and the previous colour stays.
    if (value.isEmpty())
        return false;
    m_value = value;
    // A disabled row only stores the text; changeEvent shows it later.
    if (isEnabled())
        m_swatch->setColour(value, true);
    return true;
}

void ColourParamWgt::setColour(const QString& p_rgb)
{
    m_value = p_rgb;
    m_swatch->setColour(p_rgb, false); // the custom colour stays in the cycle
    valueChange(p_rgb);
}

void ColourParamWgt::selectFromDialog()
{
    const QColor start = m_swatch->palette().brush(QPalette::Current, QPalette::Window).color();
    const QColor chosen = QColorDialog::getColor(start, nullptr, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return; // cancelled
    // Red 255, green 128, blue 0 become "1, 0.501961, 0", as 128 / 255 is 0.501961 to six digits.
    doSetValue(zel::ColourText::write(chosen));
    valueChange(chosen);
}
