/*
 * Shows a swatch that steps through ten fixed colours, plus at most one custom colour, by mouse
 * button or key. A step only moves the position and emits colourChange with the colour's text. The
 * fill changes in setColour, which emits nothing, so the receiver has to pass the colour back for
 * the swatch to show it.
 */
#include <zel/ColourButton.h>

#include "choice/ColourText.h"

#include <zel/QUserMsg.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

ColourButton::ColourButton(QWidget* parent, const char* name)
    : QFrame(parent)
{
    setObjectName(QLatin1String(name));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    setForegroundRole(QPalette::Window); // the frame line in the colour of the fill
    setMinimumHeight(fontMetrics().height());
    setToolTip(zel::QUserMsg("Click to cycle through common colours"));
}

ColourButton::~ColourButton() = default;

const QStringList& ColourButton::presetColours()
{
    static const QStringList presets{
        QStringLiteral("1.0, 1.0, 1.0"), QStringLiteral("0.0, 1.0, 0.0"), QStringLiteral("0.0, 1.0, 1.0"),
        QStringLiteral("0.2, 0.2, 1.0"), QStringLiteral("1.0, 0.0, 1.0"), QStringLiteral("1.0, 0.0, 0.0"),
        QStringLiteral("1.0, 0.5, 0.0"), QStringLiteral("1.0, 1.0, 0.0"), QStringLiteral("0.0, 0.0, 0.0"),
        QStringLiteral("0.6, 0.6, 0.6"),
    };
    return presets;
}

// The custom colour sits between the last preset and the first. From position 9 the increment
// reaches 10 and wraps to 0; a non-empty m_custom is emitted there first, and the next step skips
// the increment and emits preset 0.
void ColourButton::doNext()
{
    if (!m_customShown && ++m_position == presetColours().size()) {
        m_position = 0;
        if (!m_custom.isEmpty()) {
            m_customShown = true;
            emit colourChange(m_custom);
            return;
        }
    }
    m_customShown = false;
    emit colourChange(presetColours().at(m_position));
}

void ColourButton::doPrevious()
{
    // Going back from preset 0 meets the custom colour first. The position stays 0, so the
    // following step wraps to 10 - 1 = 9, the last preset.
    if (m_position == 0 && !m_customShown && !m_custom.isEmpty()) {
        m_customShown = true;
        emit colourChange(m_custom);
        return;
    }
    m_position = (m_position == 0 ? presetColours().size() : m_position) - 1;
    m_customShown = false;
    emit colourChange(presetColours().at(m_position));
}

void ColourButton::setColour(const QString& rgb, bool emptyCustomOnMatch)
{
    const std::optional<zel::ColourText> colour = zel::ColourText::read(rgb);
    if (!colour)
        return;
    setPalette(QPalette(colour->shown()));
    const QStringList& presets = presetColours();
    for (int i = 0; i < presets.size(); ++i) {
        // Parsed colours are compared, not their text. On a match m_custom stays in the cycle
        // unless the caller asks to empty it.
        if (zel::ColourText::read(presets.at(i)) == colour) {
            m_position = i;
            if (emptyCustomOnMatch)
                m_custom.clear();
            return;
        }
    }
    m_position = 0;
    m_custom = rgb;
    m_customShown = true;
}

void ColourButton::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        doNext();
    else
        doPrevious();
}

// The keys that step are taken, so that Up and Down do not also scroll the
// panel around the swatch.
void ColourButton::keyPressEvent(QKeyEvent* event)
{
    QFrame::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Up:
        event->accept();
        doNext();
        break;
    case Qt::Key_Down:
        event->accept();
        doPrevious();
        break;
    default:
        break;
    }
}
