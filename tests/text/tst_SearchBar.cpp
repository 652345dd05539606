/*
 * Drives a search bar with real key presses and clicks and checks the signals, focus, history and
 * timer that follow. Each test builds its own Fixture, a window holding one bar, and most call its
 * show() first, because the typing helpers send their keys to whichever widget has the focus.
 * Signal spies then count what the bar emits: the text and the case flag separately in plain mode,
 * one compiled Pattern in pattern mode. Further tests cover the ways the bar gets hidden, by key,
 * button, owner or timer, and its tool tips.
 */
#include "TestMain.h"
#include "UserInput.h"

#include <zel/Pattern.h>
#include <zel/SearchBar.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using zel::Pattern;
using zel::SearchBar;

namespace {

// Tests fill this by position, as in Options{false, 0, true, true}, so the order of the members
// matters. The defaults give a plain-mode bar that stays until it is hidden.
struct Options
{
    bool caseSensitive = false;
    // Milliseconds without use until the bar hides itself; 0 turns this off.
    int autoHideMs = 0;
    bool patternMode = false;
    bool showCaseCheckBox = true;
};

// An active window whose focusable content owns the bar, as the viewers do.
struct Fixture
{
    explicit Fixture(Options options = {})
    {
        // The window must accept the focus itself, since the tests expect it to get the focus back
        // when the bar hides.
        window.setFocusPolicy(Qt::StrongFocus);
        // The window is the parent and deletes the bar, so the fixture never does. The name given
        // here is also the prefix by which the parts are looked up below, such as
        // "SearchBar:NextB".
        bar = new SearchBar(&window, "SearchBar", options.caseSensitive, options.autoHideMs, options.patternMode,
                            options.showCaseCheckBox);
        auto* layout = new QVBoxLayout(&window);
        layout->addStretch();
        layout->addWidget(bar);
        window.resize(600, 200);
    }

    // Shows the window, then the bar, with the keyboard focus in the bar's text box.
    bool show()
    {
        window.show();
        window.activateWindow();
        // The application has a focus widget only while one of its windows is active, so the bar
        // may be shown only after this wait.
        if (!zel::test::waitForWindowActive(&window))
            return false;
        bar->show();
        return QApplication::focusWidget() == box();
    }

    QComboBox* box() const { return bar->findChild<QComboBox*>(); }
    QLineEdit* lineEdit() const { return box()->lineEdit(); }
    QCheckBox* caseBox() const { return bar->findChild<QCheckBox*>(QStringLiteral("SearchBar:CaseSensitivity")); }
    QToolButton* button(const QString& name) const { return bar->findChild<QToolButton*>(name); }
    // Looks at direct children only, so that a timer inside one of the bar's child widgets is not
    // taken for the auto-hide timer.
    QTimer* timer() const { return bar->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly); }
    QStringList history() const
    {
        QStringList texts;
        for (int i = 0; i < box()->count(); ++i)
            texts << box()->itemText(i);
        return texts;
    }
    // The key goes to the focus widget, not to a fixed part of the bar, so show() must have
    // succeeded before; without a focus widget there is nothing to send to.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void type(const QString& text) { typeText(QApplication::focusWidget(), text); }
    // Clicks into the text and deletes it all.
    void clear()
    {
        QTest::mouseClick(lineEdit(), Qt::LeftButton);
        // With everything selected, the deletion is one text change however long the text, and
        // patternModeSignals counts it as a single search.
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Backspace);
    }

    QWidget window;
    SearchBar* bar = nullptr;
};

// The spy must have recorded at least one signal, as last() needs a list that is not empty.
Pattern lastPattern(const QSignalSpy& spy)
{
    return spy.last().at(0).value<Pattern>();
}

} // namespace

class tst_SearchBar : public QObject
{
    Q_OBJECT

private slots:
    void startsHiddenWithItsParts();
    void keysAndButtons_data();
    void keysAndButtons();
    void plainModeSignals();
    void patternModeSignals();
    void hiddenCaseBoxKeepsItsState();
    void hidingRecordsHistoryAndReturnsFocus();
    void showingSelectsTheText();
    void autoHideOffNeverRunsTheTimer();
    void autoHideAfterTimeWithoutUse();
    void toolTips_data();
    void toolTips();
};

void tst_SearchBar::startsHiddenWithItsParts()
{
    Fixture f;
    // isHidden() tells the bar's own state; isVisible() would be false here in any case, as the
    // window is not shown yet.
    QVERIFY(f.bar->isHidden());
    QCOMPARE(f.bar->objectName(), QStringLiteral("SearchBar"));
    QVERIFY(f.box()->isEditable());
    // An editable combo box gets a completer by default, which would complete typed text from the
    // history.
    QVERIFY(!f.box()->completer());
    QCOMPARE(f.box()->insertPolicy(), QComboBox::InsertAtTop);
    // Giving the focus to the bar thus gives it to the text box.
    QCOMPARE(f.bar->focusProxy(), f.box());
    QVERIFY(!f.caseBox()->isChecked());
    QCOMPARE(f.caseBox()->text(), QStringLiteral("Case Sensitive"));
    QCOMPARE(f.button(QStringLiteral("SearchBar:NextB"))->text(), QStringLiteral("Next"));
    QCOMPARE(f.button(QStringLiteral("SearchBar:PrevB"))->text(), QStringLiteral("Previous"));
    QVERIFY(f.button(QStringLiteral("tab close button")));
    QCOMPARE(f.bar->findChild<QLabel*>(QStringLiteral("SearchBar:Label"))->text(), QStringLiteral("Find:"));
}

void tst_SearchBar::keysAndButtons_data()
{
    QTest::addColumn<int>("key"); // 0: click the button named below instead
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("nexts");
    QTest::addColumn<int>("prevs");
    QTest::addColumn<bool>("hidden");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("F3") << int(Qt::Key_F3) << none << QString() << 1 << 0 << false;
    QTest::newRow("Shift+F3") << int(Qt::Key_F3) << shift << QString() << 0 << 1 << false;
    // Only Shift alone reverses the direction; with Ctrl added, F3 searches forward as it does
    // without modifiers.
    QTest::newRow("Ctrl+Shift+F3 is not exactly Shift") << int(Qt::Key_F3) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                                        << QString() << 1 << 0 << false;
    QTest::newRow("Ctrl+F3") << int(Qt::Key_F3) << int(Qt::ControlModifier) << QString() << 1 << 0 << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << none << QString() << 1 << 0 << false;
    QTest::newRow("Escape hides") << int(Qt::Key_Escape) << none << QString() << 0 << 0 << true;
    QTest::newRow("other key") << int(Qt::Key_F5) << none << QString() << 0 << 0 << false;
    QTest::newRow("Next button") << 0 << none << "SearchBar:NextB" << 1 << 0 << false;
    QTest::newRow("Previous button") << 0 << none << "SearchBar:PrevB" << 0 << 1 << false;
    QTest::newRow("close button hides") << 0 << none << "tab close button" << 0 << 0 << true;
}

void tst_SearchBar::keysAndButtons()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, button);
    QFETCH(int, nexts);
    QFETCH(int, prevs);
    QFETCH(bool, hidden);

    Fixture f;
    QVERIFY(f.show());
    f.type(QStringLiteral("x"));
    // The spies start after the typing, so they record only what the key or click under test
    // causes.
    QSignalSpy next(f.bar, &SearchBar::next);
    QSignalSpy prev(f.bar, &SearchBar::prev);
    QSignalSpy hiddenSpy(f.bar, &SearchBar::searchBarHidden);

    if (key)
        f.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    else
        QTest::mouseClick(f.button(button), Qt::LeftButton);

    QCOMPARE(next.count(), nexts);
    QCOMPARE(prev.count(), prevs);
    QCOMPARE(f.bar->isHidden(), hidden);
    // Hiding is announced exactly once, whether Escape or the close button caused it.
    QCOMPARE(hiddenSpy.count(), hidden ? 1 : 0);
}

void tst_SearchBar::plainModeSignals()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy texts(f.bar, QOverload<const QString&>::of(&SearchBar::search));
    QSignalSpy cases(f.bar, QOverload<bool>::of(&SearchBar::search));
    QSignalSpy patterns(f.bar, QOverload<const Pattern&>::of(&SearchBar::search));

    f.type(QString::fromUtf8("aé"));
    // One signal for each character typed, each carrying the whole text so far: "a", then "aé".
    QCOMPARE(texts.count(), 2);
    QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("a"));
    QCOMPARE(texts.at(1).at(0).toString(), QString::fromUtf8("aé"));

    clickCheckBox(f.caseBox());
    clickCheckBox(f.caseBox());
    QCOMPARE(cases.count(), 2);
    QCOMPARE(cases.at(0).at(0).toBool(), true);
    QCOMPARE(cases.at(1).at(0).toBool(), false);
    // Toggling the case box sends only the new flag and does not repeat the text.
    QCOMPARE(texts.count(), 2);
    QCOMPARE(patterns.count(), 0);
}

void tst_SearchBar::patternModeSignals()
{
    Fixture f(Options{false, 0, true, true});
    QVERIFY(f.show());
    QSignalSpy patterns(f.bar, QOverload<const Pattern&>::of(&SearchBar::search));
    QSignalSpy texts(f.bar, QOverload<const QString&>::of(&SearchBar::search));
    QSignalSpy cases(f.bar, QOverload<bool>::of(&SearchBar::search));

    f.type(QStringLiteral("ab"));
    QCOMPARE(patterns.count(), 2);
    // "*ab*": any name containing the text, in any case.
    QVERIFY(lastPattern(patterns).match(QStringLiteral("xABy")));
    QVERIFY(lastPattern(patterns).match(QStringLiteral("ab")));
    QVERIFY(!lastPattern(patterns).match(QStringLiteral("a-b")));

    clickCheckBox(f.caseBox());
    // In pattern mode the case box sends the unchanged text again as a new pattern: two characters
    // typed and one toggle make 3.
    QCOMPARE(patterns.count(), 3);
    QVERIFY(lastPattern(patterns).match(QStringLiteral("xaby")));
    QVERIFY(!lastPattern(patterns).match(QStringLiteral("xABy")));

    f.clear();
    QCOMPARE(f.lineEdit()->text(), QString());
    QCOMPARE(patterns.count(), 4);
    QVERIFY(lastPattern(patterns).match(QString())); // the empty pattern matches only the empty name
    QVERIFY(!lastPattern(patterns).match(QStringLiteral("ab")));
    QCOMPARE(texts.count(), 0);
    QCOMPARE(cases.count(), 0);
}

void tst_SearchBar::hiddenCaseBoxKeepsItsState()
{
    Fixture f(Options{true, 0, true, false});
    QVERIFY(f.show());
    // Window and bar are visible here, so this shows that the box itself is hidden; its checked
    // state must still decide the case rule of the patterns.
    QVERIFY(!f.caseBox()->isVisible());
    QVERIFY(f.caseBox()->isChecked());
    QSignalSpy patterns(f.bar, QOverload<const Pattern&>::of(&SearchBar::search));
    f.type(QStringLiteral("Ab"));
    QVERIFY(lastPattern(patterns).match(QStringLiteral("xAby")));
    QVERIFY(!lastPattern(patterns).match(QStringLiteral("xaby")));
}

void tst_SearchBar::hidingRecordsHistoryAndReturnsFocus()
{
    Fixture f;
    QVERIFY(f.show());
    QSignalSpy texts(f.bar, QOverload<const QString&>::of(&SearchBar::search));
    QSignalSpy hidden(f.bar, &SearchBar::searchBarHidden);

    f.key(Qt::Key_Escape); // the empty text enters the history like any other
    QCOMPARE(f.history(), QStringList{QString()});
    QCOMPARE(QApplication::focusWidget(), &f.window);

    for (int round = 0; round < 2; ++round) { // the same text twice: recorded once
        f.bar->show();
        QCOMPARE(QApplication::focusWidget(), f.box());
        f.clear();
        f.type(QStringLiteral("beam"));
        QTest::mouseClick(f.button(QStringLiteral("tab close button")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), &f.window);
    }
    // The second "beam" adds no entry, and the newest text stands before the empty one recorded
    // first.
    QCOMPARE(f.history(), (QStringList{QStringLiteral("beam"), QString()}));

    f.bar->show();
    f.clear();
    f.type(QStringLiteral("mesh"));
    f.bar->hide(); // the owner hides it
    QCOMPARE(f.history(), (QStringList{QStringLiteral("mesh"), QStringLiteral("beam"), QString()}));
    // One Escape, two clicks on the close button and one hide() by the owner.
    QCOMPARE(hidden.count(), 4);

    // Recording a text in the history is no search.
    const int searches = texts.count();
    f.bar->show();
    f.bar->hide();
    // The text box still holds "mesh", so neither showing nor hiding the bar may emit a search for
    // it.
    QCOMPARE(texts.count(), searches);
}

void tst_SearchBar::showingSelectsTheText()
{
    Fixture f;
    QVERIFY(f.show());
    f.type(QStringLiteral("plate"));
    f.key(Qt::Key_Escape);
    f.bar->show();
    QCOMPARE(QApplication::focusWidget(), f.box());
    QCOMPARE(f.lineEdit()->selectedText(), QStringLiteral("plate"));
    f.type(QStringLiteral("s")); // typing replaces the selected text
    QCOMPARE(f.lineEdit()->text(), QStringLiteral("s"));
}

void tst_SearchBar::autoHideOffNeverRunsTheTimer()
{
    Fixture f;
    QVERIFY(f.show());
    f.type(QStringLiteral("a"));
    f.key(Qt::Key_F3);
    clickCheckBox(f.caseBox());
    // The timer object exists even with auto-hide off; it is just not started by showing, typing,
    // F3 or the case box.
    QVERIFY(!f.timer()->isActive());
}

void tst_SearchBar::autoHideAfterTimeWithoutUse()
{
    // Half of this, 200 ms, is the mark below: the remaining time must fall under it before a use
    // and be above it right after. A much shorter time would leave a slow machine too little room
    // for the use itself.
    const int autoHideMs = 400;
    Fixture f(Options{false, autoHideMs, false, true});
    QSignalSpy hidden(f.bar, &SearchBar::searchBarHidden);
    QVERIFY(f.show());
    QVERIFY(f.timer()->isActive());

    // Each use starts the time again.
    const std::function<void()> uses[] = {
        [&] { f.type(QStringLiteral("a")); },
        [&] { f.key(Qt::Key_F3); },
        [&] { f.key(Qt::Key_F3, Qt::ShiftModifier); },
        [&] { clickCheckBox(f.caseBox()); },
    };
    for (const auto& use : uses) {
        // An inactive timer reports -1 and would pass this wait too, so the checks after it make
        // sure that the bar still shows and that the time really runs again.
        QTRY_VERIFY(f.timer()->remainingTime() < autoHideMs / 2);
        QVERIFY(f.bar->isVisible());
        use();
        QVERIFY(f.timer()->remainingTime() > autoHideMs / 2);
    }
    QCOMPARE(hidden.count(), 0);

    // With no further use the time runs out, and the bar hides as if the user had closed it: one
    // signal, and the text goes into the history.
    QTRY_COMPARE(hidden.count(), 1);
    QVERIFY(f.bar->isHidden());
    QVERIFY(!f.timer()->isActive());
    QCOMPARE(f.history(), QStringList{QStringLiteral("a")});
}

void tst_SearchBar::toolTips_data()
{
    QTest::addColumn<QString>("over"); // a button's name, or empty for the bar's own area
    QTest::addColumn<QString>("text");

    QTest::newRow("next") << "SearchBar:NextB" << "Search for the next item [F3]";
    QTest::newRow("previous") << "SearchBar:PrevB" << "Search for the previous item [Shift+F3]";
    QTest::newRow("text box") << "" << "Search for an item [Esc to exit]";
}

void tst_SearchBar::toolTips()
{
    QFETCH(QString, over);
    QFETCH(QString, text);

    Fixture f;
    QVERIFY(f.show());
    // The cast gives both branches one type, as a combo box pointer and a tool button pointer do
    // not convert to each other.
    QWidget* target = over.isEmpty() ? static_cast<QWidget*>(f.box()) : f.button(over);
    // A button's tip holds for that button's rectangle alone, while the text box's tip holds for
    // the whole bar.
    const QRect expectedArea = over.isEmpty() ? f.bar->rect() : target->geometry();

    QRect area;
    // The position is given in the bar's coordinates, hence geometry() and not rect(); the call
    // also fills in the area for which the tip holds.
    QCOMPARE(f.bar->getToolTip(target->geometry().center(), area), text);
    QCOMPARE(area, expectedArea);

    // The tip reaches the user through a real help event on the widget under the pointer.
    QHelpEvent help(QEvent::ToolTip, target->rect().center(), target->mapToGlobal(target->rect().center()));
    QApplication::sendEvent(target, &help);
    QTRY_COMPARE(QToolTip::text(), text);
    // The tip belongs to the application, not to this fixture, so it is taken down before the next
    // row runs.
    QToolTip::hideText();
}

ZEL_TEST_MAIN(tst_SearchBar)

#include "tst_SearchBar.moc"
