/*
 * Drives a KSLObjectSelector through real mouse, keyboard and menu events against an engine
 * process and checks both its rows and what it sends back. One engine, loaded with c_model, serves
 * the whole run, while the tests build their own selector windows on top of it. A test notes the
 * request count, acts on a row, then compares the commands that reached the engine since that
 * count. Engine updates travel the other way, through the window's connection to notify(), and the
 * list refills from them. Tests that change what rows show put it back, since later ones expect
 * the same rows.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"
#include "PopupChooser.h"

#include <zel/ComboParamWgt.h>
#include <zel/KSLObjectSelector.h>
#include <zel/ListParamWgt.h>
#include <zel/ListWidget.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Objects of listed and unlisted types, one of them nested, and categories
// that let a legend (nested) and contours be deleted.
const QByteArray c_model = "[CATEGORIES]\n"
                           "selectable;CONTOUR,BOUNDARY,LEGEND,CHART,DOMAIN,MESH\n"
                           "deletable;CONTOUR,LEGEND\n"
                           "[KSL]\n"
                           "CONTOUR:C1\n"
                           "  Visibility = 1\n"
                           "  LEGEND:L1\n"
                           "    Visibility = 0\n"
                           "  END\n"
                           "END\n"
                           "CONTOUR:inlet map\n"
                           "  Visibility = 0\n"
                           "END\n"
                           "CONTOUR:Inlet Map\n"
                           "  Visibility = true\n"
                           "END\n"
                           "BOUNDARY:Inlet\n"
                           "  Visibility = 1\n"
                           "END\n"
                           "CHART:Chart 1\n"
                           "  Visibility = 1\n"
                           "END\n"
                           "DOMAIN:Fluid\n"
                           "END\n"
                           "MESH:Grid\n"
                           "END\n";

// A selector in a shown window; the engine's updates reach it through notify(), as the applications send them.
struct SelectorWindow
{
    // The engine must outlive this object. The selector is not filled here: a test calls
    // updateKSL() for that, so it can also look at the list while it is still empty.
    explicit SelectorWindow(RemoteEngineInterface* engine)
    {
        // The window is the context object, so the connection ends with it and a finished test
        // leaves no extra notify() behind on the shared engine. While two of these windows are
        // alive, one engine update emits notify() twice.
        QObject::connect(engine, &RemoteEngineInterface::updateObjectLists, &window,
                         [engine] { emit engine->notify(); });
        selector = new KSLObjectSelector(&window, "Objects");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(selector);
        window.resize(500, 600);
        // The helpers below need a laid-out window: row rectangles and header sections supply the
        // click positions, and the typed keys need a window that can hold the focus.
        window.show();
        window.activateWindow();
    }

    // Children are found by object name and used without a null check, so renaming "Object List"
    // or "Filter" in the widgets stops the tests here.
    ListParamWgt* list() const { return selector->findChild<ListParamWgt*>(QStringLiteral("Object List")); }
    ListWidget* view() const { return list()->getListView(); }
    QComboBox* combo() const { return selector->findChild<ComboParamWgt*>(QStringLiteral("Filter"))->findChild<QComboBox*>(); }

    // "name|type|box" per row in shown order, box "on", "off" or "-".
    QStringList rows() const
    {
        QStringList shown;
        for (int i = 0; i < view()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = view()->topLevelItem(i);
            // An item whose check state was never set returns an invalid variant, which tells a
            // row with no box from a row whose box is off. checkState(0) would give Unchecked for
            // both.
            const QVariant box = item->data(0, Qt::CheckStateRole);
            shown << QStringLiteral("%1|%2|%3")
                         .arg(item->text(1), item->text(2),
                              !box.isValid() ? QStringLiteral("-")
                                             : box.toInt() == Qt::Checked ? QStringLiteral("on") : QStringLiteral("off"));
        }
        return shown;
    }
    // The occurrence counts from 0 among rows of the same name. For "C1" with occurrence 1, the
    // first match compares 1 with 0 and lowers it to 0, and the second match is returned; rows of
    // other names leave the counter alone. Gives nullptr when there is no such row. The pointer
    // holds until the list replaces its rows, so look the row up again after an update.
    QTreeWidgetItem* row(const QString& name, int occurrence = 0) const
    {
        for (int i = 0; i < view()->topLevelItemCount(); ++i) {
            if (view()->topLevelItem(i)->text(1) == name && occurrence-- == 0)
                return view()->topLevelItem(i);
        }
        return nullptr;
    }
    // In viewport coordinates: x comes from the header section and y from the row. A section at 40
    // that is 100 wide gives x = 90. The row has to be scrolled into view first, or the point
    // falls outside the viewport.
    QPoint cellCentre(QTreeWidgetItem* item, int column) const
    {
        const QRect rect = view()->visualItemRect(item);
        const int x = view()->header()->sectionViewportPosition(column) + view()->header()->sectionSize(column) / 2;
        return QPoint(x, rect.center().y());
    }
    void click(QTreeWidgetItem* item, int column) const
    {
        view()->scrollToItem(item);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(item, column));
    }
    // Asks the style where it draws the check box instead of assuming an offset, so the click
    // lands on it under whichever style the tests run. It works for a row without a box too and
    // then hits the spot where one would be.
    void clickBox(QTreeWidgetItem* item) const
    {
        view()->scrollToItem(item);
        QStyleOptionViewItem option;
        option.initFrom(view());
        option.rect = view()->visualItemRect(item);
        option.rect.setLeft(view()->header()->sectionViewportPosition(0));
        // Has to follow setLeft(), which moves the left edge and keeps the right one, and so
        // changes the width.
        option.rect.setWidth(view()->header()->sectionSize(0));
        // Without this feature the style reserves no room for a box and there is no rectangle to
        // aim at.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }
    QString selectedName() const
    {
        QTreeWidgetItem* item = view()->selectedItem();
        return item ? item->text(1) : QString();
    }
    bool deleteEnabled() const { return list()->getDeleteButton()->isEnabled(); }

    // Held by value, and parent of the selector, so the plain pointer below needs no delete.
    QWidget window;
    KSLObjectSelector* selector;
};

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot ending in _data supplies the
// rows for the slot it is named after. The engine's state carries over from one slot to the next,
// so a new test that adds, deletes or hides an object has to undo it before it ends.
class tst_KSLObjectSelector : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots, and a failure here keeps them from running. The process
    // has to be up first because the fixture connects to its port. The last check shows that the
    // model has been loaded before a test relies on it.
    void initTestCase()
    {
        m_engine = std::make_unique<TracedEngine>(c_model, QByteArray());
        QVERIFY2(m_engine->started, qPrintable(m_engine->process.errorText()));
        m_fixture = std::make_unique<EngineInterfaceFixture>(m_engine->process.port());
        QVERIFY(m_fixture->engine->doesObjectExist(QStringLiteral("/CONTOUR:C1")));
    }

    void listsEveryComponentSortedWithVisibilityBoxes()
    {
        SelectorWindow w(api());
        QCOMPARE(w.view()->topLevelItemCount(), 0); // nothing before the first refresh
        // Eight rows come from eight objects: Grid is left out and C1 counts twice. The order is
        // case-sensitive, which puts "inlet map" after "L1". Visibility values 1 and true both
        // give a box that is on.
        w.selector->updateKSL();
        // C1 twice: it is a component of its own path and of its legend's.
        QCOMPARE(w.rows(), QStringList({"C1|Contour|on", "C1|Contour|on", "Chart 1|Chart|-", "Fluid|Domain|-",
                                        "Inlet|Boundary|on", "Inlet Map|Contour|on", "L1|Legend|off",
                                        "inlet map|Contour|off"}));
        QCOMPARE(w.selector->getObjectType(QStringLiteral("L1")), QStringLiteral("Legend"));
        QCOMPARE(w.selector->getObjectType(QStringLiteral("Grid")), QString()); // not a listed type
        QCOMPARE(w.selector->getPath(), QStringLiteral("/Objects"));
        QCOMPARE(w.combo()->count(), 27); // "All" and the listed types of the fixed table
        QCOMPARE(w.combo()->itemText(0), QStringLiteral("All"));
        QVERIFY(w.combo()->findText(QStringLiteral("Res Particle Track")) < 0);
    }

    void toggleWritesVisibilityOfTheRowsOwnObject()
    {
        SelectorWindow w(api());
        w.selector->updateKSL();
        const int from = requestCount();

        w.click(w.row(QStringLiteral("Inlet Map")), 1); // a click beside the box sends nothing
        w.clickBox(w.row(QStringLiteral("C1")));
        QVERIFY(zel::test::waitFor([&] { return commandsSince(from).size() == 1; }));
        QCOMPARE(commandsSince(from), QStringList({"CONTOUR:C1\nVisibility = 0\nEND\n"}));

        // A second count is taken so that the command for C1 is not compared again. L1 starts off,
        // so its click writes 1, wrapped in the block of its parent contour.
        const int nested = requestCount();
        w.clickBox(w.row(QStringLiteral("L1")));
        QCOMPARE(commandsSince(nested), QStringList({"CONTOUR:C1\n  LEGEND:L1\n    Visibility = 1\n  END\nEND\n"}));
        // The engine's update reaches the list: the nested legend's own box follows.
        QTRY_COMPARE(w.row(QStringLiteral("L1")) ? w.row(QStringLiteral("L1"))->checkState(0) : Qt::PartiallyChecked,
                     Qt::Checked);
        QTRY_COMPARE(w.row(QStringLiteral("C1"))->checkState(0), Qt::Unchecked);
        // Had the write used the bare name instead of the full path, the engine would now hold a
        // second legend at the top level.
        QVERIFY(!api()->doesObjectExist(QStringLiteral("/LEGEND:L1")));

        QVERIFY(sendAndWait("CONTOUR:C1\nVisibility = 1\nEND\nCONTOUR:C1\n  LEGEND:L1\n    Visibility = 0\n  END\nEND\n"));
    }

    // A Chart keeps a Visibility value in the engine, yet its rows carry no
    // box: a click in their first column must not reach the engine.
    void rowsWithoutABoxSendNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("chart") << "Chart 1";
        QTest::newRow("domain") << "Fluid";
    }

    void rowsWithoutABoxSendNothing()
    {
        QFETCH(QString, name);
        SelectorWindow w(api());
        w.selector->updateKSL();
        QTreeWidgetItem* row = w.row(name);
        QVERIFY(row);
        QVERIFY(!(row->flags() & Qt::ItemIsUserCheckable));
        const int from = requestCount();

        w.clickBox(row); // where a box would be
        w.click(row, 0);
        // Looked up again rather than through the pointer taken before the clicks.
        QVERIFY(!w.row(name)->data(0, Qt::CheckStateRole).isValid());
        // A box click afterwards marks the end of what the clicks sent.
        w.clickBox(w.row(QStringLiteral("Inlet")));
        QVERIFY(zel::test::waitFor([&] { return !commandsSince(from).isEmpty(); }));
        // The exact comparison is the proof: had a click on the boxless row sent something, its
        // command would stand in this list before the one for Inlet.
        QCOMPARE(commandsSince(from), QStringList({"BOUNDARY:Inlet\nVisibility = 0\nEND\n"}));

        QVERIFY(sendAndWait("BOUNDARY:Inlet\nVisibility = 1\nEND\n"));
    }

    void typedAndChosenFilters()
    {
        SelectorWindow w(api());
        w.selector->updateKSL();
        QLineEdit* edit = w.combo()->lineEdit();
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("In"));
        QCOMPARE(w.rows(), QStringList({"Inlet|Boundary|on", "Inlet Map|Contour|on"})); // anywhere, case-sensitive

        // Selecting the old text makes the next keys replace the pattern instead of adding to it.
        edit->selectAll();
        // The star stands for a run of characters, and the pattern may match inside a name:
        // "Inlet" holds l-e-t. "Fluid" has an l but no t after it, and "L1" fails on case.
        QTest::keyClicks(edit, QStringLiteral("l*t"));
        QCOMPARE(w.rows(), QStringList({"Inlet|Boundary|on", "Inlet Map|Contour|on", "inlet map|Contour|off"}));

        // Choosing a type restores the name pattern.
        while (w.combo()->currentText() != QLatin1String("Contour"))
            QTest::keyClick(w.combo(), Qt::Key_Down);
        // C1 does not match "l*t", so its return shows that the typed pattern is gone and the type
        // alone filters.
        QTRY_COMPARE(w.rows(), QStringList({"C1|Contour|on", "C1|Contour|on", "Inlet Map|Contour|on",
                                        "inlet map|Contour|off"}));
    }

    void setSelectedClearsAFilterThatHidesTheObject()
    {
        SelectorWindow w(api());
        w.selector->updateKSL();
        while (w.combo()->currentText() != QLatin1String("Contour"))
            QTest::keyClick(w.combo(), Qt::Key_Down);
        // Waits until the filter really hides Inlet; otherwise the selection below could succeed
        // without the filter being cleared.
        QTRY_VERIFY(!w.row(QStringLiteral("Inlet")));

        w.selector->setSelected({QStringLiteral("Inlet"), QStringLiteral("Boundary")});
        QTRY_COMPARE(w.combo()->currentText(), QStringLiteral("All"));
        QCOMPARE(w.selectedName(), QStringLiteral("Inlet"));
        QVERIFY(w.selector->hasSelection());

        // A nested object is selected as itself, and named by its own path.
        QSignalSpy edited(w.selector, &KSLObjectSelector::objectSelected);
        w.selector->setSelected({QStringLiteral("L1"), QStringLiteral("Legend")});
        QCOMPARE(w.selectedName(), QStringLiteral("L1"));
        w.selector->editSelection();
        // The spy was in place before setSelected(), so a count of 1 also shows that selecting
        // from code does not ask for an edit by itself.
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("/CONTOUR:C1/LEGEND:L1"));

        // The remembered row survives refreshes.
        w.selector->updateKSL();
        QCOMPARE(w.selectedName(), QStringLiteral("L1"));
    }

    void deleteFollowsTheDeletableCategoryAfterClicks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        // The expected values follow the "deletable" line of c_model, which names CONTOUR and
        // LEGEND. The nested legend checks that its own type decides, not its place in the tree.
        QTest::newRow("contour") << "Inlet Map" << true;
        QTest::newRow("boundary") << "Inlet" << false;
        QTest::newRow("nested legend") << "L1" << true;
        QTest::newRow("chart") << "Chart 1" << false;
    }

    void deleteFollowsTheDeletableCategoryAfterClicks()
    {
        QFETCH(QString, name);
        SelectorWindow w(api());
        w.selector->updateKSL();
        QVERIFY(!w.deleteEnabled()); // no row yet
        // From a row of the other kind, so the click changes the answer.
        w.click(w.row(name == QLatin1String("Inlet") || name == QLatin1String("Chart 1") ? QStringLiteral("inlet map")
                                                                                           : QStringLiteral("Fluid")),
                1);
        // For Inlet the button was enabled by "inlet map" and has to turn off; for L1 it was
        // disabled by Fluid and has to turn on. A button that never changed would fail one of the
        // two.
        w.click(w.row(name), 1);
        QCOMPARE(w.selectedName(), name);
        QTEST(w.deleteEnabled(), "enabled");
        // Selected with the keyboard the rule holds as well.
        QTest::keyClick(w.view(), Qt::Key_Up);
        // Up and then Down comes back to the same row because none of the four tested names is the
        // first in the list.
        QTest::keyClick(w.view(), Qt::Key_Down);
        QCOMPARE(w.selectedName(), name);
        QTEST(w.deleteEnabled(), "enabled");
    }

    void requestsLeaveAsSignalsWithPaths()
    {
        SelectorWindow w(api());
        w.selector->updateKSL();
        QSignalSpy edited(w.selector, &KSLObjectSelector::objectSelected);
        QSignalSpy asKsl(w.selector, &KSLObjectSelector::objectSelectedForKSL);
        QSignalSpy deleted(w.selector, &KSLObjectSelector::objectDeleted);
        QSignalSpy created(w.selector, &KSLObjectSelector::newObjectRequested);

        w.list()->getEditButton()->click(); // nothing selected: nothing asked
        QCOMPARE(edited.count(), 0);

        w.click(w.row(QStringLiteral("Inlet Map")), 1);
        w.list()->getEditButton()->click();
        w.list()->getDeleteButton()->click();
        QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, Qt::NoModifier, w.cellCentre(w.row("L1"), 1));
        QTest::mouseDClick(w.view()->viewport(), Qt::LeftButton, Qt::NoModifier, w.cellCentre(w.row("L1"), 1));
        // One from the Edit button on Inlet Map and one from the double click on L1; the single
        // click before it adds none.
        QCOMPARE(edited.count(), 2);
        QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("/CONTOUR:Inlet Map"));
        QCOMPARE(edited.at(1).at(0).toString(), QStringLiteral("/CONTOUR:C1/LEGEND:L1"));
        // Delete is a request as well: Inlet Map stays in the engine, and the last test still
        // counts its row.
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toString(), QStringLiteral("/CONTOUR:Inlet Map"));

        // The choice is set up before the event is sent, since the menu opens and closes inside
        // sendEvent() and the count is checked right after it.
        PopupChooser::choose({QStringLiteral("Edit in Command Editor")});
        const QPoint at = w.cellCentre(w.row("L1"), 1);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w.view()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w.view()->viewport(), &menu);
        QCOMPARE(asKsl.count(), 1);
        QCOMPARE(asKsl.at(0).at(0).toString(), QStringLiteral("/CONTOUR:C1/LEGEND:L1"));

        // New: the name dialog, then only a request.
        QString proposed;
        // Has to exist before the click on New, which does not return until the modal dialog
        // closes. The proposed name is read inside the callback, while the dialog is still there.
        ModalAnswerer answer(QStringLiteral("Objects"), [&](QWidget* dialog) {
            proposed = dialog->findChild<QLineEdit*>(QStringLiteral("name edit"))->text();
            ModalAnswerer::clickButton(QStringLiteral("ok button"))(dialog);
        });
        w.list()->getNewButton()->click();
        QVERIFY(answer.answered());
        QCOMPARE(answer.windowTitle(), QStringLiteral("New Object"));
        QCOMPARE(proposed, QStringLiteral("Chart 2")); // the first default type; "Chart 1" exists
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.at(0).at(0).toString(), QStringLiteral("/CHART:Chart 2"));
        QVERIFY(!api()->doesObjectExist(QStringLiteral("/CHART:Chart 2")));

        ModalAnswerer cancel(QStringLiteral("Objects"), ModalAnswerer::clickButton(QStringLiteral("cancel button")));
        w.list()->getNewButton()->click();
        QVERIFY(cancel.answered());
        QCOMPARE(created.count(), 1);
    }

    // After each kind of engine update the list shows what a list filled
    // afresh shows, its remembered object selected again; an update that
    // changes nothing it shows keeps its rows.
    void rowsFollowEachKindOfChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("undo");
        // Says whether the row items themselves survive the change, not just whether their text
        // stays equal.
        QTest::addColumn<bool>("rowsKept");
        QTest::newRow("a parameter no row shows") << "DOMAIN:Fluid\n  Length = 3\nEND\n"
                                                  << "DOMAIN:Fluid\n  Length = 4\nEND\n" << true;
        QTest::newRow("an object added") << "CONTOUR:Added\n  Visibility = 1\nEND\n"
                                         << "> delete /CONTOUR:Added\n" << false;
        QTest::newRow("an object no row lists deleted") << "> delete /MESH:Grid\n" << "MESH:Grid\nEND\n" << true;
        QTest::newRow("an object deleted") << "> delete /CHART:Chart 1\n"
                                           << "CHART:Chart 1\n  Visibility = 1\nEND\n" << false;
        QTest::newRow("a box turned on") << "CONTOUR:inlet map\n  Visibility = 1\nEND\n"
                                         << "CONTOUR:inlet map\n  Visibility = 0\nEND\n" << false;
        QTest::newRow("a nested object's box turned on")
            << "CONTOUR:C1\n  LEGEND:L1\n    Visibility = 1\n  END\nEND\n"
            << "CONTOUR:C1\n  LEGEND:L1\n    Visibility = 0\n  END\nEND\n" << false;
    }

    void rowsFollowEachKindOfChange()
    {
        QFETCH(QString, change);
        QFETCH(QString, undo);
        QFETCH(bool, rowsKept);
        SelectorWindow w(api());
        w.selector->updateKSL();
        const QStringList before = w.rows();
        w.selector->setSelected({QStringLiteral("Inlet"), QStringLiteral("Boundary")});
        w.view()->setCurrentItem(w.row(QStringLiteral("Fluid"))); // selected, not remembered
        QCOMPARE(w.selectedName(), QStringLiteral("Fluid"));
        // The mark is stored in the item, so it disappears when the list replaces its rows. That
        // tells rows that were kept from rows that were rebuilt with the same text.
        const int marker = Qt::UserRole + 7;
        {
            const QSignalBlocker quiet(w.view()); // a mark of the test's, no change of the user's
            w.row(QStringLiteral("Fluid"))->setData(0, marker, true);
        }

        QVERIFY(sendAndWait(change));
        // The selection is what to wait for, because in some cases the rows never change. Its
        // return from Fluid to Inlet shows that the update has been handled.
        QTRY_COMPARE(w.selectedName(), QStringLiteral("Inlet"));
        // A second selector filled from the same engine supplies the expected rows, so no list has
        // to be written out for each change.
        SelectorWindow fresh(api());
        fresh.selector->updateKSL();
        QCOMPARE(w.rows(), fresh.rows());
        // Fluid is still listed after each of the changes, so the lookup finds a row in both
        // outcomes.
        QCOMPARE(w.row(QStringLiteral("Fluid"))->data(0, marker).isValid(), rowsKept);

        QVERIFY(sendAndWait(undo));
        QTRY_COMPARE(w.rows(), before);
        QCOMPARE(w.selectedName(), QStringLiteral("Inlet"));
    }

    // A box the user turned whose command the engine refuses goes back to the
    // engine's state with the next update, though the list did not change.
    void aBoxTheUserTurnedFollowsTheEngine()
    {
        SelectorWindow w(api());
        w.selector->updateKSL();
        const QStringList before = w.rows();
        // The pointer named fluid holds the row of Inlet, which has a box; the domain Fluid has
        // none to turn.
        QTreeWidgetItem* fluid = w.row(QStringLiteral("Inlet"));
        // Blocks the list widget, not the tree inside it: the box really turns, but the list's own
        // signals do not get out. The blocker stays in force to the end of the test.
        const QSignalBlocker quiet(w.list()); // the box turns, nothing is sent
        fluid->setCheckState(0, fluid->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        QVERIFY(w.rows() != before);
        // Changes a value that no row shows, so a selector that compared just the engine's old and
        // new lists would see no difference and leave the box turned.
        QVERIFY(sendAndWait("DOMAIN:Fluid\n  Length = 5\nEND\n"));
        QTRY_COMPARE(w.rows(), before);
    }

    void followsEngineUpdatesWhileHidden()
    {
        SelectorWindow w(api());
        w.selector->updateKSL();
        w.window.hide();
        QVERIFY(sendAndWait("CONTOUR:Added\n  Visibility = 1\nEND\n"));
        QTRY_VERIFY(w.row(QStringLiteral("Added")));
        QCOMPARE(w.row(QStringLiteral("Added"))->checkState(0), Qt::Checked);
        QVERIFY(sendAndWait("> delete /CONTOUR:Added\n"));
        QTRY_VERIFY(!w.row(QStringLiteral("Added")));
    }

    // Names the engine brought with a tab or a line separator: each row shows
    // its name on one line with the character made visible, and a click on its
    // box is refused with a box that names the character, the row's box going
    // back and nothing sent.
    void namesTheEngineBroughtShowTheirControlsAndRefuseTheBox()
    {
        const QString tab = QStringLiteral("odd\tTab");
        const QString separator = "odd" + QString(QChar(0x2028)) + "LS";
        QVERIFY(sendAndWait("CONTOUR:" + tab + "\n  Visibility = 1\nEND\nCONTOUR:" + separator
                            + "\n  Visibility = 0\nEND\n"));
        SelectorWindow w(api());
        w.selector->updateKSL();
        // Each tuple holds the raw name, the text its row shows and the start of the reason. The
        // tab turns into a backslash and a t, and U+2028 into a backslash followed by u2028, so
        // rows are looked up by the second string.
        for (const auto& [name, shown, reason] :
             {std::tuple<QString, QString, QString>{tab, "odd\\tTab", "U+0009 (tab)"},
              {separator, "odd\\u2028LS", "U+2028 (line separator)"}}) {
            QTreeWidgetItem* row = w.row(shown);
            QVERIFY2(row, qPrintable(w.rows().join(' ')));
            const Qt::CheckState before = row->checkState(0);
            const int from = requestCount();
            ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
            w.clickBox(row);
            QTRY_VERIFY(box.answered());
            QVERIFY2(box.text().startsWith("The object path \"/CONTOUR:" + shown + "\" holds the control character "
                                           + reason),
                     qPrintable(box.text()));
            QCOMPARE(w.row(shown)->checkState(0), before);
            QCOMPARE(commandsSince(from), QStringList());
        }
        // The raw names go to the engine here, not the escaped ones, and one delete command takes
        // both paths, separated by a comma.
        QVERIFY(sendAndWait("> delete /CONTOUR:" + tab + ", /CONTOUR:" + separator + "\n"));
        QTRY_VERIFY(!w.row(QStringLiteral("odd\\tTab")));
    }

    void updateNowFillsOnceTheEventLoopRuns()
    {
        QWidget window;
        // Built without SelectorWindow, so nothing calls updateKSL() and nothing passes the
        // engine's updates on: the rows can come only from the selector itself.
        auto* selector = new KSLObjectSelector(&window, "Objects", QString(), true, true);
        auto* view = selector->findChild<ListParamWgt*>(QStringLiteral("Object List"))->getListView();
        QCOMPARE(view->topLevelItemCount(), 0);
        // The retry runs the event loop, which the fill waits for. The 8 rows are those of the
        // first test, so this also depends on the tests before it having undone their changes.
        QTRY_COMPARE(view->topLevelItemCount(), 8);
    }

private:
    RemoteEngineInterface* api() const { return m_fixture->engine; }
    // One past the requests before the sentinel, so that the sentinel itself is skipped. With 12
    // requests before it, the sentinel has index 12 and commandsSince() starts at 13.
    int requestCount() { return requestsBeforeSentinel(*m_engine, api(), 0).size() + 1; }
    QStringList commandsSince(int from)
    {
        return commandsBeforeSentinel(*m_engine, api(), from);
    }
    // True when the engine signals an update within 5000 ms, false on timeout. It does not say
    // that the selector has already refilled, which is why callers go on with QTRY checks. The
    // update has to arrive while wait() runs the event loop.
    bool sendAndWait(const QString& text)
    {
        QSignalSpy updated(api(), &RemoteEngineInterface::updateObjectLists);
        api()->sendKSL(text);
        return updated.wait(5000);
    }

    // Declared before the fixture and so destroyed after it: the interface goes away while the
    // process it is connected to still exists.
    std::unique_ptr<TracedEngine> m_engine;
    std::unique_ptr<EngineInterfaceFixture> m_fixture;
};

ZEL_TEST_MAIN(tst_KSLObjectSelector)
#include "tst_KSLObjectSelector.moc"
