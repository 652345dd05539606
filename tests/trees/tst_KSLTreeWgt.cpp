/*
 * Drives a KSLTreeWgt through its object tree, popup menu and tool bar, and checks what the three
 * show and run. A Fixture builds a window around a recording subclass of the widget and fills it
 * with a fixed set of objects; the tests then send clicks, keys and calls, and compare menu
 * entries, buttons and the names of the handlers that ran. Enabled states depend on the order of
 * calls, because some rules and filters show their effect at the next selection change. Where a
 * menu or modal box will open, its answer is arranged before the call that opens it, since the
 * results are read right after that call.
 */
#include "TestMain.h"

#include "ModalAnswerer.h"
#include "PopupChooser.h"

#include <zel/Error.h>
#include <zel/KSLObjectTree.h>
#include <zel/KSLTreeItem.h>
#include <zel/KSLTreeWgt.h>

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// The paths are picked for the checks below: two plain objects for multiple selection, one for
// each edit check to refuse, "/UNIT SYSTEM" as the object that cannot be duplicated, and one
// nested object for the delete filter.
const QStringList c_objects = {
    QStringLiteral("/VARIABLE:a"),          QStringLiteral("/VARIABLE:b"),
    QStringLiteral("/VARIABLE:locked"),     QStringLiteral("/UNIT SYSTEM"),
    QStringLiteral("/CASE:c1"),             QStringLiteral("/CASE:c1/VARIABLE:inner"),
};

// The widget with its handlers counted; "locked" objects cannot be edited in
// an editor, "/CASE:c1" not in the command editor.
class TreeWgt : public KSLTreeWgt
{
    Q_OBJECT

public:
    using KSLTreeWgt::KSLTreeWgt;
    using KSLTreeWgt::isPopupItemChecked;
    using KSLTreeWgt::setActionEnabled;
    using KSLTreeWgt::setPopupItemChecked;
    using KSLTreeWgt::tree;

    // Goes through the signal and not through setPopupItemChecked(), so a test using it also
    // covers the connection behind the signal.
    void checkEntry(const QString& name, bool on) { emit setPopupItemCheckedSignal(name, on); }

    // Handler names in the order they ran. Comparing the whole list also catches a handler that
    // ran twice or one that ran unasked.
    QStringList calls;

signals:
    // Emitted by a test from outside; an action names it in disableSignal, as signature text, to
    // have its button locked and unlocked.
    void ownLocked(bool locked);

public slots:
    void ownAction() { calls << QStringLiteral("own"); }

protected:
    // Left empty because the fixture fills the tree itself with addObject().
    void doUpdateKSL() override {}
    void newObject() override { calls << QStringLiteral("new"); }
    void editObject() override { calls << QStringLiteral("edit"); }
    void editObjectInCommandEditor() override { calls << QStringLiteral("command editor"); }
    void deleteObject() override { calls << QStringLiteral("delete"); }
    // Matches the word anywhere in the path, so a new test object with "locked" in its name would
    // lose its Edit entry too.
    bool canEditPath(const QString& path) override { return !path.contains(QLatin1String("locked")); }
    // An exact comparison: "/CASE:c1/VARIABLE:inner" is still accepted, which the last row of the
    // selection table relies on.
    bool canEditPathKSL(const QString& path) override { return path != QLatin1String("/CASE:c1"); }
};

// Outside objects reached through the action's receiver.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // One shared count for menu and button, so a test that uses both expects 2.
    int runs = 0;

public slots:
    void run() { ++runs; }
};

// A fresh window, widget and object set for one test, with helpers that read the menu and tool bar
// and select rows by mouse. The lookups are repeated at each call, so they also see a menu or tool
// bar created after construction.
struct Fixture
{
    explicit Fixture(bool withActions = true, bool withDuplicate = false)
    {
        // The window is the parent and deletes the widget, so the fixture has no destructor of its
        // own.
        widget = new TreeWgt(&window, "tree widget", withActions, withDuplicate);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(widget);
        window.resize(400, 400);
        // Without extended selection a Ctrl+click could not add a second row, and select() would
        // fail for more than one path.
        widget->setExtendedSelect(true);
        for (const QString& path : c_objects)
            widget->addObject(path, QString());
        // The nested object needs an open parent: an item in a closed branch has no visible
        // rectangle for click() to aim at.
        widget->setOpen(QStringLiteral("/CASE:c1"), true);
    }

    // Needed before a test checks visibility or sends mouse and key events. The result tells
    // whether the window became active, so callers wrap it in QVERIFY and stop early if it did
    // not.
    bool show()
    {
        window.show();
        window.activateWindow();
        return zel::test::waitForWindowActive(&window);
    }

    zel::KSLObjectTree* tree() const { return widget->tree(); }
    // Null as long as the widget has no menu, as when it is built without actions. menuTexts(),
    // enabledEntries() and entry() use the result unchecked, so call them only once a menu exists.
    QMenu* menu() const { return widget->findChild<QMenu*>(); }
    QFrame* toolBar() const { return widget->findChild<QFrame*>(QStringLiteral("ToolBar")); }

    // The entries top to bottom, "-" for a separator.
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction* action : menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    QList<QToolButton*> buttons() const
    {
        QList<QToolButton*> list;
        // Walks the layout and not the child list, because the layout holds the order on screen
        // while children stand in order of creation. A missing tool bar gives an empty list, and
        // layout items that are not tool buttons are skipped.
        for (int i = 0; toolBar() && i < toolBar()->layout()->count(); ++i)
            if (auto* button = qobject_cast<QToolButton*>(toolBar()->layout()->itemAt(i)->widget()))
                list << button;
        return list;
    }
    QStringList buttonNames() const
    {
        QStringList names;
        for (QToolButton* button : buttons())
            names << button->objectName();
        return names;
    }
    QStringList enabledEntries() const
    {
        QStringList texts;
        for (QAction* action : menu()->actions())
            if (!action->isSeparator() && action->isEnabled())
                texts << action->text();
        return texts;
    }
    QStringList enabledButtons() const
    {
        QStringList names;
        for (QToolButton* button : buttons())
            if (button->isEnabled())
                names << button->objectName();
        return names;
    }
    // Finds an entry by its exact text and returns null if there is none. Separators are not
    // filtered out, which does no harm while the text asked for is not empty.
    QAction* entry(const QString& text) const
    {
        for (QAction* action : menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    void click(const QString& path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Clicks the middle of the row in viewport coordinates, the system visualItemRect() uses.
        // The path must name an object in the tree whose parents are open.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, modifiers,
                          tree()->visualItemRect(tree()->find(path, false)).center());
    }
    // Selects the paths with real clicks, the first plain, the others with Ctrl.
    void select(const QStringList& paths)
    {
        // The plain first click replaces an earlier selection and Ctrl toggles a row, so a path
        // given twice would end up deselected. An empty list leaves the old selection alone; to
        // clear it, Ctrl+click the selected row.
        for (int i = 0; i < paths.size(); ++i)
            click(paths[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    // A point of the tree below its last row.
    QPoint emptySpot() const { return QPoint(20, tree()->viewport()->height() - 5); }

    QWidget window;
    TreeWgt* widget;
};

// Sets just the name and the popup flag; the other fields keep their defaults, and tests change
// those they are about.
KSLTreeWgt::Action action(const QString& name, bool popupOnly = false)
{
    KSLTreeWgt::Action a;
    a.name = name;
    a.popupOnly = popupOnly;
    return a;
}

bool refuseEverything(const QString&)
{
    return false;
}

// Tells which argument a filter was given: it accepts a null string and refuses a real path such
// as "/VARIABLE:a".
bool acceptOnlyNull(const QString& path)
{
    return path.isNull();
}

// The trailing slash matters: "/CASE:c1" itself passes, while "/CASE:c1/VARIABLE:inner" is
// refused.
bool notInsideCase(const QString& path)
{
    return !path.startsWith(QLatin1String("/CASE:c1/"));
}

// The error's parts, or a note that nothing was thrown.
QStringList badParamOf(const std::function<void()>& call)
{
    // Turns the exception into a list, so one QCOMPARE checks the parts in the order class name,
    // function, text, kind. The single-element list for a call that did not throw cannot equal
    // such a four-part list. Exceptions of other types pass through.
    try {
        call();
    } catch (const zel::internal::badParam& error) {
        return {QString::fromStdString(error.className()), QString::fromStdString(error.functionName()),
                QString::fromStdString(error.text()), QString::number(error.kind())};
    }
    return {QStringLiteral("nothing thrown")};
}

} // namespace

// Qt Test runs the private slots in the order declared here; one whose name ends in _data supplies
// the rows for the test of the same name. The tests share no state, as each builds its own
// Fixture.
class tst_KSLTreeWgt : public QObject
{
    Q_OBJECT

private slots:
    void standardEntries_data();
    void standardEntries();
    void toolBarStandsRightOfTheTree();
    void entriesAndButtonsRunTheirHandlers();
    void treeKeysAndDoubleClickRunHandlers();
    void enabledStatesFollowTheSelection_data();
    void enabledStatesFollowTheSelection();
    void rightClickOnEmptySpaceOpensTheMenu();
    void filtersOnlyAndImmediateAvailabilities();
    void insertedActionsTakeTheirPlace();
    void actionsOfTheirOwn();
    void duplicateNameShowsErrorBox();
    void unknownBeforeThrowsAndLeavesNoEntry();
    void unknownNames();
    void standardAvailabilityOnADefaultWidget();
    void widgetWithoutActions();
};

void tst_KSLTreeWgt::standardEntries_data()
{
    QTest::addColumn<bool>("withDuplicate");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("tips");

    // "Edit In Command Editor" and the separator stand in the menu alone, so the button list is
    // shorter than the entry list.
    QTest::newRow("default") << false
                             << QStringList{"New ...", "Edit ...", "Edit In Command Editor", "-", "Delete"}
                             << QStringList{"New ...", "Edit ...", "Delete"}
                             << QStringList{"Create New Object", "Edit Selected Object", "Delete Selected Object(s)"};
    // The extra action comes after the command editor entry in the menu, and so between Edit and
    // Delete on the tool bar.
    QTest::newRow("with duplicate")
        << true << QStringList{"New ...", "Edit ...", "Edit In Command Editor", "Duplicate ...", "-", "Delete"}
        << QStringList{"New ...", "Edit ...", "Duplicate ...", "Delete"}
        << QStringList{"Create New Object", "Edit Selected Object", "Duplicate Selected Object",
                       "Delete Selected Object(s)"};
}

void tst_KSLTreeWgt::standardEntries()
{
    QFETCH(bool, withDuplicate);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, tips);

    Fixture f(true, withDuplicate);
    QCOMPARE(f.menuTexts(), entries);
    QCOMPARE(f.buttonNames(), buttons);
    QStringList shownTips;
    // The window is not shown in this test, so the button size must already be set when the button
    // is made and cannot come from a layout pass.
    for (QToolButton* button : f.buttons()) {
        shownTips << button->toolTip();
        QCOMPARE(button->size(), QSize(25, 28));
        QVERIFY(button->autoRaise());
    }
    QCOMPARE(shownTips, tips);
    for (QAction* entry : f.menu()->actions())
        QVERIFY(!entry->isCheckable());
}

void tst_KSLTreeWgt::toolBarStandsRightOfTheTree()
{
    Fixture f;
    QVERIFY(f.show());
    QVERIFY(!f.toolBar()->isVisible());

    f.widget->showToolBar(true);
    QVERIFY(f.toolBar()->isVisible());
    QVERIFY(f.toolBar()->geometry().left() >= f.tree()->geometry().right());
    const QList<QToolButton*> buttons = f.buttons();
    for (int i = 1; i < buttons.size(); ++i)
        QVERIFY(buttons[i]->geometry().top() > buttons[i - 1]->geometry().top());
    // The first button starts near the first row, not at the bottom of the column.
    QVERIFY(f.toolBar()->geometry().top() < f.tree()->geometry().center().y());

    // hideToolBar() takes the opposite flag of showToolBar(): true hides and false shows. Both
    // directions of both calls are covered here.
    f.widget->hideToolBar(true);
    QVERIFY(!f.toolBar()->isVisible());
    f.widget->hideToolBar(false);
    QVERIFY(f.toolBar()->isVisible());
    f.widget->showToolBar(false);
    QVERIFY(!f.toolBar()->isVisible());
}

void tst_KSLTreeWgt::entriesAndButtonsRunTheirHandlers()
{
    // Without the duplicate action the buttons are New, Edit, Delete at 0, 1, 2; with it, index 2
    // would be Duplicate.
    Fixture f(true, false);
    f.widget->showToolBar(true);
    QVERIFY(f.show());
    // Edit and Delete need a selected object, and a disabled button ignores the click.
    f.select({"/VARIABLE:a"});

    QTest::mouseClick(f.buttons().at(0), Qt::LeftButton); // New
    QTest::mouseClick(f.buttons().at(1), Qt::LeftButton); // Edit
    QTest::mouseClick(f.buttons().at(2), Qt::LeftButton); // Delete
    // This action has no button, so it is run from the menu.
    f.entry(QStringLiteral("Edit In Command Editor"))->trigger();
    QCOMPARE(f.widget->calls, (QStringList{"new", "edit", "delete", "command editor"}));
}

void tst_KSLTreeWgt::treeKeysAndDoubleClickRunHandlers()
{
    Fixture f;
    QVERIFY(f.show());
    const QPoint centre = f.tree()->visualItemRect(f.tree()->find(QStringLiteral("/VARIABLE:b"), false)).center();
    // The plain click selects the row first; the list below shows that it runs no handler and that
    // the double click runs Edit once.
    QTest::mouseClick(f.tree()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(f.tree()->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(f.widget->calls, QStringList{"edit"});

    // The key must reach the tree as the focus widget, which also needs the active window from
    // show().
    f.tree()->setFocus();
    QTest::keyClick(f.tree(), Qt::Key_Delete);
    QCOMPARE(f.widget->calls, (QStringList{"edit", "delete"}));
}

void tst_KSLTreeWgt::enabledStatesFollowTheSelection_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("enabled");

    const QString n = QStringLiteral("New ...");
    const QString e = QStringLiteral("Edit ...");
    const QString k = QStringLiteral("Edit In Command Editor");
    const QString d = QStringLiteral("Duplicate ...");
    const QString x = QStringLiteral("Delete");

    // The lists follow menu order, because enabledEntries() reads the menu from top to bottom.
    QTest::newRow("nothing") << QStringList() << QStringList{n};
    QTest::newRow("one") << QStringList{"/VARIABLE:a"} << QStringList{n, e, k, d, x};
    // With two objects selected, New and Delete remain; both edit entries and Duplicate want a
    // single object.
    QTest::newRow("several") << QStringList{"/VARIABLE:a", "/VARIABLE:b"} << QStringList{n, x};
    QTest::newRow("singleton") << QStringList{"/UNIT SYSTEM"} << QStringList{n, e, k, x};
    // Just Edit drops out; the command editor and Duplicate do not ask canEditPath().
    QTest::newRow("refused by the edit check") << QStringList{"/VARIABLE:locked"} << QStringList{n, k, d, x};
    // Duplicate goes together with the command editor entry here, although "/CASE:c1" passes the
    // ordinary edit check.
    QTest::newRow("refused by the command editor check") << QStringList{"/CASE:c1"} << QStringList{n, e, x};
    // "/VARIABLE:a" passes notInsideCase() and the inner object does not: one refused path is
    // enough to disable Delete for the whole selection.
    QTest::newRow("one refused by the delete filter")
        << QStringList{"/VARIABLE:a", "/CASE:c1/VARIABLE:inner"} << QStringList{n};
    QTest::newRow("one alone refused by the delete filter")
        << QStringList{"/CASE:c1/VARIABLE:inner"} << QStringList{n, e, k, d};
}

void tst_KSLTreeWgt::enabledStatesFollowTheSelection()
{
    QFETCH(QStringList, selection);
    QFETCH(QStringList, enabled);

    Fixture f(true, true);
    // Set before the first selection, so that the clicks below already apply the filter.
    f.widget->setAvailabilityFilter(QStringLiteral("Delete"), &notInsideCase);
    f.widget->showToolBar(true);
    QVERIFY(f.show());
    // Start from a selection other than the row's, so every state has to change.
    f.select({"/VARIABLE:b"});
    if (selection.isEmpty())
        f.click(QStringLiteral("/VARIABLE:b"), Qt::ControlModifier);
    else
        f.select(selection);
    // Makes sure the clicks produced the selection meant, so a missed row is not mistaken for a
    // wrong enabled state.
    QCOMPARE(f.widget->getSelected().size(), std::size_t(selection.size()));

    QCOMPARE(f.enabledEntries(), enabled);
    QStringList enabledButtons = enabled;
    // The one entry without a button; the remaining names must match the buttons in the same
    // order.
    enabledButtons.removeOne(QStringLiteral("Edit In Command Editor"));
    QCOMPARE(f.enabledButtons(), enabledButtons);
}

void tst_KSLTreeWgt::rightClickOnEmptySpaceOpensTheMenu()
{
    Fixture f;
    QVERIFY(f.show());
    f.select({"/VARIABLE:a", "/VARIABLE:b"});

    QStringList shownEnabled;
    // Queued before the click so that it fires while the menu is open; the comparison after the
    // click needs the entries to have been read by then.
    QTimer::singleShot(0, this, [&shownEnabled] {
        std::function<void()> look = [&shownEnabled, &look] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                QTimer::singleShot(10, look);
                return;
            }
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isEnabled())
                    shownEnabled << action->text();
            menu->close();
        };
        look();
    });
    QTest::mouseClick(f.tree()->viewport(), Qt::RightButton, Qt::NoModifier, f.emptySpot());
    // Delete among the entries proves that the right click kept both rows selected: with an empty
    // selection just "New ..." would be enabled.
    QCOMPARE(shownEnabled, (QStringList{"New ...", "Delete"}));

    // The chosen entry runs its handler.
    f.select({"/VARIABLE:a"});
    // The choice has to be arranged before the click that opens the menu.
    PopupChooser::choose({QStringLiteral("Edit ...")});
    QTest::mouseClick(f.tree()->viewport(), Qt::RightButton, Qt::NoModifier, f.emptySpot());
    QCOMPARE(f.widget->calls, QStringList{"edit"});
}

void tst_KSLTreeWgt::filtersOnlyAndImmediateAvailabilities()
{
    Fixture f;
    f.widget->showToolBar(true);
    QVERIFY(f.show());
    KSLTreeWgt::Action refused = action(QStringLiteral("Refused"));
    refused.availability = KSLTreeWgt::FiltersOnly;
    refused.filter = &refuseEverything;
    KSLTreeWgt::Action nullOnly = action(QStringLiteral("Null only"));
    nullOnly.availability = KSLTreeWgt::FiltersOnly;
    nullOnly.filter = &acceptOnlyNull;
    // No filter is set here, so the disabled state below comes from the availability value alone.
    KSLTreeWgt::Action odd = action(QStringLiteral("Odd rule"));
    odd.availability = static_cast<KSLTreeWgt::ActionAvailability>(9);
    f.widget->addAction(refused);
    f.widget->addAction(nullOnly);
    f.widget->addAction(odd);
    QVERIFY(!f.entry(QStringLiteral("Refused"))->isEnabled()); // until the next selection change

    // "Null only" being enabled shows that FiltersOnly hands its filter a null path: given
    // "/VARIABLE:a", acceptOnlyNull() would return false. The outcome is the same for one and for
    // two selected objects.
    for (const QStringList& selection : {QStringList{"/VARIABLE:a"}, QStringList{"/VARIABLE:a", "/VARIABLE:b"}}) {
        f.select(selection);
        QVERIFY(!f.entry(QStringLiteral("Refused"))->isEnabled());
        QVERIFY(f.entry(QStringLiteral("Null only"))->isEnabled());
        QVERIFY(!f.entry(QStringLiteral("Odd rule"))->isEnabled());
    }

    // Always and Never act at once and stay through selection changes.
    f.widget->setAvailability(QStringLiteral("Refused"), KSLTreeWgt::Always);
    QVERIFY(f.entry(QStringLiteral("Refused"))->isEnabled());
    QVERIFY(f.toolBar()->findChild<QToolButton*>(QStringLiteral("Refused"))->isEnabled());
    f.widget->setAvailability(QStringLiteral("New ..."), KSLTreeWgt::Never);
    QVERIFY(!f.entry(QStringLiteral("New ..."))->isEnabled());
    f.select({"/VARIABLE:b"});
    QVERIFY(f.entry(QStringLiteral("Refused"))->isEnabled());
    QVERIFY(!f.entry(QStringLiteral("New ..."))->isEnabled());

    // Other rules wait for the next selection change.
    f.widget->setAvailability(QStringLiteral("Refused"), KSLTreeWgt::SingleSelection);
    QVERIFY(f.entry(QStringLiteral("Refused"))->isEnabled());
    f.select({"/VARIABLE:a"});
    QVERIFY(!f.entry(QStringLiteral("Refused"))->isEnabled()); // its filter refuses every path
    // A null filter removes the old one; the entry turns enabled at the next selection, under the
    // SingleSelection rule set above.
    f.widget->setAvailabilityFilter(QStringLiteral("Refused"), nullptr);
    f.select({"/VARIABLE:b"});
    QVERIFY(f.entry(QStringLiteral("Refused"))->isEnabled());
}

void tst_KSLTreeWgt::insertedActionsTakeTheirPlace()
{
    Fixture f;
    f.widget->insertAction(action(QStringLiteral("Rename")), QStringLiteral("Delete"));
    // A popup-only action: it lands between "Rename" and "Delete" in the menu and is absent from
    // the button list.
    f.widget->insertAction(action(QStringLiteral("Show"), true), QStringLiteral("Delete"));
    f.widget->insertAction(action(QStringLiteral("Open")), QStringLiteral("New ..."));
    // Before an action without a button: the button goes to the end.
    f.widget->insertAction(action(QStringLiteral("Inspect")), QStringLiteral("Edit In Command Editor"));
    f.widget->addAction(action(QStringLiteral("Last")));
    QVERIFY(f.widget->addSeperator());

    QCOMPARE(f.menuTexts(), (QStringList{"Open", "New ...", "Edit ...", "Inspect", "Edit In Command Editor", "-",
                                         "Rename", "Show", "Delete", "Last", "-"}));
    // "Rename" finds the Delete button to stand before. "Inspect" is placed before an entry that
    // has no button, so it follows Delete, and "Last", added later, comes after it.
    QCOMPARE(f.buttonNames(), (QStringList{"Open", "New ...", "Edit ...", "Rename", "Delete", "Inspect", "Last"}));
}

void tst_KSLTreeWgt::actionsOfTheirOwn()
{
    Fixture f;
    f.widget->showToolBar(true);
    QVERIFY(f.show());
    Receiver receiver;

    KSLTreeWgt::Action outside = action(QStringLiteral("Outside"));
    outside.toolTip = QStringLiteral("Runs elsewhere");
    outside.receiver = &receiver;
    // The SLOT and SIGNAL macros put a code digit before the signature, which is why the text
    // written by hand for "Own" starts with "1".
    outside.slot = QString::fromLatin1(SLOT(run()));
    KSLTreeWgt::Action own = action(QStringLiteral("Own"));
    // No receiver is set, so the slot is run on the widget itself, as the recorded "own" shows.
    own.slot = QStringLiteral("1ownAction( )"); // as callers write it, blanks and all
    own.checkable = true;
    own.disableSignal = QString::fromLatin1(SIGNAL(ownLocked(bool)));
    f.widget->addAction(outside);
    f.widget->addAction(own);

    auto* outsideButton = f.toolBar()->findChild<QToolButton*>(QStringLiteral("Outside"));
    auto* ownButton = f.toolBar()->findChild<QToolButton*>(QStringLiteral("Own"));
    QCOMPARE(outsideButton->toolTip(), QStringLiteral("Runs elsewhere"));
    QCOMPARE(ownButton->toolTip(), QStringLiteral("Own")); // no tip: the name
    QTest::mouseClick(outsideButton, Qt::LeftButton);
    f.entry(QStringLiteral("Outside"))->trigger();
    // One run from the button and one from the menu entry.
    QCOMPARE(receiver.runs, 2);
    QTest::mouseClick(ownButton, Qt::LeftButton);
    QCOMPARE(f.widget->calls, QStringList{"own"});

    QVERIFY(f.entry(QStringLiteral("Own"))->isCheckable());
    // The button click above ran the slot but did not check the menu entry.
    QVERIFY(!f.widget->isPopupItemChecked(QStringLiteral("Own")));
    f.widget->checkEntry(QStringLiteral("Own"), true);
    QVERIFY(f.widget->isPopupItemChecked(QStringLiteral("Own")));
    f.widget->checkEntry(QStringLiteral("Own"), false);
    QVERIFY(!f.widget->isPopupItemChecked(QStringLiteral("Own")));

    // True disables the button and false enables it again.
    emit f.widget->ownLocked(true);
    QVERIFY(!ownButton->isEnabled());
    QVERIFY(f.entry(QStringLiteral("Own"))->isEnabled()); // the signal reaches the button only
    emit f.widget->ownLocked(false);
    QVERIFY(ownButton->isEnabled());
}

void tst_KSLTreeWgt::duplicateNameShowsErrorBox()
{
    Fixture f;
    const QStringList entries = f.menuTexts();
    const QStringList buttons = f.buttonNames();
    QString text;
    // Set up before insertAction() is called, because the box opens inside that call. The text is
    // copied while the box is open.
    ModalAnswerer answerer(QStringLiteral("duplicate action box"), [&text](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    KSLTreeWgt::Action again = action(QStringLiteral("Delete"));
    // A different slot from the first "Delete": had the second action replaced the handler, the
    // trigger below would record "own".
    again.slot = QString::fromLatin1(SLOT(ownAction()));
    f.widget->insertAction(again, QStringLiteral("New ..."));

    QVERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("KSLTreeWgt::insertAction: duplicate action name 'Delete'"));
    QCOMPARE(f.menuTexts(), entries);
    QCOMPARE(f.buttonNames(), buttons);
    f.entry(QStringLiteral("Delete"))->trigger();
    QCOMPARE(f.widget->calls, QStringList{"delete"}); // the first action kept its handler
}

void tst_KSLTreeWgt::unknownBeforeThrowsAndLeavesNoEntry()
{
    Fixture f;
    const QStringList entries = f.menuTexts();
    const QStringList buttons = f.buttonNames();

    QCOMPARE(badParamOf([&f] { f.widget->insertAction(action(QStringLiteral("Rename")), QStringLiteral("Nope")); }),
             (QStringList{"Action not found", "insertAction", "Nope", "4"}));
    QCOMPARE(f.menuTexts(), entries);
    QCOMPARE(f.buttonNames(), buttons);
    // Throwing for "Rename" proves that the failed insertion did not leave the name registered.
    QCOMPARE(badParamOf([&f] { f.widget->setAvailability(QStringLiteral("Rename"), KSLTreeWgt::Always); }).at(0),
             QStringLiteral("Action not found"));

    // The corrected retry is not taken for a duplicate.
    ModalAnswerer answerer(QStringLiteral("duplicate action box"), ModalAnswerer::clickButton(QString()));
    f.widget->insertAction(action(QStringLiteral("Rename")), QStringLiteral("Delete"));
    QVERIFY(!answerer.answered());
    QCOMPARE(f.menuTexts(), (QStringList{"New ...", "Edit ...", "Edit In Command Editor", "-", "Rename", "Delete"}));
    QCOMPARE(f.buttonNames(), (QStringList{"New ...", "Edit ...", "Rename", "Delete"}));
}

void tst_KSLTreeWgt::unknownNames()
{
    Fixture f;
    QCOMPARE(badParamOf([&f] { f.widget->setAvailability(QStringLiteral("Nope"), KSLTreeWgt::Never); }),
             (QStringList{"Action not found", "setAvailability", "Nope", "4"}));
    // The same error parts as above, with the name of the called function in second place.
    QCOMPARE(badParamOf([&f] { f.widget->setAvailabilityFilter(QStringLiteral("Nope"), &refuseEverything); }),
             (QStringList{"Action not found", "setAvailabilityFilter", "Nope", "4"}));
    // The table is keyed by the untranslated names, never by a shown text of another case.
    QCOMPARE(badParamOf([&f] { f.widget->setAvailability(QStringLiteral("delete"), KSLTreeWgt::Never); }).at(1),
             QStringLiteral("setAvailability"));

    // The quiet operations ignore them.
    f.widget->setActionEnabled(QStringLiteral("Nope"), false);
    f.widget->setPopupItemChecked(QStringLiteral("Nope"), true);
    QVERIFY(!f.widget->isPopupItemChecked(QStringLiteral("Nope")));
    QVERIFY(f.entry(QStringLiteral("New ..."))->isEnabled());
}

void tst_KSLTreeWgt::standardAvailabilityOnADefaultWidget()
{
    Fixture f; // no "Duplicate ..."
    f.widget->showToolBar(true);
    QVERIFY(f.show());

    f.widget->setStandardAvailability(KSLTreeWgt::Never);
    // Never acts at once, even on "New ...", which needs no selection. The command editor entry is
    // off as well, because nothing is selected yet.
    QCOMPARE(f.enabledEntries(), QStringList());
    f.select({"/VARIABLE:a"});
    QCOMPARE(f.enabledEntries(), QStringList{"Edit In Command Editor"}); // not a standard one here
    QCOMPARE(f.enabledButtons(), QStringList());

    f.widget->setStandardAvailability(KSLTreeWgt::Always);
    f.widget->setStandardAvailabilityFilter(&refuseEverything); // no effect on Always
    // Ctrl toggles off the one selected row. The three standard actions stay enabled under Always,
    // while the command editor entry follows the selection and goes off.
    f.click(QStringLiteral("/VARIABLE:a"), Qt::ControlModifier); // nothing selected
    QCOMPARE(f.enabledEntries(), (QStringList{"New ...", "Edit ...", "Delete"}));

    // The filter set under Always was kept and counts from here on, at the next selection.
    f.widget->setStandardAvailability(KSLTreeWgt::AnySelection);
    f.select({"/VARIABLE:b"});
    QCOMPARE(f.enabledEntries(), QStringList{"Edit In Command Editor"}); // the filter refuses the rest
    f.widget->setStandardAvailabilityFilter(nullptr);
    f.select({"/VARIABLE:a"});
    QCOMPARE(f.enabledEntries(), (QStringList{"New ...", "Edit ...", "Edit In Command Editor", "Delete"}));
}

void tst_KSLTreeWgt::widgetWithoutActions()
{
    // Neither menu nor tool bar exists until the first action is added, so menuTexts() must not be
    // called before that.
    Fixture f(false);
    QVERIFY(!f.menu());
    QVERIFY(!f.toolBar());
    // Returns false when there is no menu to put a separator in; with a menu, an earlier test gets
    // true.
    QVERIFY(!f.widget->addSeperator());
    f.widget->showToolBar(true); // nothing to show
    f.widget->setStandardAvailability(KSLTreeWgt::Never); // no standard actions to set

    // The first action creates both the menu and the tool bar, and the standard entries do not
    // appear with it.
    f.widget->addAction(action(QStringLiteral("Only")));
    QVERIFY(f.menu());
    QVERIFY(f.toolBar());
    QCOMPARE(f.menuTexts(), QStringList{"Only"});
    QCOMPARE(f.buttonNames(), QStringList{"Only"});
}

// The moc output is included below because the Q_OBJECT classes are defined in this source file
// and not in a header; it needs their full definitions above it.
ZEL_TEST_MAIN(tst_KSLTreeWgt)
#include "tst_KSLTreeWgt.moc"
