/*
 * Drives a single TextRow through the ParamWgt interface and compares the state it gives out, the
 * values it takes in and the signals it sends. State leaves a row in three forms, as text, as a
 * map for one object and as a collection keyed by object path, and the tests hold these against
 * each other. Each test builds its own row, and the store made in initTestCase is all they share.
 * The two picking tests depend on their order, as the first needs a process in which no
 * application window exists.
 */
#include "TestMain.h"

// The parameter widget base: state text, maps and collections, null state,
// change signals and point picking, through the smallest concrete row.
#include "ParamFixtures.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class tst_ParamWgt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void stateForms_data();
    void stateForms();
    void collectionEntryCreatedForEmptyValue();
    void emptyNameTakesNoPartInMaps();
    void setStateReadsOnlyOwnObject();
    void setValueSignals_data();
    void setValueSignals();
    void editsReemitStateOnly();
    void nullStateTurnsParameterIntoDeletion();
    void hasParam_data();
    void hasParam();
    void checkPickedListKeepsValidTypes_data();
    void checkPickedListKeepsValidTypes();
    void pickingWithoutWindowIsIgnored();
    void pickingGoesThroughWindowHandler();

private:
    // Lives from initTestCase to cleanupTestCase, longer than any row, since the rows are local to
    // the tests.
    std::unique_ptr<TestStore> m_store;
};

void tst_ParamWgt::initTestCase()
{
    m_store = std::make_unique<TestStore>();
}

void tst_ParamWgt::cleanupTestCase()
{
    m_store.reset();
}

void tst_ParamWgt::stateForms_data()
{
    // The columns name, value and filter are the input; text is the expected state text. inMap
    // tells whether the maps get an entry, and mapValue is read only when they do.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inMap");
    QTest::addColumn<QString>("mapValue");

    QTest::newRow("name and value") << QByteArray("Size") << "1.5 [m]" << true << "Size = 1.5 [m]\n" << true
                                    << "1.5 [m]";
    // This row and the next differ in the filter alone: with it the row says nothing at all,
    // without it the name is written with nothing after the equals sign.
    QTest::newRow("empty value filtered") << QByteArray("Size") << "" << true << "" << false << "";
    QTest::newRow("empty value unfiltered") << QByteArray("Size") << "" << false << "Size = \n" << true << "";
    // The text has two blanks after the equals sign, one from the separator and one that is the
    // value. A blank is not trimmed, so it passes the filter for empty values.
    QTest::newRow("single blank is a value") << QByteArray("Axis") << " " << true << "Axis =  \n" << true << " ";
    // State text is one line for each parameter, so a break inside a value has to become a blank.
    // The map gets the same cleaned value.
    QTest::newRow("line break cleaned") << QByteArray("Note") << "a\nb" << true << "Note = a b\n" << true
                                        << "a b";
    // The literal is split before the last letter because e is a hex digit: written in one piece,
    // the escape \x9f would run on and take it in.
    QTest::newRow("non-ASCII value") << QByteArray("Name") << QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e")
                                     << true << QString::fromUtf8("Name = Gr\xc3\xb6\xc3\x9f" "e\n") << true
                                     << QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e");
}

void tst_ParamWgt::stateForms()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, value);
    QFETCH(bool, filter);
    QFETCH(QString, text);
    QFETCH(bool, inMap);
    QFETCH(QString, mapValue);

    // The pointer comes from the fetched byte array, which stays alive to the end of the test and
    // so outlasts the row.
    TextRow row(nullptr, name.constData(), QStringLiteral("/PART:a"));
    row.setFilterEmptyValues(filter);
    row.edit()->setText(value);

    QCOMPARE(row.getState(), text);

    // Starts with a foreign entry, to show that the row adds to the map and does not replace it.
    ParamMap map{{QStringLiteral("Other"), QStringLiteral("x")}};
    row.getState(map);
    QCOMPARE(map.count(QString::fromLatin1(name)), size_t(inMap ? 1 : 0));
    // at() throws for a missing key, so the value is only read when an entry is expected.
    if (inMap)
        QCOMPARE(map.at(QString::fromLatin1(name)), mapValue);
    QCOMPARE(map.at(QStringLiteral("Other")), QStringLiteral("x"));

    ParamCollection collection;
    QStringList deleted;
    row.getState(collection, deleted);
    // at() on the object path also proves that the object has its entry when the value was
    // filtered out; only the parameter inside is missing.
    QCOMPARE(collection.at(QStringLiteral("/PART:a")).count(QString::fromLatin1(name)), size_t(inMap ? 1 : 0));
    QVERIFY(deleted.isEmpty());
}

// Without a call to setFilterEmptyValues an empty value is left out, yet the object still gets an
// empty map. Code reading a collection must not take the presence of an object as a sign that it
// has parameters.
void tst_ParamWgt::collectionEntryCreatedForEmptyValue()
{
    TextRow row(nullptr, "Size", QStringLiteral("/PART:a"));
    ParamCollection collection;
    QStringList deleted;
    row.getState(collection, deleted);
    QCOMPARE(collection.size(), size_t(1));
    QVERIFY(collection.at(QStringLiteral("/PART:a")).empty());
}

void tst_ParamWgt::emptyNameTakesNoPartInMaps()
{
    TextRow row(nullptr, nullptr, QStringLiteral("/PART:a"));
    row.edit()->setText(QStringLiteral("v"));
    // Only the text form writes a row without a name. The maps have no key for it, so all three
    // calls below leave their targets empty, the list of deletions included.
    QCOMPARE(row.getState(), QStringLiteral(" = v\n"));

    ParamMap map;
    row.getState(map);
    ParamCollection collection;
    QStringList deleted;
    row.getState(collection, deleted);
    row.getNullState(collection, deleted);
    QVERIFY(map.empty());
    QVERIFY(collection.empty());
    QVERIFY(deleted.isEmpty());

    // Offers a value under the empty key, which a lookup by the row's empty name would find. The
    // row has to keep what it had.
    row.setState(ParamMap{{QString(), QStringLiteral("new")}});
    row.setState(ParamCollection{{QStringLiteral("/PART:a"), {{QString(), QStringLiteral("new")}}}});
    QCOMPARE(row.getValue(), QStringLiteral("v"));
}

void tst_ParamWgt::setStateReadsOnlyOwnObject()
{
    TextRow row(nullptr, "Size", QStringLiteral("/PART:a"));
    const ParamCollection other{{QStringLiteral("/PART:b"), {{QStringLiteral("Size"), QStringLiteral("2")}}}};
    row.setState(other);
    // QString() compares equal to any empty string, so this asks for no text and not for a null
    // one.
    QCOMPARE(row.getValue(), QString());

    const ParamCollection own{{QStringLiteral("/PART:a"), {{QStringLiteral("Size"), QStringLiteral("3\n")}}}};
    row.setState(own);
    // Input is cleaned as output is: the line break in 3\n becomes a blank, and the blank stays.
    QCOMPARE(row.getValue(), QStringLiteral("3 "));
}

void tst_ParamWgt::setValueSignals_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("valueSignals");
    QTest::addColumn<int>("strictSignals");

    QTest::newRow("accepted, enabled") << false << true << 1 << 1;
    // The signal with the path is held back while the row is disabled, while the one with the
    // value alone is sent regardless.
    QTest::newRow("accepted, disabled: no strict change") << false << false << 1 << 0;
    QTest::newRow("refused: nothing") << true << true << 0 << 0;
}

void tst_ParamWgt::setValueSignals()
{
    QFETCH(bool, refuse);
    QFETCH(bool, enabled);
    QFETCH(int, valueSignals);
    QFETCH(int, strictSignals);

    QWidget parent;
    auto* row = new TextRow(&parent, "Size", QStringLiteral("/PART:a"));
    row->refuse = refuse;
    // The row is disabled through its parent, so what counts is its effective state and not a call
    // made on the row itself.
    parent.setEnabled(enabled);
    // valueChanged has two overloads, and each needs its own spy: this one carries the value, the
    // next the parameter path and the value.
    QSignalSpy values(row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy strict(row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));

    row->setValue(QStringLiteral("4\t[m]"));

    QCOMPARE(values.count(), valueSignals);
    QCOMPARE(strict.count(), strictSignals);
    // An empty spy has no first entry, so the arguments are read only when a signal was expected.
    // The tab in the value arrives as a blank.
    if (valueSignals)
        QCOMPARE(values.at(0).at(0).toString(), QStringLiteral("4 [m]"));
    if (strictSignals)
        QCOMPARE(strict.at(0), (QList<QVariant>{QStringLiteral("/PART:a/Size"), QStringLiteral("4 [m]")}));
}

void tst_ParamWgt::editsReemitStateOnly()
{
    TextRow row(nullptr, "Size", QStringLiteral("/PART:a"));
    QSignalSpy states(&row, &ParamWgt::stateChanged);
    QSignalSpy values(&row, qOverload<const QString&>(&ParamWgt::valueChanged));
    QSignalSpy strict(&row, qOverload<const QString&, const QString&>(&ParamWgt::valueChanged));

    QTest::keyClicks(row.edit(), QStringLiteral("12"));
    // One signal for each key typed, with Size = 1 and then Size = 12. Typing is not yet a change
    // of value, so the value spy stays empty.
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.last().at(0).toString(), QStringLiteral("Size = 12\n"));
    QCOMPARE(values.count(), 0);

    row.edit()->setFocus();
    // Return ends the edit, and only now does the signal with path and value come, once and with
    // the whole text.
    QTest::keyClick(row.edit(), Qt::Key_Return);
    QCOMPARE(strict.count(), 1);
    QCOMPARE(strict.at(0).at(1).toString(), QStringLiteral("12"));
}

void tst_ParamWgt::nullStateTurnsParameterIntoDeletion()
{
    TextRow row(nullptr, "Size", QStringLiteral("/PART:a"));
    row.edit()->setText(QStringLiteral("1"));
    ParamCollection collection{
        {QStringLiteral("/PART:a"), {{QStringLiteral("Size"), QStringLiteral("1")}, {QStringLiteral("Kept"), QStringLiteral("k")}}}};
    QStringList deleted{QStringLiteral("/PART:z/Old")};

    // Moves the parameter from one side to the other: Size leaves the object's map, and its full
    // path goes to the end of the list. The entry beside it and the deletion recorded earlier are
    // untouched.
    row.getNullState(collection, deleted);
    QCOMPARE(collection.at(QStringLiteral("/PART:a")), (ParamMap{{QStringLiteral("Kept"), QStringLiteral("k")}}));
    QCOMPARE(deleted, (QStringList{QStringLiteral("/PART:z/Old"), QStringLiteral("/PART:a/Size")}));

    row.getNullState(collection, deleted);
    // A second call adds the path again although nothing was left to remove. The list is not kept
    // free of duplicates, so whoever reads it has to expect them.
    QCOMPARE(deleted.count(QStringLiteral("/PART:a/Size")), 2);

    ParamCollection fresh;
    row.getNullState(fresh, deleted);
    QCOMPARE(fresh.size(), size_t(1)); // the object's map is made even with nothing to remove
}

void tst_ParamWgt::hasParam_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("expected");

    QTest::newRow("own name") << QByteArray("Size") << "Size" << true;
    QTest::newRow("other name") << QByteArray("Size") << "size" << false;
    QTest::newRow("empty name never matches") << QByteArray() << "" << false;
}

void tst_ParamWgt::hasParam()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, asked);
    QFETCH(bool, expected);
    // constData() of a null byte array points to an empty string and is never null, so the missing
    // name has to be passed explicitly.
    TextRow row(nullptr, name.isNull() ? nullptr : name.constData());
    QCOMPARE(row.hasParam(asked), expected);
}

void tst_ParamWgt::checkPickedListKeepsValidTypes_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("kept");

    // The last part of a path decides, so /PART:a/EDGE:e1 counts as an EDGE while /PART:a and
    // /NODE:n are dropped. The order kept is that of the picked paths, not of the types, which are
    // given here with FACE first.
    QTest::newRow("listed types in order") << QStringList{"FACE", "EDGE"}
                                           << QStringList{"/PART:a/EDGE:e1", "/FACE:f", "/PART:b/EDGE:e2"};
    QTest::newRow("no valid types drops all") << QStringList{} << QStringList{};
}

void tst_ParamWgt::checkPickedListKeepsValidTypes()
{
    QFETCH(QStringList, types);
    QFETCH(QStringList, kept);
    TextRow row(nullptr, "Point");
    row.setValidPickedTypes(types);
    QStringList paths{"/PART:a/EDGE:e1", "/PART:a", "/FACE:f", "/PART:b/EDGE:e2", "/NODE:n"};
    // Filters the caller's list in place.
    row.checkPickedList(paths, true);
    QCOMPARE(paths, kept);
}

void tst_ParamWgt::pickingWithoutWindowIsIgnored()
{
    // States what the test relies on. With a window present the next call would take another path
    // and show nothing about this case.
    QVERIFY(!AppWindowBase::s_instance);
    TextRow row(nullptr, "Point", QStringLiteral("/PART:a"));
    row.setPicking(true); // must neither crash nor abort
}

void tst_ParamWgt::pickingGoesThroughWindowHandler()
{
    TestWindow window;
    TextRow row(nullptr, "Point", QStringLiteral("/PART:a"));
    // Leaves no trace: the calls recorded further down begin with the first setPicking made after
    // the handler is set.
    row.setPicking(true); // no handler registered yet

    auto* handler = new RecordingPickHandler; // the window owns it
    window.setPickHandler(handler);
    row.setPicking(true);
    row.setPicking(false);
    // Each setPicking makes two calls on the handler, in this order. Ending a pick also says
    // active 1 first; only the last number of the notify call tells on from off.
    QCOMPARE(handler->calls, (QStringList{"active 1", "notify /PART:a/Point 1", "active 1",
                                          "notify /PART:a/Point 0"}));
}

ZEL_TEST_MAIN(tst_ParamWgt)
#include "tst_ParamWgt.moc"
