// The viewer's context menu from the keyboard, wherever the focus sits in the
// viewer, and its Find... taking what the user types next.
#define QTEST_QPA_MOUSE_HANDLING
#include "TestMain.h"

#include "../files/FileDialogTestSupport.h"
#include "PopupChooser.h"
#include "TestApplication.h"
#include "TextViewFixture.h"

#include <zel/StreamTextProvider.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include <functional>

namespace {

using DialogStore = RecordingDialogStore<TestStore>;

// A menu as the user saw it: where it opened, and its entries, each marked
// where it was hidden or disabled.
struct SeenMenu
{
    bool opened = false;
    QPoint at;
    QStringList entries;
};

// Runs open, which is to run a pop-up menu; records the menu and dismisses it.
SeenMenu seeMenu(const std::function<void()>& open)
{
    SeenMenu seen;
    QObject polls; // its end stops the polling
    std::function<void()> look = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            QTimer::singleShot(10, &polls, look);
            return;
        }
        seen.opened = true;
        seen.at = menu->pos();
        for (QAction* action : menu->actions())
            seen.entries << action->text() + QLatin1String(action->isVisible() ? "" : " (hidden)")
                                + QLatin1String(action->isEnabled() ? "" : " (disabled)");
        QTest::keyClick(menu, Qt::Key_Escape);
    };
    QTimer::singleShot(0, &polls, look);
    open();
    return seen;
}

} // namespace

class tst_TextViewMenu : public QObject, public TextViewFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { m_store = new DialogStore; } // lives until the process ends
    void init()
    {
        createView();
        QVERIFY(zel::test::waitForWindowActive(m_view.get()));
        m_view->setTextProvider(showLines());
        textArea()->setFocus();
        QTRY_VERIFY(textArea()->hasFocus());
    }
    void cleanup() { m_view.reset(); }

    void menuKeysOpenTheMenuOfARightClick_data();
    void menuKeysOpenTheMenuOfARightClick();
    void findFromTheMenuTakesTheTyping_data();
    void findFromTheMenuTakesTheTyping();

private:
    static TextProvider* showLines()
    {
        auto* stream = new StreamTextProvider;
        stream->addText(bytes(numberedLines(40) + "a needle here\n" + numberedLines(59, 41)));
        return stream;
    }

    QWidget* findBar() const { return m_view->findChild<QWidget*>(QStringLiteral("Text View Search Widget")); }
    QLineEdit* findField() const { return findBar()->findChild<QComboBox*>()->lineEdit(); }

    // Drags from the first row's second character to the last row's fourth.
    void dragOverRows(int first, int last)
    {
        QWidget* viewport = textArea()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(first, 1));
        mouseMove(viewport, pointAt(last, 3));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(last, 3));
        QVERIFY(m_view->hasSelection());
    }

    DialogStore* m_store = nullptr;
};

void tst_TextViewMenu::menuKeysOpenTheMenuOfARightClick_data()
{
    QTest::addColumn<int>("key"); // 0: the window system's keyboard request, as X11 sends it for the Menu key
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focus");     // where the focus sits in the viewer
    QTest::addColumn<QString>("selection"); // none, rows (2 to 4), or rows scrolled out of sight
    QTest::addColumn<int>("cursorRow");     // the row the menu opens at; -1: the view's top left

    const int menu = int(Qt::Key_Menu);
    const int f10 = int(Qt::Key_F10);
    const int none = int(Qt::NoModifier);
    const int shift = int(Qt::ShiftModifier);
    QTest::newRow("Menu key, nothing selected") << menu << none << "text area" << "none" << -1;
    QTest::newRow("Menu key, rows selected") << menu << none << "text area" << "rows" << 4;
    QTest::newRow("Shift+F10, rows selected") << f10 << shift << "text area" << "rows" << 4;
    QTest::newRow("keyboard request, rows selected") << 0 << none << "text area" << "rows" << 4;
    QTest::newRow("Menu key, selection out of sight") << menu << none << "text area" << "away" << -1;
    QTest::newRow("Menu key, the view focused") << menu << none << "view" << "rows" << 4;
    QTest::newRow("Shift+F10, the view focused") << f10 << shift << "view" << "none" << -1;
    QTest::newRow("keyboard request, the view focused") << 0 << none << "view" << "rows" << 4;
}

// The keys open the menu a right click opens, with the same entries shown and
// enabled, at the text cursor's row, or at the view's top left without one.
void tst_TextViewMenu::menuKeysOpenTheMenuOfARightClick()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focus);
    QFETCH(QString, selection);
    QFETCH(int, cursorRow);

    QTest::keyClick(textArea(), Qt::Key_Home);
    if (selection != QLatin1String("none"))
        dragOverRows(2, 4);
    const int cursorLine = m_view->getViewTop() + cursorRow; // where the rows may move to
    if (selection == QLatin1String("away"))
        QTest::keyClick(textArea(), Qt::Key_PageDown);
    if (focus == QLatin1String("view")) { // where the find bar leaves the focus when it closes
        m_view->findText();
        QTRY_VERIFY(findField()->hasFocus());
        QTest::keyClick(findField(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), m_view.get());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // the rows as the user sees them
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);

    const SeenMenu byKey = seeMenu([&] {
        if (key != 0) {
            QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            return;
        }
        const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
        QApplication::sendEvent(focused, &request);
    });
    QVERIFY2(byKey.opened, "no menu opened");
    QWidget* viewport = textArea()->viewport();
    if (cursorRow < 0) {
        QCOMPARE(byKey.at, viewport->mapToGlobal(QPoint(0, 0)));
    } else {
        const QRect row = lineRect(cursorLine - m_view->getViewTop());
        const QRect rowOnScreen(viewport->mapToGlobal(QPoint(0, row.top())), QSize(viewport->width(), row.height()));
        QVERIFY2(rowOnScreen.contains(byKey.at),
                 qPrintable(QStringLiteral("menu at %1,%2, row from %3,%4 to %5,%6")
                                .arg(byKey.at.x())
                                .arg(byKey.at.y())
                                .arg(rowOnScreen.left())
                                .arg(rowOnScreen.top())
                                .arg(rowOnScreen.right())
                                .arg(rowOnScreen.bottom())));
    }

    const SeenMenu byClick = seeMenu([&] { QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(20, 20)); });
    QVERIFY(byClick.opened);
    QCOMPARE(byKey.entries, byClick.entries);
    QVERIFY(byKey.entries.contains(selection == QLatin1String("none") ? "Copy (disabled)" : "Copy"));
}

void tst_TextViewMenu::findFromTheMenuTakesTheTyping_data()
{
    QTest::addColumn<QString>("before"); // the find bar's text when it was open already; null: closed
    QTest::newRow("find bar closed") << QString();
    QTest::newRow("find bar open and empty") << "";
    QTest::newRow("find bar open with a text") << "line 3";
}

// Menu key, Find..., then typing: the text lands in the find bar, which
// searches it, also when the bar was open already and the focus elsewhere.
void tst_TextViewMenu::findFromTheMenuTakesTheTyping()
{
    QFETCH(QString, before);

    QTest::keyClick(textArea(), Qt::Key_Home);
    if (!before.isNull()) {
        m_view->findText();
        QTRY_VERIFY(findField()->hasFocus());
        QTest::keyClicks(findField(), before);
        QTest::mouseClick(textArea()->viewport(), Qt::LeftButton, {}, pointAt(1, 1));
        QTRY_VERIFY(textArea()->hasFocus());
        QVERIFY(findBar()->isVisible());
    }

    PopupChooser::choose({"Find..."});
    QTest::keyClick(textArea(), Qt::Key_Menu);
    QTRY_VERIFY(findBar()->isVisible());
    // A desktop gives the activation back to the window when the menu
    // closes; the offscreen window system leaves it with the closed menu.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    m_view->windowHandle()->requestActivate();
    QTRY_COMPARE(QGuiApplication::focusWindow(), m_view->windowHandle());
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClicks(focused, QStringLiteral("needle"));
    QCOMPARE(findField()->text(), QStringLiteral("needle"));
    QTRY_COMPARE(textArea()->textCursor().selectedText(), QStringLiteral("needle"));
    QCOMPARE(m_view->getViewTop(), 40);
}

ZEL_TEST_MAIN(tst_TextViewMenu)
#include "tst_TextViewMenu.moc"
