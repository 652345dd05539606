/*
 * A small button near its parent's top right corner that draws its own boxed sign: a plus when
 * collapsed, a minus otherwise.
 */
#include <zel/GroupRoller.h>

#include <zel/QUserMsg.h>

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

GroupRoller::GroupRoller(QWidget* parent)
    : SimpleRollButtonToggle(parent)
{
    setAutoRaise(true);
    setToolTip(zel::QUserMsg("Roll Up"));
    updatePos();
}

GroupRoller::~GroupRoller() = default;

void GroupRoller::updatePos()
{
    if (!parentWidget())
        return;
    // For a parent 200 wide and a line spacing of 17, this gives x = 176 and y = 9 - 7 = 2; a
    // spacing of 12 would give -1, which is held at 0.
    const QPoint wanted(parentWidget()->width() - 24,
                        std::max(0, int(std::ceil(fontMetrics().lineSpacing() * 0.5)) - 7));
    if (pos() != wanted)
        move(wanted);
}

void GroupRoller::paintEvent(QPaintEvent* event)
{
    SimpleRollButtonToggle::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1));
    const QRect box = rect().adjusted(2, 2, -2, -2);
    const int left = box.left();
    const int top = box.top();
    const int right = box.right();
    const int bottom = box.bottom();
    painter.drawRect(left, top, right - left, bottom - top);
    // In a 16 x 16 button the box runs from 2 to 13, so both strokes cross at 8.
    const int y = top + (bottom - top + 1) / 2;
    painter.drawLine(left + 2, y, right - 1, y);
    if (isCollapsed()) {
        const int x = (left + right + 1) / 2; // halves round up
        painter.drawLine(x, top + 2, x, bottom - 1);
    }
}

void GroupRoller::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updatePos();
    SimpleRollButtonToggle::changeEvent(event);
}
