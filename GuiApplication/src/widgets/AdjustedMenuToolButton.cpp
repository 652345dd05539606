/*
 * Draws a tool button without the style's mark for an attached menu, and on newer Windows also
 * gives it a style sheet with room for a menu button at the right.
 */
#include <zel/AdjustedMenuToolButton.h>

#include "widgets/WindowsVersion.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

AdjustedMenuToolButton::AdjustedMenuToolButton()
{
    init();
}

AdjustedMenuToolButton::AdjustedMenuToolButton(QWidget* parent)
    : QToolButton(parent)
{
    init();
}

void AdjustedMenuToolButton::init()
{
    // Other systems get no sheet from here, but paintEvent() applies to them too.
    if (!zel::detail::isNewerWindows())
        return;
    setStyleSheet(QStringLiteral("QToolButton {\n"
                                 "    position: left;\n"
                                 "    padding-left: 2px;\n"
                                 "    padding-right: 25px;\n"
                                 "}\n"
                                 "QToolButton::menu-button {\n"
                                 "    width: 16px;\n"
                                 "    padding-bottom: 4px;\n"
                                 "    padding-right: 2px;\n"
                                 "    padding-left: 2px;\n"
                                 "    padding-top: 2px;\n"
                                 "}\n"));
}

void AdjustedMenuToolButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Cleared after initStyleOption(), which sets the features afresh. Only this local option
    // changes: the button keeps its menu, and the other feature flags still reach the style.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
