/*
 * Tests the two selector buttons that switch an input between a plain value and an expression or
 * parameter. The data-driven tests pass a call as a column and repeat it on a bare selector. The
 * others put the selector in a SelectorWindow, with a line edit after it, so that clicks, menus
 * and focus changes are real. For menus, answerMenu has to be called before the event that opens
 * one: it queues the answer, which then runs while the menu is open.
 */
#include "TestMain.h"

#include <zel/QXParameterSelector.h>
#include <zel/ValexSelector.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using ValexCall = std::function<void(ValexSelector&)>;
using ParameterCall = std::function<void(QXParameterSelector&)>;
// Test data columns store their values through Qt's meta-type system, so a std::function type has
// to be declared to it before addColumn can use it.
Q_DECLARE_METATYPE(ValexCall)
Q_DECLARE_METATYPE(ParameterCall)

namespace {

// The selector under test, with a widget to Tab to.
template<class Selector>
struct SelectorWindow
{
    // Declared first because both widgets are created with it as parent; it also deletes them.
    QWidget window;
    // The object name "selector" is used to find the button again in tabOutAnnouncesLossThenTab.
    Selector* selector = new Selector(&window, "selector");
    QLineEdit* after = new QLineEdit(&window);

    SelectorWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(selector);
        layout->addWidget(after);
        selector->setFocusPolicy(Qt::StrongFocus);
    }

    bool activate()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }
};

// Once the next pop-up menu is open, records its texts and whether it is the
// selector's menu, closes it and triggers the action with the given text.
void answerMenu(const QString& choose, QStringList& texts, bool& seen)
{
    // The lambda runs after this function has returned. The chosen text is therefore captured by
    // value, as the caller's temporary string is gone by then, while texts and seen are references
    // and must live until the menu has been answered.
    QTimer::singleShot(0, [&texts, choose, &seen] {
        // If no menu appears, the outputs stay as the caller set them, an empty list and false,
        // and the caller's checks fail.
        if (!zel::test::waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        seen = menu->objectName() == QLatin1String("FloatPopup");
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            texts << action->text();
            if (action->text() == choose)
                chosen = action;
        }
        // The menu is closed first, so the action takes effect with no pop-up in the way. If no
        // text matched, nothing is triggered and the caller's wait for a signal fails.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
}

} // namespace

class tst_Selectors : public QObject
{
    Q_OBJECT

private slots:
    void valexEmitsOnEveryCall_data();
    void valexEmitsOnEveryCall();
    void parameterEmitsOnEveryCall_data();
    void parameterEmitsOnEveryCall();
    void valexClickTogglesAndAnnounces();
    void valexRightClickMenu();
    void parameterContextMenu();
    void tabOutAnnouncesLossThenTab();
    void otherFocusLossIsNotTab();
};

void tst_Selectors::valexEmitsOnEveryCall_data()
{
    QTest::addColumn<ValexCall>("call");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("announced");

    // The selector already starts in the value state, yet the signal is still expected for each
    // call. The announced number is 0 for value and 1 for expression.
    QTest::newRow("setToValue while value") << ValexCall([](ValexSelector& s) { s.setToValue(); }) << false << 0;
    QTest::newRow("setToExpression") << ValexCall([](ValexSelector& s) { s.setToExpression(); }) << true << 1;
    QTest::newRow("setState expression") << ValexCall([](ValexSelector& s) { s.setState(ValexSelector::Expression); })
                                         << true << 1;
    QTest::newRow("setState value") << ValexCall([](ValexSelector& s) { s.setState(ValexSelector::Value); }) << false
                                    << 0;
    // In spite of its name, the call leaves the button unchecked and announces 0, the state it is
    // already in. The actual change on a click is covered by valexClickTogglesAndAnnounces.
    QTest::newRow("toggleState announces the current state")
        << ValexCall([](ValexSelector& s) { s.toggleState(); }) << false << 0;
}

void tst_Selectors::valexEmitsOnEveryCall()
{
    QFETCH(ValexCall, call);
    ValexSelector selector(nullptr, "valex");
    QSignalSpy spy(&selector, &ValexSelector::valexChanged);
    call(selector);
    // The second call finds the state already set. A count of 2 shows that the signal does not
    // depend on a change, and the last check reads the argument of this repeated call.
    call(selector);
    QCOMPARE(spy.count(), 2);
    QTEST(selector.isChecked(), "checked");
    QTEST(spy.at(1).at(0).toInt(), "announced");
}

void tst_Selectors::parameterEmitsOnEveryCall_data()
{
    QTest::addColumn<ParameterCall>("call");
    QTest::addColumn<bool>("parameter");
    QTest::addColumn<QString>("toolTip");

    // The tool tip names what the button would switch to, not the current mode: in value mode it
    // offers the parameter, in parameter mode the value.
    QTest::newRow("setToValue while value") << ParameterCall([](QXParameterSelector& s) { s.setToValue(); }) << false
                                            << "Set to Quillex input parameter";
    QTest::newRow("setToParameter") << ParameterCall([](QXParameterSelector& s) { s.setToParameter(); }) << true
                                    << "Set to value";
    QTest::newRow("setState parameter")
        << ParameterCall([](QXParameterSelector& s) { s.setState(QXParameterizationUtils::ParameterMode); }) << true
        << "Set to value";
}

void tst_Selectors::parameterEmitsOnEveryCall()
{
    QFETCH(ParameterCall, call);
    QFETCH(bool, parameter);
    QXParameterSelector selector(nullptr, "qx");
    // A new selector has a third text, replaced by the first call. So setToValue updates the tool
    // tip even though the mode stays the same.
    QCOMPARE(selector.toolTip(), QStringLiteral("Use as QX Parameter"));
    QVERIFY(selector.isFlat());
    QSignalSpy spy(&selector, &QXParameterSelector::selectorChanged);
    call(selector);
    call(selector);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(selector.isParameterMode(), parameter);
    QCOMPARE(spy.at(1).at(0).toInt(), parameter ? 1 : 0);
    QTEST(selector.toolTip(), "toolTip");
}

void tst_Selectors::valexClickTogglesAndAnnounces()
{
    SelectorWindow<ValexSelector> w;
    QVERIFY(w.activate());
    QSignalSpy spy(w.selector, &ValexSelector::valexChanged);
    QTest::mouseClick(w.selector, Qt::LeftButton);
    QTest::mouseClick(w.selector, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(0).toInt(), 0);
}

void tst_Selectors::valexRightClickMenu()
{
    SelectorWindow<ValexSelector> w;
    QVERIFY(w.activate());
    QSignalSpy spy(w.selector, &ValexSelector::valexChanged);
    bool named = false;
    QStringList texts;
    // Has to come before the click, since a menu that runs its own event loop would keep the next
    // statement from being reached.
    answerMenu("Expression", texts, named);
    QTest::mouseClick(w.selector, Qt::RightButton);
    QVERIFY(zel::test::waitFor([&] { return spy.count() == 1; }));
    // The extra parentheses are needed because a macro splits its arguments at commas inside
    // braces.
    QCOMPARE(texts, (QStringList{"Value", "Expression"}));
    QVERIFY(named);
    QVERIFY(w.selector->isChecked()); // the right button did not press it, the menu set it
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
}

void tst_Selectors::parameterContextMenu()
{
    SelectorWindow<QXParameterSelector> w;
    QVERIFY(w.activate());
    QSignalSpy spy(w.selector, &QXParameterSelector::selectorChanged);
    bool named = false;
    QStringList texts;
    answerMenu("Quillex Parameter", texts, named);
    // This selector's menu is opened by a context menu event, which carries both the local and the
    // global position; the ValexSelector test uses a right click instead.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), w.selector->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w.selector, &event);
    QVERIFY(zel::test::waitFor([&] { return spy.count() == 1; }));
    QCOMPARE(texts, (QStringList{"Value", "Quillex Parameter"}));
    QVERIFY(named);
    QVERIFY(w.selector->isParameterMode());
    QVERIFY(w.selector->findChildren<QMenu*>().isEmpty()); // the menu is gone with its run
}

void tst_Selectors::tabOutAnnouncesLossThenTab()
{
    SelectorWindow<ValexSelector> valex;
    SelectorWindow<QXParameterSelector> parameter;
    for (QWidget* window : {&valex.window, &parameter.window}) {
        window->show();
        window->activateWindow();
        QVERIFY(zel::test::waitForWindowActive(window));
        auto* selector = window->findChild<QPushButton*>("selector");
        QStringList order;
        const auto record = [&order](const char* what) { order << QString::fromLatin1(what); };
        QMetaObject::Connection a, b;
        // The two classes declare their signals separately, so the button has to be cast to its
        // real type before connecting. Both branches write the same words, which lets one
        // comparison serve both.
        if (auto* v = qobject_cast<ValexSelector*>(selector)) {
            a = QObject::connect(v, &ValexSelector::loseFocus, [&] { record("lost"); });
            b = QObject::connect(v, &ValexSelector::tabbedOut, [&] { record("tabbed"); });
        } else if (auto* q = qobject_cast<QXParameterSelector*>(selector)) {
            a = QObject::connect(q, &QXParameterSelector::loseFocus, [&] { record("lost"); });
            b = QObject::connect(q, &QXParameterSelector::tabbedOut, [&] { record("tabbed"); });
        }
        selector->setFocus(Qt::OtherFocusReason);
        QVERIFY(zel::test::waitFor([&] { return selector->hasFocus(); }));
        QTest::keyClick(selector, Qt::Key_Tab);
        QVERIFY(zel::test::waitFor([&] { return !selector->hasFocus(); }));
        // The order matters to a receiver: the loss of focus is announced before the signal that
        // says Tab was the cause.
        QCOMPARE(order, (QStringList{"lost", "tabbed"}));
        // The lambdas refer to order and record, which end with this pass of the loop, while the
        // selectors live on. A later focus loss, for instance when the window closes, would
        // otherwise write to a list that no longer exists.
        QObject::disconnect(a);
        QObject::disconnect(b);
    }
}

void tst_Selectors::otherFocusLossIsNotTab()
{
    SelectorWindow<ValexSelector> w;
    QVERIFY(w.activate());
    w.selector->setFocus(Qt::OtherFocusReason);
    QVERIFY(zel::test::waitFor([&] { return w.selector->hasFocus(); }));
    int lost = 0;
    connect(w.selector, &ValexSelector::loseFocus, [&lost] { ++lost; });
    QSignalSpy tabbed(w.selector, &ValexSelector::tabbedOut);
    // The focus moves to the same widget that Tab would reach, so only the way of leaving differs.
    // The loss is announced once and tabbedOut stays silent.
    QTest::mouseClick(w.after, Qt::LeftButton);
    QVERIFY(zel::test::waitFor([&] { return lost == 1; }));
    QCOMPARE(tabbed.count(), 0);
}

ZEL_TEST_MAIN(tst_Selectors)
#include "tst_Selectors.moc"
