/*
 * Puts three dialogs with a common base class through the same tests, made by one factory from a
 * kind, the texts and a value. The tables cover the looks and the matching of a value to rows; the
 * remaining tests show the dialog and act on it with the mouse or through its buttons. Results are
 * read with getValue(), which gives the selected texts joined by commas. The list of names is
 * shared and its order matters, since several cases depend on which row comes first.
 */
#include "TestMain.h"

#include "ModalAnswerer.h"

#include <zel/ColourMapSelectionDialog.h>
#include <zel/GenericSelectionDialog.h>
#include <zel/VariableSelectionDialog.h>

#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

// The three list selection dialogs: how each kind looks, which rows a value
// preselects, and what the user's selection gives back.
namespace {

// Used as a column type in the test tables, which is why it is declared as a metatype below.
enum class Kind { Generic, ColourMap, Variable };

// The size reaches only the generic dialog; the other two kinds ignore it. The object name is
// "dialog" for each kind, and okAcceptsAndCancelRejects() relies on that name.
std::unique_ptr<ListSelectionDialog> makeDialog(Kind kind, const QStringList& texts, const QString& value,
                                                bool multiple, const QString& title = QString(),
                                                const QSize& size = QSize())
{
    switch (kind) {
    case Kind::Generic:
        return std::make_unique<GenericSelectionDialog>(texts, value, nullptr, "dialog", true, multiple, title, size);
    case Kind::ColourMap:
        return std::make_unique<ColourMapSelectionDialog>(texts, value, nullptr, "dialog", true, multiple, title);
    case Kind::Variable:
        return std::make_unique<VariableSelectionDialog>(texts, value, nullptr, "dialog", true, multiple, title);
    }
    // Not reached for the three enumerators, each of which returns from the switch.
    return nullptr;
}

// Searches by type, not by name: the list's name depends on the kind, follows the title in the
// generic dialog and is empty without one.
QListView* listOf(QDialog& dialog)
{
    return dialog.findChild<QListView*>();
}

// The rectangle is in viewport coordinates, so clicks based on it must go to the viewport and not
// to the view.
QRect rowRect(QListView* view, int row)
{
    return view->visualRect(view->model()->index(row, 0));
}

// The order is part of the tests. "Temperature Gradient" stands before "Temperature" to tempt a
// prefix match, two names differ only in case, and "u, v" contains the separator while u and v are
// also names of their own. Clicks and checks use fixed rows: row 1 is Temperature and row 4 is
// Velocity.
const QStringList c_names{"Temperature Gradient", "Temperature", "temperature", "Pressure",
                          "Velocity", "u", "v", "u, v"};

} // namespace

// Must stand at global scope and before the first use of Kind in addColumn() or QFETCH.
Q_DECLARE_METATYPE(Kind)

class tst_SelectionDialogs : public QObject
{
    Q_OBJECT

private slots:
    void looks_data();
    void looks();
    void preselection_data();
    void preselection();
    void scrollsToTheFirstPreselectedRow();
    void valueInTheOrderRowsWereClicked();
    void doubleClickAccepts_data();
    void doubleClickAccepts();
    void okAcceptsAndCancelRejects();
};

void tst_SelectionDialogs::looks_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QSize>("expectedSize"); // invalid: the toolkit's own
    QTest::addColumn<int>("selectionMode");

    const int single = QAbstractItemView::SingleSelection;
    const int extended = QAbstractItemView::ExtendedSelection;
    QTest::newRow("generic, single, no title") << Kind::Generic << false << "" << QSize() << "Select Item" << ""
                                               << QSize() << single;
    // A size of 0 by 0 is valid for QSize, yet it counts as none given: the dialog keeps the
    // toolkit's size.
    QTest::newRow("generic, multiple, no title") << Kind::Generic << true << "" << QSize(0, 0) << "Select Items"
                                                 << "" << QSize() << extended;
    // One side above zero is enough for the size to be applied, even with the other at 0.
    QTest::newRow("generic, title names the list") << Kind::Generic << false << "Choose" << QSize(200, 0)
                                                   << "Choose" << "Choose" << QSize(200, 0) << single;
    QTest::newRow("generic, size applied") << Kind::Generic << true << "Parts" << QSize(250, 400) << "Parts"
                                           << "Parts" << QSize(250, 400) << extended;
    QTest::newRow("colour maps, single") << Kind::ColourMap << false << "" << QSize() << "Color Map Selector"
                                         << "All Colour Maps" << QSize(300, 600) << single;
    QTest::newRow("colour maps, multiple") << Kind::ColourMap << true << "" << QSize() << "Color Map Selector"
                                           << "All Colour Maps" << QSize(300, 600) << extended;
    QTest::newRow("colour maps, titled") << Kind::ColourMap << false << "Maps" << QSize() << "Maps"
                                         << "All Colour Maps" << QSize(300, 600) << single;
    QTest::newRow("variables, single") << Kind::Variable << false << "" << QSize() << "Variable Selector"
                                       << "All Variables" << QSize(300, 600) << single;
    QTest::newRow("variables, multiple, titled") << Kind::Variable << true << "Pick" << QSize() << "Pick"
                                                 << "All Variables" << QSize(300, 600) << extended;
}

void tst_SelectionDialogs::looks()
{
    QFETCH(Kind, kind);
    QFETCH(bool, multiple);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(QString, windowTitle);
    QFETCH(QString, listName);
    QFETCH(QSize, expectedSize);
    QFETCH(int, selectionMode);

    const auto dialog = makeDialog(kind, c_names, QString(), multiple, title, size);
    QCOMPARE(dialog->objectName(), QStringLiteral("dialog"));
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowTitle(), windowTitle);
    QListView* view = listOf(*dialog);
    QVERIFY(view);
    QCOMPARE(view->objectName(), listName);
    QCOMPARE(int(view->selectionMode()), selectionMode);
    QCOMPARE(view->model()->rowCount(), c_names.size());
    // Row 1 is still the second name given, so the dialog keeps the caller's order and does not
    // sort.
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("Temperature"));
    // Never shown, it supplies the toolkit's default size for the cases whose expected size is
    // invalid.
    QDialog plain;
    QCOMPARE(dialog->size(), expectedSize.isValid() ? expectedSize : plain.size());
    QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
    QVERIFY(ok && ok->isDefault());
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->text(), QStringLiteral("&Cancel"));
}

void tst_SelectionDialogs::preselection_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("selected");

    // Each of the fourteen cases is added for all three kinds, so 42 rows check that they match
    // values alike.
    for (const auto& [kind, name] : {std::pair{Kind::Generic, "generic"}, std::pair{Kind::ColourMap, "colour maps"},
                                     std::pair{Kind::Variable, "variables"}}) {
        // The name is copied by an init capture because C++17 does not let a lambda capture a
        // structured binding directly. The kind goes in front of the text to keep the row names
        // unique.
        const auto row = [name = name](const char* text) -> QTestData& { return QTest::addRow("%s: %s", name, text); };
        row("exact name, though a longer name starting with it comes first") << kind << false << "Temperature"
                                                                            << "Temperature";
        row("exact case wins over other case") << kind << false << "temperature" << "temperature";
        row("other case when no exact match") << kind << false << "PRESSURE" << "Pressure";
        // Ignoring case, "temp" starts rows 0, 1 and 2, and the first of them wins.
        row("prefix as a last resort, first in list order") << kind << false << "temp" << "Temperature Gradient";
        row("prefix ignoring case") << kind << false << "vel" << "Velocity";
        row("unknown name selects nothing") << kind << false << "Density" << "";
        row("empty value selects nothing") << kind << false << "" << "";
        row("blank value selects nothing") << kind << true << " , " << "";
        row("empty part skipped") << kind << true << "Pressure,,Velocity" << "Pressure,Velocity";
        // The value's order is kept: Velocity is read back first although Pressure stands above it
        // in the list. The blanks around the comma are not part of the names.
        row("blanks next to separators") << kind << true << "Velocity , Pressure" << "Velocity,Pressure";
        // A single choice is the value whole when it names a row; a multiple one is a list of names.
        row("two parts in single selection") << kind << false << "Pressure,Velocity" << "Pressure,Velocity";
        // The whole value is compared first and equals row 7, so it is not split.
        row("a name holding the separator in single selection") << kind << false << "u, v" << "u, v";
        // Split at the comma and trimmed, this selects rows 5 and 6. They are read back without
        // the blank, which tells them from row 7.
        row("the same text in multiple selection: two names") << kind << true << "u, v" << "u,v";
        row("unknown part skipped") << kind << true << "Density,Pressure" << "Pressure";
    }
}

void tst_SelectionDialogs::preselection()
{
    QFETCH(Kind, kind);
    QFETCH(bool, multiple);
    QFETCH(QString, value);
    QFETCH(QString, selected);

    const auto dialog = makeDialog(kind, c_names, value, multiple);
    QCOMPARE(dialog->getValue(), selected);
    // setValue replaces what was selected before
    dialog->setValue(QStringLiteral("Velocity"));
    // Velocity is selected at this point, so the cases that match nothing also prove that the old
    // selection is cleared.
    dialog->setValue(value);
    QCOMPARE(dialog->getValue(), selected);
}

void tst_SelectionDialogs::scrollsToTheFirstPreselectedRow()
{
    QStringList names;
    // The numbers are padded to four digits, 3 giving "Variable 0003", so that no name is the
    // beginning of another.
    for (int i = 0; i < 2000; ++i)
        names << QStringLiteral("Variable %1").arg(i, 4, 10, QLatin1Char('0'));
    // "First" means first in the value: row 1500 is named before row 3, so the view must go there
    // and not to the topmost selected row.
    const auto dialog = makeDialog(Kind::Variable, names, QStringLiteral("Variable 1500,Variable 0003"), true);
    dialog->show();
    QVERIFY(zel::test::waitForWindowExposed(dialog.get()));
    QListView* view = listOf(*dialog);
    QTRY_VERIFY(view->viewport()->rect().intersects(rowRect(view, 1500)));
    QVERIFY(!view->viewport()->rect().intersects(rowRect(view, 0)));

    // With no match the selection is cleared and the view returns to the top.
    dialog->setValue(QStringLiteral("nothing like it"));
    QTRY_VERIFY(view->viewport()->rect().intersects(rowRect(view, 0)));
    QCOMPARE(dialog->getValue(), QString());
}

void tst_SelectionDialogs::valueInTheOrderRowsWereClicked()
{
    const auto dialog = makeDialog(Kind::Generic, {"a", "b", "c", "d"}, QString(), true);
    dialog->show();
    QVERIFY(zel::test::waitForWindowExposed(dialog.get()));
    QListView* view = listOf(*dialog);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rowRect(view, 2).center());
    // Control keeps row 2 selected. The value then follows the clicks, c before a, and not the
    // list.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rowRect(view, 0).center());
    QCOMPARE(dialog->getValue(), QStringLiteral("c,a"));
}

void tst_SelectionDialogs::doubleClickAccepts_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("generic") << Kind::Generic;
    QTest::newRow("colour maps") << Kind::ColourMap;
    QTest::newRow("variables") << Kind::Variable;
}

void tst_SelectionDialogs::doubleClickAccepts()
{
    QFETCH(Kind, kind);
    // Pressure is preselected, so reading back Velocity at the end proves that the click on row 4
    // changed the choice.
    const auto dialog = makeDialog(kind, c_names, QStringLiteral("Pressure"), false);
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    dialog->show();
    QVERIFY(zel::test::waitForWindowExposed(dialog.get()));
    QListView* view = listOf(*dialog);
    // What a double click delivers: a click, then the double-click event and its release.
    const QPoint point = rowRect(view, 4).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // Exactly one acceptance, although the double click is preceded by a single one.
    QTRY_COMPARE(accepted.count(), 1);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->getValue(), QStringLiteral("Velocity"));
}

void tst_SelectionDialogs::okAcceptsAndCancelRejects()
{
    for (const auto& [button, result] :
         {std::pair{"okButton", int(QDialog::Accepted)}, std::pair{"cancelButton", int(QDialog::Rejected)}}) {
        const auto dialog = makeDialog(Kind::ColourMap, c_names, QStringLiteral("Velocity"), false);
        // Has to exist before exec(), which blocks until the dialog is closed. It finds the dialog
        // by its object name and clicks the button.
        ModalAnswerer answerer(QStringLiteral("dialog"), ModalAnswerer::clickButton(QString::fromLatin1(button)));
        QCOMPARE(dialog->exec(), result);
        // Confirms that the dialog was closed by the answerer's click.
        QVERIFY(answerer.answered());
        QCOMPARE(dialog->getValue(), QStringLiteral("Velocity")); // readable after closing
    }
}

ZEL_TEST_MAIN(tst_SelectionDialogs)
#include "tst_SelectionDialogs.moc"
