#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QtTest>

// Chooses entries of the pop-up menu that is about to run: the first text of
// the list in the active pop-up, then each further text in the sub-menu the
// previous one opened. Escape closes the menus when an entry is missing.
// Start it before the call that runs the menu.
class PopupChooser
{
public:
    static void choose(const QStringList& texts, QMenu* previous = nullptr, int polls = 500)
    {
        QTimer::singleShot(0, [texts, previous, polls] { step(texts, previous, polls); });
    }

private:
    static void step(QStringList texts, QMenu* previous, int polls)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu == previous || !menu->isVisible()) {
            if (polls > 0)
                QTimer::singleShot(10, [texts, previous, polls] { step(texts, previous, polls - 1); });
            return;
        }
        const QString text = texts.takeFirst();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->text() != text)
                continue;
            if (!texts.isEmpty())
                choose(texts, menu, polls);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            return;
        }
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};
