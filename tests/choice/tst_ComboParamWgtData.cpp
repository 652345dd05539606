/*
 * Tests the model directly, without a widget. Each test, and each data row, gets a fresh model
 * from init along with a tester that watches its changes for breaches of the item-model rules.
 * Tests load choices, run mappings between displayed and actual values, and compare the returned
 * text as well as all rows with their tags, because a mapping may add rows or bring hidden ones
 * back. rowsOf turns the model into strings for that, and pairsOf builds pair lists from equally
 * short texts.
 */
#include "TestMain.h"

// The combo value model: displayed/actual mapping both ways, a value whole or
// (with multiple selection) item by item, with missing items, composite rows,
// refused choices and availability tags.
#include <zel/ComboParamWgtData.h>

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

class tst_ComboParamWgtData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mapping_data();
    void mapping();
    void compositeRowReplacesCompositeRow_data();
    void compositeRowReplacesCompositeRow();
    void hiddenRowsStayKnown();
    void listsReplaceRowsAndTagThemShown();
    void appendAndPrependAreShown();
    void choiceHoldingTheSeparator_data();
    void choiceHoldingTheSeparator();

private:
    std::unique_ptr<ComboParamWgtData> m_model;
    // Declared after the model it watches, so it is also destroyed first if cleanup does not get
    // to run.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

namespace {

using Pairs = QList<std::pair<QString, QString>>;

// "Red=1" is the choice Red written as 1.
Pairs pairsOf(const QStringList& texts)
{
    Pairs pairs;
    // Splits at the first "=": "Red=1" gives the pair "Red" and "1", and a further "=" would stay
    // in the second part.
    for (const QString& text : texts)
        pairs.append({text.section(QLatin1Char('='), 0, 0), text.section(QLatin1Char('='), 1)});
    return pairs;
}

// Every row as "displayed=actual:tag", top first.
QStringList rowsOf(const ComboParamWgtData& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // A shown row reads "Red=1:E"; the tag after the colon turns to "X" when the row is
        // hidden. Hidden rows are listed too, which getDisplayedValueList() leaves out.
        rows << QStringLiteral("%1=%2:%3")
                    .arg(model.getDisplayedValue(index), model.getActualValue(index),
                         index.data(ComboParamWgtData::AvailabilityRole).toString());
    }
    return rows;
}

const QStringList c_colours{"Red=1", "Green=2", "Blue=3"};
// What rowsOf gives for c_colours while nothing is hidden or added; tests compare with it to show
// that a mapping left the rows alone.
const QStringList c_colourRows{"Red=1:E", "Green=2:E", "Blue=3:E"};

} // namespace

void tst_ComboParamWgtData::init()
{
    m_model = std::make_unique<ComboParamWgtData>();
    // In this mode a breach found by the tester counts as a failure of the running test.
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void tst_ComboParamWgtData::cleanup()
{
    // The tester goes before the model, so it does not watch the model being destroyed.
    m_tester.reset();
    m_model.reset();
}

void tst_ComboParamWgtData::mapping_data()
{
    QTest::addColumn<QString>("hide"); // a displayed value hidden before the mapping
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<bool>("actualIsDisplayed");
    // Gives the direction: true maps displayed text to actual values, false the reverse.
    QTest::addColumn<bool>("toActual");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("addMissing");
    QTest::addColumn<bool>("addMultiple");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("actual to displayed") << "" << false << false << false << "2" << false << false << "Green"
                                         << c_colourRows;
    QTest::newRow("displayed to actual") << "" << false << false << true << "Green" << false << false << "2" << c_colourRows;
    QTest::newRow("lookups are case-sensitive")
        << "" << false << false << true << "green" << false << false << "" << c_colourRows;
    QTest::newRow("two actual parts, no composite")
        << "" << true << false << false << "1,3" << false << false << "Red,Blue" << c_colourRows;
    // The joined row carries both forms, "Red,Blue" and "1,3", and stands above the single
    // choices.
    QTest::newRow("two actual parts add a composite row")
        << "" << true << false << false << "1,3" << false << true << "Red,Blue"
        << QStringList{"Red,Blue=1,3:E", "Red=1:E", "Green=2:E", "Blue=3:E"};
    // The order of the text is kept and not brought into list order: "Blue,Red" becomes "3,1".
    QTest::newRow("two displayed parts add a composite row")
        << "" << true << false << true << "Blue,Red" << false << true << "3,1"
        << QStringList{"Blue,Red=3,1:E", "Red=1:E", "Green=2:E", "Blue=3:E"};
    QTest::newRow("blanks next to the separator are no part of a value")
        << "" << true << false << false << "1 , 2" << false << false << "Red,Green" << c_colourRows;
    // An unknown value gives an empty result and no new row, even though composite rows are
    // allowed.
    QTest::newRow("missing actual dropped")
        << "" << false << false << false << "7" << false << true << "" << c_colourRows;
    // With nothing known about "7", the added row uses it as both displayed and actual value.
    QTest::newRow("missing actual added on top")
        << "" << false << false << false << "7" << true << true << "7" << QStringList{"7=7:E", "Red=1:E", "Green=2:E", "Blue=3:E"};
    QTest::newRow("missing displayed added on top")
        << "" << false << false << true << "Pink" << true << false << "Pink"
        << QStringList{"Pink=Pink:E", "Red=1:E", "Green=2:E", "Blue=3:E"};
    // Dropping "7" leaves the single item "Red", so no composite row is made although the flag
    // asks for one.
    QTest::newRow("missing part of a selection dropped")
        << "" << true << false << false << "1,7" << false << true << "Red" << c_colourRows;
    // Two rows are added: "7" goes on top as a choice of its own, then the composite "Red,7" goes
    // above it.
    QTest::newRow("missing part of a selection added")
        << "" << true << false << false << "1,7" << true << true << "Red,7"
        << QStringList{"Red,7=1,7:E", "7=7:E", "Red=1:E", "Green=2:E", "Blue=3:E"};
    QTest::newRow("empty text is no value") << "" << false << false << true << "" << true << true << "" << c_colourRows;
    // The empty part between the commas is skipped; even with missing values to be added, it makes
    // no blank row.
    QTest::newRow("empty part is no value")
        << "" << true << false << false << "1,,2" << true << false << "Red,Green" << c_colourRows;
    // Asking for a hidden choice shows it again, so "Green" is back to the tag "E" without either
    // add flag.
    QTest::newRow("hidden row shown again by actual")
        << "Green" << false << false << false << "2" << false << false << "Green" << c_colourRows;
    QTest::newRow("hidden row shown again by displayed")
        << "Green" << false << false << true << "Green" << false << false << "2" << c_colourRows;
    QTest::newRow("hidden row stays hidden when not named")
        << "Green" << false << false << false << "1" << false << false << "Red"
        << QStringList{"Red=1:E", "Green=2:X", "Blue=3:E"};
    // The text comes back unchanged, and the unknown "9" adds no row although both add flags are
    // set.
    QTest::newRow("actual is displayed: actual passes through")
        << "" << true << true << false << "2,9" << true << true << "2,9" << c_colourRows;
    QTest::newRow("actual is displayed: displayed passes through")
        << "" << true << true << true << "Green,Pink" << true << true << "Green,Pink" << c_colourRows;
}

void tst_ComboParamWgtData::mapping()
{
    QFETCH(QString, hide);
    QFETCH(bool, multiSelect);
    QFETCH(bool, actualIsDisplayed);
    QFETCH(bool, toActual);
    QFETCH(QString, text);
    QFETCH(bool, addMissing);
    QFETCH(bool, addMultiple);
    QFETCH(QString, result);
    QFETCH(QStringList, rows);

    m_model->setMultipleSelection(multiSelect);
    m_model->setValuePairList(pairsOf(c_colours));
    // Hides by displayed value and comes after the list is set, since setting a list tags its rows
    // as shown.
    if (!hide.isEmpty())
        m_model->showItemInCombo(hide, false);
    m_model->setActualDataIsDisplayed(actualIsDisplayed);

    const QString mapped = toActual ? m_model->getActualValueForDisplayValue(text, addMissing, addMultiple)
                                    : m_model->getDisplayValueForActualValue(text, addMissing, addMultiple);
    QCOMPARE(mapped, result);
    // Compared besides the result, because added, composite and shown-again rows are side effects
    // of the lookup.
    QCOMPARE(rowsOf(*m_model), rows);
}

void tst_ComboParamWgtData::compositeRowReplacesCompositeRow_data()
{
    QTest::addColumn<bool>("toActual");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("composite");

    // The first call puts "Red,Green=1,2" on top; the second must take that row away and not stack
    // "Green,Blue=2,3" above it.
    QTest::newRow("by actual") << false << "1,2" << "2,3" << "Green,Blue=2,3:E";
    QTest::newRow("by displayed") << true << "Red,Green" << "Green,Blue" << "Green,Blue=2,3:E";
}

void tst_ComboParamWgtData::compositeRowReplacesCompositeRow()
{
    QFETCH(bool, toActual);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, composite);

    m_model->setMultipleSelection(true);
    m_model->setValuePairList(pairsOf(c_colours));
    for (const QString& text : {first, second}) {
        // The returned text is ignored here, as just the row left behind by the two calls matters.
        if (toActual)
            m_model->getActualValueForDisplayValue(text, false, true);
        else
            m_model->getDisplayValueForActualValue(text, false, true);
    }
    QCOMPARE(rowsOf(*m_model), QStringList{composite} + c_colourRows);
    // The composite row is on top of the model but is not offered as a choice, so it is missing
    // from this list.
    QCOMPARE(m_model->getDisplayedValueList(), (QStringList{"Red", "Green", "Blue"}));
    QVERIFY(m_model->isCompositeRow(0));
    // The role gives the items separately, so a reader need not split the joined text.
    QCOMPARE(m_model->index(0, 0).data(ComboParamWgtData::SelectionItemsRole).toStringList(),
             (QStringList{"Green", "Blue"}));

    // A known selection maps to its composite row and adds nothing.
    m_model->getDisplayValueForActualValue(QStringLiteral("2,3"), false, true);
    // Three colours and one composite row, the same as before the call.
    QCOMPARE(m_model->rowCount(), 4);
}

void tst_ComboParamWgtData::hiddenRowsStayKnown()
{
    m_model->setValuePairList(pairsOf(c_colours));
    m_model->showItemInCombo(QStringLiteral("Blue"), false);

    QCOMPARE(m_model->getDisplayedValueList(), (QStringList{"Red", "Green"}));
    // "InCombo" asks for rows that are shown, "InModel" also finds hidden ones: "Blue" fails the
    // first and passes the second.
    QVERIFY(!m_model->isDisplayedValueInCombo(QStringLiteral("Blue")));
    QVERIFY(m_model->isDisplayedValueInModel(QStringLiteral("Blue")));
    QVERIFY(!m_model->isActualValueInCombo(QStringLiteral("3")));
    QVERIFY(m_model->isActualValueInModel(QStringLiteral("3")));
    // "Blue" is a displayed value, and the search by actual value must not find it.
    QVERIFY(!m_model->isActualValueInModel(QStringLiteral("Blue")));

    QModelIndex index;
    QVERIFY(m_model->getModelIndexForActual(QStringLiteral("3"), index));
    QCOMPARE(index.row(), 2);
    QVERIFY(!m_model->getModelIndexForDisplay(QStringLiteral("Pink"), index));
    // A failed lookup returns false and leaves the caller's index as it was, so callers have to
    // check the result before using it.
    QCOMPARE(index.row(), 2); // untouched

    QCOMPARE(m_model->getDisplayValueForActualValue(QStringLiteral("3"), false, false), QStringLiteral("Blue"));
    // Looking up "3" has shown "Blue" again, even with both add flags off. The mapping therefore
    // changes the model and is not a plain query.
    QVERIFY(m_model->isDisplayedValueInCombo(QStringLiteral("Blue")));
}

void tst_ComboParamWgtData::listsReplaceRowsAndTagThemShown()
{
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    m_model->setValuePairList(pairsOf(c_colours));
    // Views must hear about the tags being set, not just about the new rows.
    QVERIFY(!changed.isEmpty());

    // Entries holding "," are choices like any other, never composite rows.
    m_model->setValueList({"a,b", "c", "d,e"});
    // The list replaces the three colours completely, and each entry serves as displayed and
    // actual value alike.
    QCOMPARE(rowsOf(*m_model), (QStringList{"a,b=a,b:E", "c=c:E", "d,e=d,e:E"}));
    QCOMPARE(m_model->getDisplayedValueList(), (QStringList{"a,b", "c", "d,e"}));
    QVERIFY(!m_model->isCompositeRow(0));

    m_model->setValueList({});
    QVERIFY(m_model->isEmpty());
    // The tag does not depend on the rows, so it can be asked of an empty model as well.
    QCOMPARE(m_model->availableInComboTag(), QStringLiteral("E"));
}

void tst_ComboParamWgtData::appendAndPrependAreShown()
{
    m_model->setValueList({"b"});
    // The displayed text comes first and the actual value second, in append and prepend alike.
    m_model->appendToValueList(QStringLiteral("C"), QStringLiteral("c"));
    m_model->prependToValueList(QStringLiteral("A"), QStringLiteral("a"));
    QCOMPARE(rowsOf(*m_model), (QStringList{"A=a:E", "b=b:E", "C=c:E"}));
}

// Choices "u", "v" and "u, v": one value is the choice "u, v" whole; a
// multiple selection cannot carry it as an item, so it is shown refused (not
// enabled, not selectable, the reason as its tool tip) and the list text
// "u, v" names the two items "u" and "v".
void tst_ComboParamWgtData::choiceHoldingTheSeparator_data()
{
    QTest::addColumn<bool>("multiSelect");
    QTest::addColumn<bool>("refusedFirst"); // the flag set before the rows are made, or after
    QTest::addColumn<QString>("displayed");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("single selection: the whole choice")
        << false << false << "u, v" << QStringList{"u=u:E", "v=v:E", "u, v=u, v:E"};
    QTest::newRow("multiple selection: its items")
        << true << true << "u,v" << QStringList{"u,v=u,v:E", "u=u:E", "v=v:E", "u, v=u, v:E"};
    // The flag arrives when the rows already exist, so they must be judged again and end up as if
    // it had been set beforehand.
    QTest::newRow("multiple selection set over made rows")
        << true << false << "u,v" << QStringList{"u,v=u,v:E", "u=u:E", "v=v:E", "u, v=u, v:E"};
}

void tst_ComboParamWgtData::choiceHoldingTheSeparator()
{
    QFETCH(bool, multiSelect);
    QFETCH(bool, refusedFirst);
    QFETCH(QString, displayed);
    QFETCH(QStringList, rows);

    if (refusedFirst)
        m_model->setMultipleSelection(multiSelect);
    m_model->setValueList({"u", "v", "u, v"});
    // Brings both orders to the same state; where the flag was set before, this repeats it and
    // must change nothing.
    m_model->setMultipleSelection(multiSelect);

    QModelIndex both;
    QVERIFY(m_model->getModelIndexForDisplay(QStringLiteral("u, v"), both));
    const Qt::ItemFlags choosable = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // For a multiple selection neither flag may be left. For a single one this shows just that one
    // of them is set; the last checks ask for both.
    QCOMPARE(bool(both.flags() & choosable), !multiSelect);
    QCOMPARE(both.data(Qt::ToolTipRole).toString(),
             multiSelect ? QStringLiteral("The choice \"u, v\" holds \",\", which separates the items of its list in "
                                          "a KSL command: it would be read as more than one.")
                         : QString());

    // As a single value "u, v" finds the choice itself. As a list it is split into "u" and "v" and
    // joined again without the blank, which also makes the composite row.
    QCOMPARE(m_model->getDisplayValueForActualValue(QStringLiteral("u, v"), false, true), displayed);
    // Mapping back has to give the same items: "u,v" for the list, and "u, v" with its blank for
    // the single choice.
    QCOMPARE(m_model->getActualValueForDisplayValue(displayed, false, true),
             multiSelect ? QStringLiteral("u,v") : QStringLiteral("u, v"));
    QCOMPARE(rowsOf(*m_model), rows);
    // The refused choice stays in the list and is merely not choosable, while the composite row
    // "u,v" is left out.
    QCOMPARE(m_model->getDisplayedValueList(), (QStringList{"u", "v", "u, v"}));

    // Turning multiple selection off makes the choice choosable again.
    m_model->setMultipleSelection(false);
    // Fetched again because the composite row added above has moved the choice down, and the
    // earlier index would name another row.
    QVERIFY(m_model->getModelIndexForDisplay(QStringLiteral("u, v"), both));
    QVERIFY((both.flags() & choosable) == choosable);
    QVERIFY(both.data(Qt::ToolTipRole).toString().isEmpty());
}

ZEL_TEST_MAIN(tst_ComboParamWgtData)
#include "tst_ComboParamWgtData.moc"
