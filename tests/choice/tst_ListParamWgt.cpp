/*
 * Drives a ListParamWgt row with real mouse and key events as well as direct calls, and compares
 * what it shows, emits and returns with expected lists. Row builds the window and reads tool bar
 * and menu back as lists of names, so one comparison covers order, separators and enabled states;
 * ActionSpies does the same for emitted signals. A test fills the row first, waits for the window
 * before it sends clicks or keys, and makes its spies after the set-up they should not record. The
 * picture store has to exist before the first Row, since the buttons are expected to carry icons.
 */
#include "TestMain.h"

// The list parameter row: predefined actions by mask (buttons, menu entries,
// separators, enabled states), the menu and buttons run through real clicks,
// the Delete key, user actions, its value with and without the all-rows
// flag, rows from the stand-in engine's category and normalised widths.
#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "TestApplication.h"

#include <zel/ListParamWgt.h>
#include <zel/ListWidget.h>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <map>
#include <memory>

namespace {

// Rows of the engine's categories come through the protected operation.
class CategoryList : public ListParamWgt
{
public:
    using ListParamWgt::ListParamWgt;
    using ListParamWgt::getValue;
    using ListParamWgt::setValue;
};

// A row in a shown window.
struct Row
{
    // Leaves the window shown but perhaps not yet exposed, so a test that sends clicks or keys
    // must wait for the window itself.
    explicit Row(int mask, bool allRows = false)
        : w(new CategoryList(&window, "Object List", QString(), mask, allRows))
    {
        (new QHBoxLayout(&window))->addWidget(w);
        window.resize(300, 300);
        window.show();
    }

    ListWidget* list() const { return w->getListView(); }
    // The row needs a menu even for masks that give no entry, because menuTexts() and disabled()
    // use this pointer unchecked.
    QMenu* menu() const { return w->findChild<QMenu*>(); }
    // Matches the whole text, so "Edit..." and "Edit" are different entries. The result is null
    // when no entry has the text.
    QAction* entry(const QString& text) const
    {
        for (QAction* action : menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // The list is a QFrame too, hence the comparison with list(). Searching direct children alone
    // keeps out frames nested deeper, such as the list's own header.
    QFrame* toolBar() const // the list's neighbour
    {
        for (auto* frame : list()->parentWidget()->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
            if (frame != list())
                return frame;
        return nullptr;
    }
    QList<QToolButton*> buttons() const // in tool-bar order
    {
        // Walking the layout gives the order on screen, which findChildren() would not promise. A
        // spacer has no widget, and qobject_cast passes that null through, so it drops out.
        QList<QToolButton*> result;
        QLayout* layout = toolBar()->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (auto* button = qobject_cast<QToolButton*>(layout->itemAt(i)->widget()))
                result << button;
        return result;
    }
    QStringList buttonNames() const // tool tips; "<option>" for the option button
    {
        // A button without a tool tip is reported as "<option>". Once setOptionButton() has given
        // the option button a text, it appears here under that text instead.
        QStringList names;
        for (QToolButton* button : buttons())
            names << (button->toolTip().isEmpty() ? QStringLiteral("<option>") : button->toolTip());
        return names;
    }
    QStringList menuTexts() const
    {
        QStringList texts;
        for (QAction* action : menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // What the user can use at the moment, buttons and entries.
    QStringList disabled() const
    {
        // Buttons come first, then entries. A button and an entry that share a text, such as
        // "Delete", both add it, so the name can occur twice.
        QStringList names;
        for (QToolButton* button : buttons())
            if (!button->isEnabled())
                names << (button->toolTip().isEmpty() ? QStringLiteral("<option>") : button->toolTip());
        for (QAction* action : menu()->actions())
            if (!action->isSeparator() && !action->isEnabled())
                names << action->text();
        return names;
    }
    void clickRow(int row) const
    {
        // visualItemRect() answers in viewport coordinates, so the click has to go to the
        // viewport; sent to the list itself, it would be off by the header and frame.
        const QRect rect = list()->visualItemRect(list()->topLevelItem(row));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // A right click through the window over a row; `choose` picks from the menu that opens.
    void rightClickRow(int row, const QString& choose) const
    {
        // Queued before the click, so the choice is made whether the press runs the menu in a
        // nested event loop or returns with it open. The text is captured by copy because the
        // timer may fire after this method has returned.
        QTimer::singleShot(0, [choose] { chooseFromPopup(choose, 500); });
        const QPoint pos = list()->visualItemRect(list()->topLevelItem(row)).center();
        // A click on the window handle takes the platform's route, on which Qt derives the context
        // menu event from the right button. That route expects window coordinates, hence mapTo().
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
                          list()->viewport()->mapTo(&window, pos));
    }
    // Polls for the popup by rearming a timer: 500 polls at 10 ms wait about five seconds, then it
    // gives up without failing, and the caller's own comparison has to notice. Being static, it
    // keeps no pointer to a Row that may be gone when the timer fires.
    static void chooseFromPopup(const QString& text, int polls)
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            if (polls > 0)
                QTimer::singleShot(10, [text, polls] { chooseFromPopup(text, polls - 1); });
            return;
        }
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->text() == text) {
                // actionGeometry() is in the menu's coordinates, so the click runs through the
                // menu's own mouse handling, which also closes it.
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                // The menu may be closed by now, so no Escape may follow.
                return;
            }
        }
        QTest::keyClick(menu, Qt::Key_Escape); // nothing chosen
    }

    // Must stay declared before w: members are built in declaration order, and w's initialiser
    // passes this window as parent. The window owns the row and deletes it, so w is never deleted
    // directly.
    QWidget window;
    CategoryList* w;
};

// The thirteen low bits, 0x0001 to 0x1000.
const int c_allActions = 0x1FFF;
// Tool tips in the first line, menu texts in the second. New, information, hybrid and conservative
// are left out because they stay enabled with nothing selected. Names found in both lines do no
// harm, as the list is used for membership alone.
const QStringList c_selectionDependentNames{
    "Edit", "Copy", "Edit Keyframe", "Set Keyframe", "Move Up", "Move Down", "Delete", "<option>",
    "Edit...", "Copy...", "Edit Keyframe", "Set Keyframe", "Move Up", "Move Down", "Delete", "Option"};

// Records every action signal of the row by name.
struct ActionSpies
{
    // Recording starts at construction, so build it after any set-up whose signals should not
    // count.
    explicit ActionSpies(ListParamWgt* row)
    {
        for (const char* signal : {"newActivated()", "editActivated()", "copyActivated()", "deleteActivated()",
                                   "optionActivated()", "loadKeyframeActivated()", "saveKeyframeActivated()",
                                   "moveUpActivated()", "moveDownActivated()", "hybridActivated()",
                                   "conservativeActivated()", "infoActivated()", "userItemActivated(int)"}) {
            // The "2" is the prefix the SIGNAL() macro puts before a signature; it is added by
            // hand because the names are run-time strings here.
            const QByteArray signature = QByteArray("2") + signal;
            spies[QString::fromLatin1(signal)] = std::make_unique<QSignalSpy>(row, signature.constData());
        }
    }
    // One entry per emission, so a signal sent twice shows up twice. The order is that of the
    // map's keys, not of emission. A first argument is appended, as in
    // "userItemActivated(int):13".
    QStringList emitted() const
    {
        QStringList names;
        for (const auto& spy : spies)
            for (const QList<QVariant>& arguments : *spy.second)
                names << (arguments.isEmpty() ? spy.first : spy.first + ':' + arguments.at(0).toString());
        return names;
    }
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
};

// "inlet" is both a PART and a BOUNDARY, which gives the category two rows of one name. VECTOR is
// not among the types of "selectable", so "Vector 1" must stay out of the list.
const char* const s_model = R"([CATEGORIES]
selectable;PART,BOUNDARY
[KSL]
PART:wall
END
PART:inlet
END
BOUNDARY:inlet
END
BOUNDARY:outlet
END
VECTOR:Vector 1
END
)";

} // namespace

// QtTest runs each test slot once per row of the slot with the same name plus "_data", with
// initTestCase() before the first and cleanupTestCase() after the last.
class tst_ListParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void masks_data();
    void masks();
    void actions_data();
    void actions();
    void deleteKey_data();
    void deleteKey();
    void userActions();
    void buttonTextsAndOption();
    void value_data();
    void value();
    void setValue_data();
    void setValue();
    void userSelectionReachesEditor();
    void longListUpdatesButtonsOnce();
    void rowsFromEngineCategory();
    void normalisedWidths_data();
    void normalisedWidths();

private:
    std::unique_ptr<TestStore> m_store;
};

void tst_ListParamWgt::initTestCase()
{
    // The path is set before any Row is built, because masks() requires a picture on the
    // predefined buttons other than the option button.
    m_store = std::make_unique<TestStore>();
    m_store->setPixmapPath(QStringLiteral(ZEL_TEST_ICONS_DIR));
}

void tst_ListParamWgt::cleanupTestCase()
{
    m_store.reset();
}

void tst_ListParamWgt::masks_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("menu");

    // 27 is 0x01 + 0x02 + 0x08 + 0x10: four bits for three buttons and the option entry. 0x20 is
    // not among them, so "Option" is in the menu with no button on the tool bar.
    QTest::newRow("object selector: New, Edit, Delete and the option entry")
        << 27 << QStringList{"New", "Edit", "Delete"}
        << QStringList{"New...", "Edit...", "-", "Delete", "-", "Option"};
    // The two orders differ: the information button comes before the option button, while "View
    // Information" comes after "Option" in the menu.
    QTest::newRow("every action")
        << c_allActions
        << QStringList{"New", "Edit", "Copy", "Edit Keyframe", "Set Keyframe", "Move Up", "Move Down", "Delete",
                       "Get Information on the Item", "<option>", "Set all Variables to use Hybrid Values",
                       "Set all Variables to use Conservative Values"}
        << QStringList{"New...", "Edit...", "Copy...", "Edit Keyframe", "Set Keyframe", "Move Up", "Move Down", "-",
                       "Delete", "-", "Option", "View Information", "-", "Use Hybrid Values",
                       "Use Conservative Values"};
    QTest::newRow("only the option button") << 0x20 << QStringList{"<option>"} << QStringList{};
    // 0x1400 is 0x1000 + 0x0400. With the groups before them empty, a separator stands between the
    // two entries but none leads or ends the menu.
    QTest::newRow("Hybrid and Info") << 0x1400 << QStringList{"Get Information on the Item",
                                                              "Set all Variables to use Hybrid Values"}
                                     << QStringList{"View Information", "-", "Use Hybrid Values"};
    // 0x6000 is 0x4000 + 0x2000. The tool bar and the menu must still exist, just empty.
    QTest::newRow("bits above 0x1000 make nothing") << 0x6000 << QStringList{} << QStringList{};
}

void tst_ListParamWgt::masks()
{
    QFETCH(int, mask);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, menu);

    Row f(mask);
    f.w->setListItems({"a", "b"}, {});
    QCOMPARE(f.buttonNames(), buttons);
    QCOMPARE(f.menuTexts(), menu);
    // The test works in both directions: the option button must have no icon and each other button
    // must have one. If the mask leaves out the option button, getOptionButton() matches none of
    // them and each needs an icon.
    for (QToolButton* button : f.buttons()) // icons from the store's pictures, none for the option button
        QCOMPARE(button->icon().isNull(), button == f.w->getOptionButton());

    // Derived from the two expected columns, with duplicates kept as disabled() keeps them. Mask
    // 27 gives five names: Edit, Delete, Edit..., Delete and Option.
    QStringList expectedDisabled;
    for (const QString& name : buttons + menu)
        if (c_selectionDependentNames.contains(name))
            expectedDisabled << name;
    QStringList disabled = f.disabled();
    disabled.sort();
    expectedDisabled.sort();
    QCOMPARE(disabled, expectedDisabled); // nothing selected

    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    f.clickRow(1);
    QCOMPARE(f.w->getSelection(), QStringList{"b"});
    QCOMPARE(f.disabled(), QStringList{}); // a row selected
    // Clearing the selection has to disable the same names again, so the states follow the
    // selection in both directions.
    f.list()->clearSelection();
    disabled = f.disabled();
    disabled.sort();
    QCOMPARE(disabled, expectedDisabled);
}

void tst_ListParamWgt::actions_data()
{
    // A menu entry takes precedence: when both columns are filled, the entry is clicked and the
    // button is merely the one prepared and inspected.
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("menuEntry"); // empty: the button
    QTest::addColumn<QString>("button");    // tool tip
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QStringList>("emitted");

    const int all = c_allActions;
    QTest::newRow("menu: New...") << all << "New..." << "" << false << QStringList{"newActivated()"};
    QTest::newRow("menu: Edit...") << all << "Edit..." << "" << false << QStringList{"editActivated()"};
    QTest::newRow("menu: Copy...") << all << "Copy..." << "" << false << QStringList{"copyActivated()"};
    QTest::newRow("menu: Delete") << all << "Delete" << "" << false << QStringList{"deleteActivated()"};
    QTest::newRow("menu: Option") << all << "Option" << "" << false << QStringList{"optionActivated()"};
    QTest::newRow("menu: Option without the button") << 27 << "Option" << "" << false
                                                     << QStringList{"optionActivated()"};
    QTest::newRow("menu: Set Keyframe") << all << "Set Keyframe" << "" << false
                                        << QStringList{"saveKeyframeActivated()"};
    QTest::newRow("menu: Move Down") << all << "Move Down" << "" << false << QStringList{"moveDownActivated()"};
    QTest::newRow("menu: Use Conservative Values") << all << "Use Conservative Values" << "" << false
                                                   << QStringList{"conservativeActivated()"};
    QTest::newRow("menu: View Information") << all << "View Information" << "" << false
                                            << QStringList{"infoActivated()"};
    // No entry has this text, so chooseFromPopup() ends with Escape and nothing may be emitted.
    QTest::newRow("menu: nothing chosen") << all << "<escape>" << "" << false << QStringList{};
    // With its button checkable, the entry toggles the button and does not announce the action,
    // hence the empty list.
    QTest::newRow("menu: a checkable button is flipped") << all << "Delete" << "Delete" << true << QStringList{};
    QTest::newRow("button: Edit Keyframe") << all << "" << "Edit Keyframe" << false
                                           << QStringList{"loadKeyframeActivated()"};
    QTest::newRow("button: Move Up") << all << "" << "Move Up" << false << QStringList{"moveUpActivated()"};
    QTest::newRow("button: Hybrid") << all << "" << "Set all Variables to use Hybrid Values" << false
                                    << QStringList{"hybridActivated()"};
    QTest::newRow("button: option") << all << "" << "<option>" << false << QStringList{"optionActivated()"};
}

void tst_ListParamWgt::actions()
{
    QFETCH(int, mask);
    QFETCH(QString, menuEntry);
    QFETCH(QString, button);
    QFETCH(bool, checkable);
    QFETCH(QStringList, emitted);

    Row f(mask);
    // "a" is selected because entries such as Delete and Move Down are disabled without a
    // selection.
    f.w->setListItems({"a", "b"}, {"a"});
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    QToolButton* target = nullptr;
    // buttonNames() is built from buttons() in the same order, so an index into one is valid in
    // the other. The name must be on the tool bar, as a -1 from indexOf() is not caught.
    if (!button.isEmpty())
        target = f.buttons().at(f.buttonNames().indexOf(button));
    if (checkable)
        target->setCheckable(true);
    ActionSpies spies(f.w);

    if (!menuEntry.isEmpty()) {
        f.rightClickRow(0, menuEntry); // over the selected row: a right press selects the row under it
        // The choice is made from a timer, so the popup may still be open when the click returns;
        // the signals are compared after it has closed.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else {
        QTest::mouseClick(target, Qt::LeftButton);
    }
    QCOMPARE(spies.emitted(), emitted);
    if (checkable)
        QVERIFY(target->isChecked());
    QCOMPARE(f.w->getSelection(), QStringList{"a"}); // the menu leaves the selection alone
}

void tst_ListParamWgt::deleteKey_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("announced");
    QTest::newRow("Delete button enabled") << int(ListParamWgt::DeleteButton) << true << true;
    QTest::newRow("Delete button disabled") << int(ListParamWgt::DeleteButton) << false << false;
    // Without a Delete button the key does nothing, even with a row selected.
    QTest::newRow("no Delete button") << int(ListParamWgt::NewButton) << true << false;
}

void tst_ListParamWgt::deleteKey()
{
    QFETCH(int, mask);
    QFETCH(bool, selected);
    QFETCH(bool, announced);

    Row f(mask);
    f.w->setListItems({"a", "b"}, selected ? QStringList{"b"} : QStringList{});
    // Key input and focus need an active window; an exposed one is not enough.
    QVERIFY(zel::test::waitForWindowActive(&f.window));
    f.list()->setFocus();
    QSignalSpy deleted(f.w, &ListParamWgt::deleteActivated);
    QTest::keyClick(f.list(), Qt::Key_Delete);
    QCOMPARE(deleted.count(), announced ? 1 : 0);
    QCOMPARE(f.list()->topLevelItemCount(), 2); // the owner deletes, not the row
}

// A receiver of user actions, connected by slot signature.
class Receiver : public QWidget
{
    Q_OBJECT
public slots:
    // SLOT(run()) finds this by name at run time, so a rename would still compile and break the
    // connection.
    void run() { ++runs; }

public:
    int runs = 0;
};

// User buttons and user menu items are numbered separately: buttons from 0, items from 12, after
// the predefined slots. A user button with a menu entry does not use up an item number, so
// "Rename" still gets 12.
void tst_ListParamWgt::userActions()
{
    Row f(ListParamWgt::NewButton);
    f.w->setListItems({"a"}, {});
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    Receiver receiver;
    QCOMPARE(f.w->addUserButton("Export", "Export the row", &receiver, SLOT(run()), QIcon(), true), 0);
    // Null tool tip, receiver and slot are accepted. Added with false as the last argument, the
    // button gets no menu entry, so "Silent" is missing from the texts below.
    QCOMPARE(f.w->addUserButton("Silent", nullptr, nullptr, nullptr, QIcon(), false), 1);
    QCOMPARE(f.w->addUserMenuItem(QStringLiteral("Rename")), 12);
    QCOMPARE(f.w->addUserMenuItem(QStringLiteral("Hide")), 13);
    QCOMPARE(f.menuTexts(), (QStringList{"New...", "Export", "Rename", "Hide"}));
    // The button's text serves as its object name, which is how it is found.
    auto* exportButton = f.w->findChild<QToolButton*>(QStringLiteral("Export"));
    QVERIFY(exportButton);
    QCOMPARE(exportButton->toolTip(), QStringLiteral("Export the row"));

    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(receiver.runs, 1);
    ActionSpies spies(f.w);
    f.rightClickRow(0, QStringLiteral("Export"));
    // The second run comes from the menu entry, which reaches the same slot as the button.
    QTRY_COMPARE(receiver.runs, 2);
    QCOMPARE(spies.emitted(), QStringList{}); // only through its own connection
    f.rightClickRow(0, QStringLiteral("Hide"));
    // 13 is the number addUserMenuItem() returned for "Hide", so an owner can tell its items apart
    // by it.
    QTRY_COMPARE(spies.emitted(), QStringList{"userItemActivated(int):13"});

    // One call disables both the button and its menu entry.
    f.w->setUserButtonEnabled(0, false);
    QVERIFY(!exportButton->isEnabled());
    QVERIFY(!f.entry(QStringLiteral("Export"))->isEnabled());
    // Two user buttons exist, 0 and 1, so 2 is the first number past the end.
    f.w->setUserButtonEnabled(2, false); // out of range: ignored
    f.w->setUserButtonEnabled(-1, false);
    // 11 lies just below the first user item and 14 just past the last, 13.
    f.w->setUserMenuItemEnabled(11, false); // a predefined slot: ignored
    f.w->setUserMenuItemEnabled(14, false);
    f.w->setUserMenuItemEnabled(12, false);
    // "Export the row" is the button's tool tip and "Export" its entry. None of the ignored calls
    // may have added a name.
    QCOMPARE(f.disabled(), (QStringList{"Export the row", "Export", "Rename"}));
}

void tst_ListParamWgt::buttonTextsAndOption()
{
    Row f(ListParamWgt::EditButton | ListParamWgt::OptionMenuItem | ListParamWgt::OptionButton);
    // One text serves as the button's tool tip and as the entry's whole text, so "Edit..." becomes
    // "Rename" without dots.
    f.w->setButtonText(ListParamWgt::EditButton, QStringLiteral("Rename"));
    f.w->setButtonText(ListParamWgt::CopyButton, QStringLiteral("absent: ignored"));
    QCOMPARE(f.w->getEditButton()->toolTip(), QStringLiteral("Rename"));
    QVERIFY(f.entry(QStringLiteral("Rename")));
    // The text is set through the entry's flag, yet the option button takes it as well.
    f.w->setButtonText(ListParamWgt::OptionMenuItem, QStringLiteral("Commands"));
    QCOMPARE(f.w->getOptionButton()->toolTip(), QStringLiteral("Commands"));
    QCOMPARE(f.menuTexts(), (QStringList{"Rename", "-", "Commands"}));

    f.w->setOptionButton(QStringLiteral("Edit in Command Editor"), QIcon(QStringLiteral(ZEL_TEST_ICONS_DIR "/up.xpm")));
    QCOMPARE(f.w->getOptionButton()->objectName(), QStringLiteral("Edit in Command Editor"));
    QVERIFY(!f.w->getOptionButton()->icon().isNull());
    QVERIFY(f.entry(QStringLiteral("Edit in Command Editor")));

    // Selecting the row enables the buttons first, so what is disabled afterwards comes from
    // setButtonEnabled() alone.
    f.w->setListItems({"a"}, {"a"});
    f.w->setButtonEnabled(ListParamWgt::OptionButton | ListParamWgt::CopyButton, false);
    // The name appears twice, once for the button and once for its entry. The bit for the absent
    // copy button adds nothing.
    QCOMPARE(f.disabled(), (QStringList{"Edit in Command Editor", "Edit in Command Editor"}));
    f.w->updateButtonStatus(); // the selection decides again
    QCOMPARE(f.disabled(), QStringList{});

    // Only the option button: the setter reaches the button alone, its toggle no entry.
    Row only(ListParamWgt::OptionButton);
    only.w->setOptionButton(QStringLiteral("Commands"), QIcon());
    QCOMPARE(only.w->getOptionButton()->toolTip(), QStringLiteral("Commands"));
    QCOMPARE(only.menuTexts(), QStringList{});
    only.w->getOptionButton()->setCheckable(true);
    only.w->getOptionButton()->toggle(); // its toggle slot finds no entry to check
    QVERIFY(only.w->getOptionButton()->isChecked());
    // The getters return null for buttons the mask left out, so callers have to check.
    QVERIFY(!only.w->getNewButton() && !only.w->getInfoButton());
}

void tst_ListParamWgt::value_data()
{
    QTest::addColumn<bool>("allRows");
    QTest::addColumn<QStringList>("selectedInOrder");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("selection");

    // With nothing selected the value is a single blank, not an empty string.
    QTest::newRow("nothing selected: one blank") << false << QStringList{} << " " << QStringList{};
    // Clicking "c" and then "a" gives the value "a, c", while getSelection() keeps the order of
    // the clicks.
    QTest::newRow("row order, not selection order") << false << QStringList{"c", "a"} << "a, c"
                                                    << QStringList{"c", "a"};
    // With the flag the value lists the rows whatever is selected; getSelection() still reports
    // "b" alone.
    QTest::newRow("every row") << true << QStringList{"b"} << "a, b, c" << QStringList{"b"};
    QTest::newRow("every row, none selected") << true << QStringList{} << "a, b, c" << QStringList{};
}

void tst_ListParamWgt::value()
{
    QFETCH(bool, allRows);
    QFETCH(QStringList, selectedInOrder);
    QFETCH(QString, value);
    QFETCH(QStringList, selection);

    Row f(0, allRows);
    // In this mode a plain click toggles a row, so a second click adds to the selection instead of
    // replacing it.
    f.list()->setSelectionMode(QAbstractItemView::MultiSelection);
    f.w->setListItems({"a", "b", "c"}, {});
    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    for (const QString& text : selectedInOrder)
        f.clickRow(QStringList{"a", "b", "c"}.indexOf(text));
    QCOMPARE(f.w->getValue(), value);
    QCOMPARE(f.w->getSelection(), selection);
    QCOMPARE(f.w->hasSelection(), !selection.isEmpty());
    std::vector<QString> all;
    // Returns each row with or without the flag, unlike getValue().
    f.w->getAllValues(all);
    QCOMPARE(all, (std::vector<QString>{"a", "b", "c"}));
}

void tst_ListParamWgt::setValue_data()
{
    QTest::addColumn<bool>("allRows");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QString>("state");

    // The rows before: a, b, c with b selected.
    QTest::newRow("selects the named rows") << false << "a,c" << QStringList{"a", "b", "c"}
                                            << QStringList{"a", "c"} << "Object List = a, c\n";
    QTest::newRow("a value read back selects the same rows") << false << "c, a" << QStringList{"a", "b", "c"}
                                                             << QStringList{"a", "c"} << "Object List = a, c\n";
    // "d" is appended after the existing rows although it comes first in the value.
    QTest::newRow("adds the rows missing") << false << "d,a" << QStringList{"a", "b", "c", "d"}
                                           << QStringList{"a", "d"} << "Object List = a, d\n";
    // The state ends in two blanks: one belongs to " = ", the other is the value itself.
    QTest::newRow("one blank selects nothing") << false << " " << QStringList{"a", "b", "c"} << QStringList{}
                                               << "Object List =  \n";
    // With the flag the rows are replaced, not selected: "c" disappears, and the earlier selection
    // of "b" is lost although "b" is still a row.
    QTest::newRow("every row: the value is the rows") << true << "a,b" << QStringList{"a", "b"} << QStringList{}
                                                      << "Object List = a, b\n";
}

void tst_ListParamWgt::setValue()
{
    QFETCH(bool, allRows);
    QFETCH(QString, value);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, selection);
    QFETCH(QString, state);

    Row f(ListParamWgt::DeleteButton, allRows);
    f.list()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    f.w->setListItems({"a", "b", "c"}, {"b"});
    // Made after setListItems(), so the count below belongs to setValue() alone. qOverload picks
    // one of several valueChanged signals.
    QSignalSpy changed(f.w, qOverload<const QString&>(&ParamWgt::valueChanged));

    f.w->setValue(value);
    std::vector<QString> all;
    f.w->getAllValues(all);
    QCOMPARE(QStringList(all.begin(), all.end()), rows);
    // Sorted because getSelection() follows the order of selection, which the expected column does
    // not describe.
    QStringList chosen = f.w->getSelection();
    chosen.sort();
    QCOMPARE(chosen, selection);
    QCOMPARE(f.w->getState(), state);
    // Deselecting "b" and selecting or adding several rows is still announced once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.w->getDeleteButton()->isEnabled(), !selection.isEmpty());

    // What the row reports, set again, changes nothing.
    const QString reported = f.w->getValue();
    // Reading must drop the blank after each comma; otherwise "a, c" would look for a row called "
    // c" and add it.
    f.w->setValue(reported);
    QCOMPARE(f.w->getValue(), reported);
}

void tst_ListParamWgt::userSelectionReachesEditor()
{
    Row f(0);
    f.w->setListItems({"a", "b"}, {"a"});
    // Connected after the first fill, so the counts begin with the second setListItems().
    QSignalSpy states(f.w, &ParamWgt::stateChanged);
    QSignalSpy values(f.w, qOverload<const QString&>(&ParamWgt::valueChanged));
    f.w->setListItems({"a", "b", "c"}, {"a"}); // set by program: no state line
    QCOMPARE(states.count(), 0);

    QVERIFY(zel::test::waitForWindowExposed(&f.window));
    f.clickRow(2);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.last().at(0).toString(), QStringLiteral("Object List = c\n"));
    // Only the last value is checked, since the number of value signals is left open here.
    QCOMPARE(values.last().at(0).toString(), QStringLiteral("c"));
}

void tst_ListParamWgt::longListUpdatesButtonsOnce()
{
    Row f(ListParamWgt::EditButton);
    f.list()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    f.w->setColumns({"Name", "Type"});
    f.w->setListItems({"x"}, {"x"});
    QStringList rows;
    QStringList selected;
    for (int i = 0; i < 2000; ++i) {
        rows << QStringLiteral("row %1").arg(i);
        // Picks rows 1, 4, 7 up to 1999, which is 667 of the 2000.
        if (i % 3 == 1)
            selected << rows.last();
    }
    // A name without a row must be skipped, which is why the sizes below are compared with one
    // less than the list.
    selected << QStringLiteral("no such row");
    QSignalSpy selectionChanges(f.list(), &QTreeWidget::itemSelectionChanged);

    f.w->setListItems(rows, selected);
    // Selecting the rows one by one with a signal for each would give hundreds of emissions, each
    // updating the buttons.
    QVERIFY(selectionChanges.count() <= 2); // the old selection cleared, the new one made
    QCOMPARE(f.w->getSelection().size(), selected.size() - 1);
    // Two columns give two indexes per row, 2 * 667 = 1334.
    QCOMPARE(f.list()->selectionModel()->selectedIndexes().size(), 2 * (selected.size() - 1)); // whole rows
    QVERIFY(f.w->getEditButton()->isEnabled());
    QCOMPARE(f.list()->currentItem(), nullptr);
}

void tst_ListParamWgt::rowsFromEngineCategory()
{
    // The engine must be running before the fixture takes its port. Locals are destroyed in
    // reverse order, so the row and the fixture go before the engine.
    TracedEngine engine(s_model, QByteArray());
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture fixture(engine.process.port());

    Row f(ListParamWgt::EditButton);
    f.list()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // This overload takes the category first and the rows to select second.
    f.w->setValue(QStringLiteral("selectable"), QStringLiteral("outlet, wall"));
    std::vector<QString> rows;
    f.w->getAllValues(rows);
    // By type, then by name; two objects of one name give two rows.
    QCOMPARE(rows, (std::vector<QString>{"inlet", "outlet", "inlet", "wall"}));
    QCOMPARE(f.w->getValue(), QStringLiteral("outlet, wall"));
    QVERIFY(f.w->getEditButton()->isEnabled());

    // An unknown category empties the list instead of keeping the former rows.
    f.w->setValue(QStringLiteral("no such category"), QString());
    QCOMPARE(f.list()->topLevelItemCount(), 0);
    QCOMPARE(f.w->getValue(), QStringLiteral(" "));
}

void tst_ListParamWgt::normalisedWidths_data()
{
    QTest::addColumn<bool>("givenWhileShown");
    QTest::addColumn<QList<float>>("fractions");
    // The numbers fit the list's inner width, rounded down. With a frame of one pixel on each
    // side, 199 * 0.5 = 99.5 gives 99, and after the resize 299 * 0.25 = 74.75 gives 74.
    QTest::addColumn<QList<int>>("widths");        // at 201 pixels
    QTest::addColumn<QList<int>>("widthsAfterResize"); // at 301 pixels

    QTest::newRow("shown: applied once") << true << QList<float>{0.5f, 0.5f} << QList<int>{99, 99}
                                         << QList<int>{99, 99};
    // Two columns use the first two fractions as given; the third is dropped without rescaling the
    // others.
    QTest::newRow("shown: extra fractions ignored") << true << QList<float>{0.25f, 0.5f, 0.25f}
                                                    << QList<int>{49, 99} << QList<int>{49, 99};
    QTest::newRow("hidden: kept and applied at every resize") << false << QList<float>{0.5f, 0.25f}
                                                              << QList<int>{99, 49} << QList<int>{149, 74};
}

void tst_ListParamWgt::normalisedWidths()
{
    QFETCH(bool, givenWhileShown);
    QFETCH(QList<float>, fractions);
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, widthsAfterResize);

    QWidget window;
    // Built by hand because Row shows its window at once, and one case needs it hidden.
    auto* row = new ListParamWgt(&window, "Table");
    (new QHBoxLayout(&window))->addWidget(row);
    row->setColumns({"Name", "Type"});
    row->getListView()->setFixedWidth(201);
    // A stretched last column would fill the remaining width and hide the one set for it.
    row->getListView()->header()->setStretchLastSection(false);
    auto columnWidths = [row] {
        return QList<int>{row->getListView()->columnWidth(0), row->getListView()->columnWidth(1)};
    };
    if (givenWhileShown) {
        window.show();
        QVERIFY(zel::test::waitForWindowExposed(&window));
        row->setColumnWidthsNormalized(fractions);
    } else {
        const QList<int> before = columnWidths();
        row->setColumnWidthsNormalized(fractions);
        QCOMPARE(columnWidths(), before); // only kept while hidden
        window.show();
        QVERIFY(zel::test::waitForWindowExposed(&window));
    }
    // Retried because the widths may arrive with resize events still on their way.
    QTRY_COMPARE(columnWidths(), widths);

    row->getListView()->setFixedWidth(301);
    // Waits for the new size first; otherwise the case whose widths stay the same could pass
    // before any resize.
    QTRY_COMPARE(row->getListView()->width(), 301);
    QTRY_COMPARE(columnWidths(), widthsAfterResize);

    row->setColumnWidths({40, 50, 60}); // more widths than columns
    QCOMPARE(columnWidths(), (QList<int>{40, 50}));
    row->setListItems({"a name longer than forty pixels"}, {});
    row->resizeColumnsToFit();
    ListWidget* view = row->getListView();
    const int textWidth = view->fontMetrics().horizontalAdvance(QStringLiteral("a name longer than forty pixels"));
    // Column 0 was 40 pixels wide, so it has to grow. Margins may add to the text, hence no exact
    // width.
    QVERIFY(view->columnWidth(0) >= textWidth);
}

ZEL_TEST_MAIN(tst_ListParamWgt)
#include "tst_ListParamWgt.moc"
