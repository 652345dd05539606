/*
 * A check box laid over its group box's title, with size and position computed from the font
 * rather than by a layout.
 */
#include <zel/GroupCheck.h>

#include <QEvent>
#include <QStyle>

#include <cmath>

GroupCheck::GroupCheck(QWidget* parent)
    : SimpleCheckBoxToggle(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    updateSize();
    // Needs the m_halfSpace that updateSize has just computed.
    move(m_halfSpace + 8, 0);
}

GroupCheck::~GroupCheck() = default;

void GroupCheck::setLabel(const QString& text)
{
    // Drawn over the group box's title, so in the title's colour.
    QPalette titlePalette;
    const QColor title = QColor::fromRgb(
        QRgb(style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, nullptr, parentWidget())));
    titlePalette.setColor(QPalette::WindowText, title);
    setPalette(titlePalette);
    setText(text);
    updateSize();
}

void GroupCheck::updateSize()
{
    const QFontMetrics metrics = fontMetrics();
    m_halfSpace = int(std::ceil(metrics.horizontalAdvance(QLatin1Char(' ')) * 0.5));
    // With a 5-pixel space, m_halfSpace is ceil(2.5) = 3, so a 60-pixel text gives a width of 60 +
    // 9 + 20 = 89 and an x position of 11.
    resize(metrics.boundingRect(text()).width() + 3 * m_halfSpace + 20, metrics.lineSpacing());
}

void GroupCheck::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateSize();
        move(m_halfSpace + 8, 0);
    }
    SimpleCheckBoxToggle::changeEvent(event);
}
