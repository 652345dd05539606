/*
 * Fills an AliasValueMap from a list of pairs and asks it in both directions. Each row of
 * lookups_data gives lookups a fresh map, one question per direction and the lists expected back.
 * Lookups and lists treat repeats differently: a lookup has one winner per key, while the lists
 * keep each pair in the order given. Two further tests cover emptying a map and changing a copy.
 */
#include "TestMain.h"

// The alias/value map: lookups both ways, pass-through of unknown texts, and
// what repeated aliases or values do to the maps and the lists.
#include <zel/AliasValueMap.h>

#include <QtTest>

class tst_AliasValueMap : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void emptyAndClear();
    void copiesAreIndependent();
};

namespace {

using Pairs = QList<AliasValueMap::Pair>;

} // namespace

void tst_AliasValueMap::lookups_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("value"); // what getValue(alias) gives
    QTest::addColumn<QString>("valueAsked");
    QTest::addColumn<QString>("aliasGiven"); // what getAlias(valueAsked) gives
    QTest::addColumn<QStringList>("aliasList");
    QTest::addColumn<QStringList>("valueList");

    const Pairs axes{{"X Axis", "X"}, {"Y Axis", "Y"}};
    // The two questions of a row are independent: this one asks for the value of "Y Axis" but for
    // the alias of "X".
    QTest::newRow("both ways") << axes << "Y Axis" << "Y" << "X" << "X Axis" << QStringList{"X Axis", "Y Axis"}
                               << QStringList{"X", "Y"};
    QTest::newRow("unknown texts pass through")
        << axes << "Z" << "Z" << "Z Axis" << "Z Axis" << QStringList{"X Axis", "Y Axis"} << QStringList{"X", "Y"};
    QTest::newRow("letter case counts") << axes << "x axis" << "x axis" << "y" << "y"
                                        << QStringList{"X Axis", "Y Axis"} << QStringList{"X", "Y"};
    QTest::newRow("trailing blank counts") << axes << "X Axis " << "X Axis " << "X " << "X "
                                           << QStringList{"X Axis", "Y Axis"} << QStringList{"X", "Y"};
    // The second pair replaces what "A" leads to, yet "1" still leads back to "A": the reverse
    // direction keeps its own entry for the value that lost.
    QTest::newRow("same alias twice: the later value")
        << Pairs{{"A", "1"}, {"A", "2"}} << "A" << "2" << "1" << "A" << QStringList{"A", "A"} << QStringList{"1", "2"};
    QTest::newRow("same alias twice: both values map to it")
        << Pairs{{"A", "1"}, {"A", "2"}} << "A" << "2" << "2" << "A" << QStringList{"A", "A"} << QStringList{"1", "2"};
    // The mirror case: both aliases give "1", and the later pair takes over the way back.
    QTest::newRow("two aliases of one value: the later alias")
        << Pairs{{"A", "1"}, {"B", "1"}} << "A" << "1" << "1" << "B" << QStringList{"A", "B"} << QStringList{"1", "1"};
    // If an empty alias were treated as unknown, it would pass through as "" instead of giving
    // "none".
    QTest::newRow("empty alias is a key") << Pairs{{"", "none"}} << "" << "none" << "none" << "" << QStringList{""}
                                          << QStringList{"none"};
    QTest::newRow("empty value is a key") << Pairs{{"Nothing", ""}} << "Nothing" << "" << "" << "Nothing"
                                          << QStringList{"Nothing"} << QStringList{""};
}

void tst_AliasValueMap::lookups()
{
    QFETCH(Pairs, pairs);
    QFETCH(QString, alias);
    QFETCH(QString, value);
    QFETCH(QString, valueAsked);
    QFETCH(QString, aliasGiven);
    QFETCH(QStringList, aliasList);
    QFETCH(QStringList, valueList);

    AliasValueMap map;
    map.addList(pairs);
    QCOMPARE(map.getValue(alias), value);
    QCOMPARE(map.getAlias(valueAsked), aliasGiven);
    QCOMPARE(map.getAliasList(), aliasList);
    QCOMPARE(map.getValueList(), valueList);
    QCOMPARE(map.getList(), pairs);
}

void tst_AliasValueMap::emptyAndClear()
{
    AliasValueMap map;
    QVERIFY(map.empty());
    map.addList({});
    QVERIFY(map.empty());
    map.addPair({"A", "1"});
    QVERIFY(!map.empty());
    map.clear();
    QVERIFY(map.empty());
    QVERIFY(map.getList().isEmpty());
    // "A" is now an unknown text and comes back as itself; an entry that survived clear would give
    // "1".
    QCOMPARE(map.getValue(QStringLiteral("A")), QStringLiteral("A"));
}

void tst_AliasValueMap::copiesAreIndependent()
{
    AliasValueMap map;
    map.addPair({"A", "1"});
    // From here "B" goes into the copy alone and clear hits the original alone, so storage shared
    // by the two would break one of the checks below.
    AliasValueMap copy = map;
    copy.addPair({"B", "2"});
    map.clear();
    QCOMPARE(copy.getValue(QStringLiteral("B")), QStringLiteral("2"));
    QCOMPARE(copy.getAlias(QStringLiteral("1")), QStringLiteral("A"));
    QVERIFY(map.empty());
}

ZEL_TEST_MAIN(tst_AliasValueMap)
#include "tst_AliasValueMap.moc"
