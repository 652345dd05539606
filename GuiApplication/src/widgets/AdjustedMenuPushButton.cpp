/*
 * Paints a push button with a styled menu indicator at its right edge and a label padded with
 * trailing spaces. The constructors set the style sheet once through init(), while the padding is
 * added anew at each paint. Both depend on isNewerWindows(): a 7px indicator goes with two spaces,
 * a 10px one with three.
 */
#include <zel/AdjustedMenuPushButton.h>

#include "widgets/WindowsVersion.h"

#include <QStyleOptionButton>
#include <QStylePainter>

AdjustedMenuPushButton::AdjustedMenuPushButton(const QIcon& icon, const QString& text)
    : QPushButton(icon, text)
{
    init();
}

AdjustedMenuPushButton::AdjustedMenuPushButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent)
{
    init();
}

void AdjustedMenuPushButton::init()
{
    // Fills the sheet's only place marker, %1: 7 gives "width: 7px;". A later setStyleSheet() call
    // on this button would replace these rules.
    const int indicatorWidth = zel::detail::isNewerWindows() ? 7 : 10;
    setStyleSheet(QStringLiteral("QPushButton {\n"
                                 "    position: left;\n"
                                 "    padding-left: 2px;\n"
                                 "    padding-bottom: 2px;\n"
                                 "    padding-top: 2px;\n"
                                 "    padding-right: 10px;\n"
                                 "}\n"
                                 "QPushButton::menu-indicator {\n"
                                 "    width: %1px;\n"
                                 "    height: 15px;\n"
                                 "    padding-left: 0px;\n"
                                 "    padding-bottom: 2px;\n"
                                 "    padding-top: 2px;\n"
                                 "    padding-right: 2px;\n"
                                 "    subcontrol-origin: padding;\n"
                                 "    subcontrol-position: center right;\n"
                                 "}\n")
                      .arg(indicatorWidth));
}

void AdjustedMenuPushButton::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    // Has to run before the padding, because it overwrites option.text with the button's own text.
    initStyleOption(&option);
    // Only the drawn text is padded; text() stays as the caller set it.
    option.text += zel::detail::isNewerWindows() ? QStringLiteral("  ") : QStringLiteral("   ");
    painter.drawControl(QStyle::CE_PushButton, option);
}
