/*
 * Builds the dialog from a comma-separated text or from the caller's item model, then compares its
 * view, its selection and getValue() with what is expected. The view is found by object name, so
 * the same helpers serve both forms. Preselection is checked without showing the dialog, while
 * sorting, expanding and choosing by mouse are checked after show(), once the window is exposed.
 * Each test makes its own dialog and shares no state with the others. A model is declared before
 * the dialog that points to it, and so is destroyed after it.
 */
#include "TestMain.h"

// The locator dialog over a plain list and over a tree: rows sorted and
// expanded at every show, preselection by text and by user value, the hit
// limit, the value read back (trimmed, null only when nothing is chosen).
#include <zel/LocatorSelectionDialog.h>
#include <zel/LocatorSelectionDialogItem.h>

#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include <memory>

class tst_LocatorSelectionDialog : public QObject
{
    Q_OBJECT

private slots:
    void plainListFromEntries();
    // Qt Test runs preselection() once for each row added here. The two are paired by name alone,
    // so they must be renamed together.
    void preselection_data();
    void preselection();
    void choiceReadBack_data();
    void choiceReadBack();
    void treeSortedAndExpandedAtEveryShow();
    void unselectableRowsChildrenSelectable();
};

namespace {

using Item = LocatorSelectionDialogItem;

// The list and the tree carry the same object name, so one lookup finds either. The result is null
// when there is no such child; callers that need the concrete view class cast it with qobject_cast
// and verify the result.
QAbstractItemView* viewOf(LocatorSelectionDialog& dialog)
{
    return dialog.findChild<QAbstractItemView*>(QStringLiteral("Location"));
}

// The texts come in the order of the selection model, not of the rows. A comparison with a list
// therefore checks the order too: "east, south" must give east before south although south stands
// higher in the list.
QStringList selectedTexts(LocatorSelectionDialog& dialog)
{
    QStringList texts;
    for (const QModelIndex& index : viewOf(dialog)->selectionModel()->selectedIndexes())
        texts << index.data().toString();
    return texts;
}

// A tree of locations: "Inlet" (user value /BOUNDARY:inlet), "Outlet", and
// eleven rows "x" under the group "Many"; the groups carry no user value.
std::unique_ptr<QStandardItemModel> locations()
{
    auto model = std::make_unique<QStandardItemModel>();
    // Items are made with plain new because appendRow() hands them to their parent or to the
    // model, which deletes them. The flags of this row make it unselectable and let the dialog
    // expand it at show.
    auto* boundaries = new Item(QStringLiteral("Boundaries"), false, true, false, true, -1);
    auto* inlet = new Item(QStringLiteral("Inlet"), true, false, false, false, -1);
    // Text and user value differ here, so a test can tell which of the two was matched and which
    // was read back.
    inlet->setUserValue(QStringLiteral("/BOUNDARY:inlet"));
    boundaries->appendRow(inlet);
    boundaries->appendRow(new Item(QStringLiteral("Outlet"), true, false, false, false, -1));
    auto* many = new Item(QStringLiteral("Many"), true, false, false, false, -1);
    // One row more than the ten hits the preselection test expects. With ten or fewer the limit
    // would never come into play.
    for (int i = 0; i < 11; ++i)
        many->appendRow(new Item(QStringLiteral("x"), true, false, false, false, -1));
    model->appendRow(boundaries);
    model->appendRow(many);
    return model;
}

} // namespace

void tst_LocatorSelectionDialog::plainListFromEntries()
{
    QWidget parent;
    // The parent is declared first, so the dialog is destroyed before it. The other way round, the
    // parent would try to delete a child that lives on the stack.
    LocatorSelectionDialog dialog(QStringLiteral("north,south,,east"), QString(), &parent, "locations", true, false,
                                  false);
    auto* view = qobject_cast<QListView*>(viewOf(dialog));
    QVERIFY(view);
    // Four parts: north, south, an empty one and east. Dropping the empty part would give three
    // rows and put east at row 2.
    QCOMPARE(view->model()->rowCount(), 4);
    QCOMPARE(view->model()->index(2, 0).data().toString(), QString()); // the empty part is an entry
    QCOMPARE(view->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(dialog.objectName(), QStringLiteral("locations"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.size(), QSize(250, 600));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("ok"))->text(), QStringLiteral("&OK"));
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("ok"))->isDefault());
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("cancel"))->text(), QStringLiteral("&Cancel"));
    // No value was given, so no row is selected, not even the empty entry at row 2. The check is
    // for null because the text of that entry is empty as well.
    QVERIFY(dialog.getValue().isNull());
}

void tst_LocatorSelectionDialog::preselection_data()
{
    QTest::addColumn<bool>("tree");
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("value");

    // The list form is built from "north,,south,east", so these names are rows 2 and 3 and row 1
    // is the empty entry.
    QTest::newRow("list: two names") << false << true << "south,east" << QStringList{"south", "east"}
                                     << "south,east";
    // A single choice naming no entry whole is read as the matching gives it.
    QTest::newRow("list: single selection still gets both") << false << false << "east, south"
                                                            << QStringList{"east", "south"} << "east,south";
    QTest::newRow("list: unknown text dropped") << false << true << "west,north" << QStringList{"north"} << "north";
    // The current value is empty but not null, while the expected one is null: the empty entry in
    // row 1 must not be taken for a match.
    QTest::newRow("list: empty value selects nothing, not the empty entry") << false << true << ""
                                                                            << QStringList{} << QString();
    QTest::newRow("tree: by text, the user value read back") << true << true << "Inlet" << QStringList{"Inlet"}
                                                             << "/BOUNDARY:inlet";
    QTest::newRow("tree: by user value") << true << true << "/BOUNDARY:inlet" << QStringList{"Inlet"}
                                         << "/BOUNDARY:inlet";
    // Ten of the eleven "x" rows are expected, and the value read back repeats the text for each
    // hit, giving ten parts joined by commas.
    const QStringList tenHits(QVector<QString>(10, QStringLiteral("x")).toList());
    QTest::newRow("tree: at most ten hits") << true << true << "x" << tenHits << tenHits.join(',');
    QTest::newRow("tree: empty value selects nothing") << true << true << "" << QStringList{} << QString();
    QTest::newRow("tree: empty parts skipped") << true << true << ",Outlet," << QStringList{"Outlet"} << "Outlet";
}

void tst_LocatorSelectionDialog::preselection()
{
    QFETCH(bool, tree);
    QFETCH(bool, multiSelect);
    QFETCH(QString, current);
    QFETCH(QStringList, selected);
    QFETCH(QString, value);

    // Built for the list rows too, where it goes unused. The dialog gets only a raw pointer, so
    // the model has to stay alive until the dialog is gone.
    const auto model = locations();
    std::unique_ptr<LocatorSelectionDialog> dialog;
    if (tree)
        dialog = std::make_unique<LocatorSelectionDialog>(model.get(), current, nullptr, "d", true, multiSelect, false);
    else
        dialog = std::make_unique<LocatorSelectionDialog>(QStringLiteral("north,,south,east"), current, nullptr, "d",
                                                          true, multiSelect, false);
    // The dialog is never shown in this test, so the constructor alone must have made the
    // selection.
    QCOMPARE(selectedTexts(*dialog), selected);
    QCOMPARE(dialog->getValue(), value);
    // QCOMPARE treats a null and an empty QString as equal, so the null state needs a check of its
    // own.
    QCOMPARE(dialog->getValue().isNull(), value.isNull());

    dialog->setValue(QString()); // a later value replaces the selection
    QVERIFY(dialog->getValue().isNull());
}

void tst_LocatorSelectionDialog::choiceReadBack_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QList<int>>("rowsChosen");
    QTest::addColumn<QString>("value");
    // Kept as a column of its own because the expected text is "" both for a chosen empty entry
    // and for no choice at all.
    QTest::addColumn<bool>("null");

    QTest::newRow("in selection order") << "a,b,c" << QList<int>{2, 0} << "c,a" << false;
    // The entries are " a " and " b ". Joined they give " a , b ", and trimming that whole text
    // leaves "a , b"; trimming each entry would give "a,b".
    QTest::newRow("blanks at both ends removed, inner ones kept") << " a , b " << QList<int>{0, 1} << "a , b"
                                                                  << false;
    QTest::newRow("an empty entry chosen is no null text") << "a,,b" << QList<int>{1} << "" << false;
    QTest::newRow("nothing chosen") << "a,,b" << QList<int>{} << "" << true;
}

void tst_LocatorSelectionDialog::choiceReadBack()
{
    QFETCH(QString, entries);
    QFETCH(QList<int>, rowsChosen);
    QFETCH(QString, value);
    QFETCH(bool, null);

    LocatorSelectionDialog dialog(entries, QString(), nullptr, "d", true, true, false);
    dialog.show();
    // The rows need their final geometry before visualRect() can tell where to click.
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    QAbstractItemView* view = viewOf(dialog);
    QSignalSpy changes(&dialog, &LocatorSelectionDialog::itemSelectionChanged);
    for (int row : rowsChosen) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // Control adds the row to those already selected. A plain click would clear them, and rows
        // 2 and 0 would give "a" instead of "c,a".
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }
    // One signal for each click. With no rows chosen the count stays 0, so showing the dialog must
    // not report a change either.
    QCOMPARE(changes.count(), rowsChosen.size());
    QCOMPARE(dialog.getValue(), value);
    QCOMPARE(dialog.getValue().isNull(), null);
}

void tst_LocatorSelectionDialog::treeSortedAndExpandedAtEveryShow()
{
    QStandardItemModel model;
    auto* sorted = new Item(QStringLiteral("Sorted"), true, true, true, true, -1);
    auto* alpha = new Item(QStringLiteral("alpha"), true, false, false, false, 1);
    auto* omega = new Item(QStringLiteral("omega"), true, false, false, false, 0);
    sorted->appendRow(alpha);
    sorted->appendRow(omega);
    sorted->appendRow(new Item(QStringLiteral("zeta"), true, false, false, false, -1));
    auto* unsorted = new Item(QStringLiteral("Kept"), true, false, false, false, -1);
    unsorted->appendRow(new Item(QStringLiteral("b"), true, false, false, false, -1));
    unsorted->appendRow(new Item(QStringLiteral("a"), true, false, false, false, -1));
    auto* plain = new QStandardItem(QStringLiteral("Plain")); // another item class: left alone
    auto* plainChild = new Item(QStringLiteral("inner"), true, false, true, false, -1);
    // y goes in before x, so any sorting below the plain item would show as a changed order.
    plainChild->appendRow(new Item(QStringLiteral("y"), true, false, false, false, -1));
    plainChild->appendRow(new Item(QStringLiteral("x"), true, false, false, false, -1));
    plain->appendRow(plainChild);
    model.appendRow(unsorted); // the top level keeps the model's order
    model.appendRow(sorted);
    model.appendRow(plain);

    // The number in the key grows with the item's order: 0 gives 1000 and 1 gives 1001. Omega
    // therefore comes before alpha, against the alphabet, and "zeta" comes before both because
    // "ze" sorts ahead of "zz".
    QCOMPARE(omega->data(Item::SortKeyRole).toString(), QStringLiteral("zzzz1000omega"));
    QCOMPARE(alpha->data(Item::SortKeyRole).toString(), QStringLiteral("zzzz1001alpha"));
    QVERIFY(sorted->font().bold());
    QVERIFY(!unsorted->font().bold());

    LocatorSelectionDialog dialog(&model, QString(), nullptr, "d", true, false, false);
    auto* view = qobject_cast<QTreeView*>(viewOf(dialog));
    QVERIFY(view);
    QVERIFY(view->isHeaderHidden());
    // Reads the items of the caller's model, not the view, so the order found after a show proves
    // that the dialog sorts that model in place.
    auto children = [](QStandardItem* parent) {
        QStringList texts;
        for (int row = 0; row < parent->rowCount(); ++row)
            texts << parent->child(row)->text();
        return texts;
    };
    auto topLevel = [&model] {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.item(row)->text();
        return texts;
    };

    dialog.show();
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    QCOMPARE(topLevel(), (QStringList{"Kept", "Sorted", "Plain"}));
    QCOMPARE(children(sorted), (QStringList{"zeta", "omega", "alpha"})); // unordered first, then by order
    QCOMPARE(children(unsorted), (QStringList{"b", "a"}));
    QCOMPARE(children(plainChild), (QStringList{"y", "x"}));
    QVERIFY(view->isExpanded(sorted->index()));
    QVERIFY(!view->isExpanded(unsorted->index()));

    // The user changes the tree; the next show sorts and expands after the flags again.
    view->collapse(sorted->index());
    // Together with the collapse above, this puts both rows in the state opposite to their flags,
    // so only a new pass at the next show can restore them.
    view->expand(unsorted->index());
    // Appended as the last child, so finding beta first after the next show proves a new sort.
    sorted->appendRow(new Item(QStringLiteral("beta"), true, false, false, false, -1));
    // Hiding comes first because show() on a visible window does nothing.
    dialog.hide();
    dialog.show();
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    QCOMPARE(children(sorted), (QStringList{"beta", "zeta", "omega", "alpha"}));
    QVERIFY(view->isExpanded(sorted->index()));
    QVERIFY(!view->isExpanded(unsorted->index()));
}

void tst_LocatorSelectionDialog::unselectableRowsChildrenSelectable()
{
    const auto model = locations();
    LocatorSelectionDialog dialog(model.get(), QString(), nullptr, "d", true, false, false);
    dialog.show();
    QVERIFY(zel::test::waitForWindowExposed(&dialog));
    QAbstractItemView* view = viewOf(dialog);
    // The row must be visible in the tree: an index under a collapsed parent has no rectangle to
    // click.
    auto click = [view](const QModelIndex& index) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    };

    QStandardItem* boundaries = model->item(0);
    click(boundaries->index()); // unselectable
    QVERIFY(dialog.getValue().isNull());
    // Outlet has no user value, so its text is read back.
    click(boundaries->child(1)->index()); // expanded at first; its children can be chosen
    QCOMPARE(dialog.getValue(), QStringLiteral("Outlet"));
    // In single selection this click replaces Outlet, and the user value is returned in place of
    // the text Inlet.
    click(boundaries->child(0)->index());
    QCOMPARE(dialog.getValue(), QStringLiteral("/BOUNDARY:inlet"));

    // The cast is unchecked. It holds because locations() creates each of its rows as an Item.
    auto* item = static_cast<Item*>(boundaries->child(0));
    QVERIFY(item->hasUserValue());
    // A copy must carry the user value and the flags along with the text.
    const Item copy(*item);
    QCOMPARE(copy.getUserValue(), QStringLiteral("/BOUNDARY:inlet"));
    QVERIFY(!copy.expand() && !copy.displaySorted());
    QVERIFY(static_cast<Item*>(boundaries)->expand());
    // The getter does not fall back to the text. Outlet has no user value and gives null here,
    // although the dialog returns "Outlet" for the same row.
    QVERIFY(static_cast<Item*>(boundaries->child(1))->getUserValue().isNull());
}

ZEL_TEST_MAIN(tst_LocatorSelectionDialog)
#include "tst_LocatorSelectionDialog.moc"
