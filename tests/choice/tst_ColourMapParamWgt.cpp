/*
 * Checks how a colour-map row turns a value and two engine answers into combo entries, a current
 * index, a state line and a change signal. The table-driven case builds the scripted answers from
 * each data row, sets one value and compares all four results. A second case starts from a listed
 * name, moves to the first entry by key and sets the resulting value again. In both, the engine
 * must be running before the API connects to its port, and the row comes last.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"

#include <zel/ColourMapParamWgt.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

// The colour-map row against the stand-in engine, which answers its two
// queries as each case says. Each case has an engine and an engine API of
// its own, which end with it.
namespace {

const char* const s_model = "[KSL]\n";

// Builds the reply script. An empty argument leaves out its line and newline, so the reply is just
// the query line followed by "end", not a blank name. The four values go in with one arg call, so
// a percent sign in a name is not taken for a placeholder.
QByteArray answers(const QString& names, const QString& defaultName)
{
    return QStringLiteral("query colour map names\n%1%2end\nquery default colour map name\n%3%4end\n")
        .arg(names, names.isEmpty() ? "" : "\n", defaultName, defaultName.isEmpty() ? "" : "\n")
        .toUtf8();
}

// Finds the combo by object name and gives null if there is none; the callers dereference the
// result unchecked.
QComboBox* comboOf(const QWidget& row)
{
    return row.findChild<QComboBox*>(QStringLiteral("Colour map combo"));
}

QStringList itemsOf(const QWidget& row)
{
    QStringList items;
    for (int i = 0; i < comboOf(row)->count(); ++i)
        items << comboOf(row)->itemText(i);
    return items;
}

} // namespace

class tst_ColourMapParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void valuesAgainstTheEngineLists_data();
    void valuesAgainstTheEngineLists();
    void choosingTheDefaultEntry();
};

void tst_ColourMapParamWgt::valuesAgainstTheEngineLists_data()
{
    QTest::addColumn<QString>("names");       // the engine's answer, joined with ","
    QTest::addColumn<QString>("defaultName"); // the engine's answer
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("items");
    // Entry 0 is the default entry, so engine names start at index 1; -1 means nothing is
    // selected.
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("reported");

    QTest::newRow("listed default name selects its own entry")
        << "Rainbow,Grey" << "Rainbow" << "Rainbow" << QStringList{"Default (Rainbow)", "Rainbow", "Grey"} << 1
        << "Colour Map = Rainbow\n" << true;
    // Rainbow is the default but not in the list, so entry 0 stands for it and the state holds the
    // default value instead of the name.
    QTest::newRow("unlisted default name selects the default entry")
        << "Grey,Blue" << "Rainbow" << "Rainbow" << QStringList{"Default (Rainbow)", "Grey", "Blue"} << 0
        << "Colour Map = Default Colour Map\n" << true;
    QTest::newRow("the default value keeps the default entry, unreported")
        << "Grey,Blue" << "Grey" << "Default Colour Map" << QStringList{"Default (Grey)", "Grey", "Blue"} << 0
        << "Colour Map = Default Colour Map\n" << false;
    // A listed name wins over the special meaning of the default value: index 1 is expected, not
    // 0, and the change is reported although the state text is the same as in the case above.
    QTest::newRow("the default value as an engine name")
        << "Default Colour Map,Grey" << "Grey" << "Default Colour Map"
        << QStringList{"Default (Grey)", "Default Colour Map", "Grey"} << 1 << "Colour Map = Default Colour Map\n"
        << true;
    QTest::newRow("a name listed twice selects the later one")
        << "A,B,A" << "B" << "A" << QStringList{"Default (B)", "A", "B", "A"} << 3 << "Colour Map = A\n" << true;
    QTest::newRow("default B listed after A") << "A,B" << "B" << "B" << QStringList{"Default (B)", "A", "B"} << 2
                                              << "Colour Map = B\n" << true;
    // "grey" does not match "Grey", so it is added as an entry of its own after the engine's
    // names, at index 2.
    QTest::newRow("case matters") << "Grey" << "Grey" << "grey" << QStringList{"Default (Grey)", "Grey", "grey"} << 2
                                  << "Colour Map = grey\n" << true;
    QTest::newRow("a renamed map stays the value")
        << "A,B" << "B" << "Old" << QStringList{"Default (B)", "A", "B", "Old"} << 3 << "Colour Map = Old\n" << true;
    QTest::newRow("empty answers keep the value") << "" << "" << "Old" << QStringList{"Default ()", "Old"} << 1
                                                  << "Colour Map = Old\n" << true;
    QTest::newRow("empty value: nothing current") << "A,B" << "B" << "" << QStringList{"Default (B)", "A", "B"} << -1
                                                  << "" << false;
    // The empty value equals the empty default name here, yet it must not select entry 0 as a
    // matching default name otherwise would.
    QTest::newRow("empty value, empty default name: nothing current")
        << "" << "" << "" << QStringList{"Default ()"} << -1 << "" << false;
}

void tst_ColourMapParamWgt::valuesAgainstTheEngineLists()
{
    QFETCH(QString, names);
    QFETCH(QString, defaultName);
    QFETCH(QString, value);
    QFETCH(QStringList, items);
    QFETCH(int, current);
    QFETCH(QString, state);
    QFETCH(bool, reported);

    TracedEngine engine(s_model, answers(names, defaultName));
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture api(engine.process.port());
    ColourMapParamWgt row(nullptr, "Colour Map");
    QCOMPARE(comboOf(row)->count(), 0); // nothing asked before a value
    QCOMPARE(row.getState(), QString());

    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    // Requests made before the value is set are left out by counting from here.
    const int before = engine.requests().size();
    row.setValue(value);
    // The default name is asked for first, although the script lists its answer second.
    QCOMPARE(engine.requestsAfter(before, 2),
             (QStringList{"QURY default colour map name", "QURY colour map names"}));
    QCOMPARE(itemsOf(row), items);
    QCOMPARE(comboOf(row)->currentIndex(), current);
    QCOMPARE(row.getState(), state);
    QCOMPARE(changes.count(), reported ? 1 : 0);
}

void tst_ColourMapParamWgt::choosingTheDefaultEntry()
{
    TracedEngine engine(s_model, answers(QStringLiteral("A,B"), QStringLiteral("B")));
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture api(engine.process.port());
    ColourMapParamWgt row(nullptr, "Colour Map");
    row.setValue(QStringLiteral("B"));
    // The spies start after the first value, so only the key press is counted.
    QSignalSpy changes(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy states(&row, &ParamWgt::stateChanged);

    // B is at index 2 of "Default (B)", "A", "B"; Home moves the combo to index 0.
    QTest::keyClick(comboOf(row), Qt::Key_Home); // the user picks the first entry
    QCOMPARE(changes.count(), 1);
    // The value signal carries the entry's visible text, while the state and getValue carry the
    // default value.
    QCOMPARE(changes.first().first().toString(), QStringLiteral("Default (B)"));
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().first().toString(), QStringLiteral("Colour Map = Default Colour Map\n"));
    QCOMPARE(row.getValue(), QStringLiteral("Default Colour Map"));

    // The value written is set again as the engine echoes it: the default entry stays.
    row.setValue(row.getValue());
    // "Default Colour Map" is not among A and B, and must not be added as an unknown name the way
    // "Old" is in the table.
    QCOMPARE(comboOf(row)->currentIndex(), 0);
}

ZEL_TEST_MAIN(tst_ColourMapParamWgt)
#include "tst_ColourMapParamWgt.moc"
