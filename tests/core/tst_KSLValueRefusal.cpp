/*
 * Checks that texts which a KSL command cannot carry are refused with a message, and that other
 * texts pass unchanged. One half holds fitsKSLList(), kslItemRefusal() and makeKSLList() to the
 * same verdict, on chosen and on random texts. The other half builds a KSLCommandState from
 * parameters, deleted paths and an action, and expects either all of it back or a refusal. An
 * empty refusal text means that the value is accepted.
 */
#include "TestMain.h"

#include <zel/KSLCommandState.h>
#include <zel/KSLValueRefusal.h>

#include <QRandomGenerator>
#include <QtTest>

// Test columns travel in a QVariant, so addColumn() and QFETCH need this declaration before their
// first use of the type.
Q_DECLARE_METATYPE(ParamCollection)

// The Qt faces of KSLValue and KSLList, and the state of a "set parameters"
// command made as a whole.
class tst_KSLValueRefusal : public QObject
{
    Q_OBJECT

private slots:
    void listItemFitsAsTheListDecides_data();
    void listItemFitsAsTheListDecides();
    void listItemFitsOnRandomTexts();
    void commandStateIsMadeWholeOrRefused_data();
    void commandStateIsMadeWholeOrRefused();
};

void tst_KSLValueRefusal::listItemFitsAsTheListDecides_data()
{
    // The rows name no expected verdict; the test compares the functions with each other.
    QTest::addColumn<QString>("item");

    QTest::newRow("a name") << "Pressure Ratio";
    QTest::newRow("empty") << "";
    QTest::newRow("non-ASCII, emoji, quotes and the language's words") << "Größe 🌡 \"=;>#& END";
    QTest::newRow("a comma") << "u,v";
    QTest::newRow("a comma and a blank") << "u, v";
    QTest::newRow("a comma alone") << ",";
    QTest::newRow("a semicolon") << "u;v";
    QTest::newRow("a line feed") << "u\nv";
    QTest::newRow("a tab") << "u\tv";
    // The length 3 is needed: without it the text would end at the null character and be just "u".
    QTest::newRow("null") << QString::fromLatin1("u\0v", 3);
    QTest::newRow("delete") << "u\x7f";
    QTest::newRow("next line") << "u\u0085";
    QTest::newRow("line separator") << "u\u2028";
    QTest::newRow("paragraph separator") << "\u2029";
    QTest::newRow("a no-break space") << "u\u00a0v";
}

// The fast question a long list asks of each row answers as the list itself does.
void tst_KSLValueRefusal::listItemFitsAsTheListDecides()
{
    QFETCH(QString, item);
    const QString refusal = zel::kslItemRefusal(item, QStringLiteral("item"));
    QCOMPARE(zel::fitsKSLList(item), refusal.isEmpty());
    // The item stands beside a plain "x", so the list as a whole is refused only because of the
    // item.
    QCOMPARE(bool(zel::makeKSLList({QStringLiteral("x"), item}, QStringLiteral("item"))), refusal.isEmpty());
}

void tst_KSLValueRefusal::listItemFitsOnRandomTexts()
{
    // The characters lie on both sides of the limits: 0x1f is the last control character before
    // the blank, 0x9f the last before 0xa0, and 0x2027 comes just before the two separators.
    // 0x1f321 takes two UTF-16 units.
    const QVector<uint> alphabet{'a', ' ', ',', ';', '\n', '\r', 0x1f, 0x7f, 0x80, 0x9f, 0xa0, 0xe9,
                                 0x2027, 0x2028, 0x2029, 0x1f321};
    // The fixed seed gives the same 2,000 texts in every run, so a failure can be repeated.
    QRandomGenerator random(109);
    for (int round = 0; round < 2000; ++round) {
        QVector<uint> codePoints;
        // bounded(6) gives 0 to 5, so empty texts are tried too.
        for (int i = int(random.bounded(6)); i > 0; --i)
            codePoints << alphabet[int(random.bounded(alphabet.size()))];
        const QString item = QString::fromUcs4(codePoints.constData(), codePoints.size());
        // On failure the text is printed percent-encoded, which makes control characters visible:
        // a line feed shows as %0A.
        QVERIFY2(zel::fitsKSLList(item) == zel::kslItemRefusal(item, QStringLiteral("item")).isEmpty(),
                 qPrintable(item.toUtf8().toPercentEncoding()));
    }
}

void tst_KSLValueRefusal::commandStateIsMadeWholeOrRefused_data()
{
    QTest::addColumn<ParamCollection>("state");
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QString>("refusal"); // empty: made

    // A comma is accepted in an object path and in values, but not in a deleted path, because
    // there it separates the items of the list.
    QTest::newRow("values as they are: a comma, quotes, 5,000 characters")
        << ParamCollection{{"/POINT:a,b", {{"Label", "a, b"}, {"Title", "\"=;>#&"}, {"Text", QString(5000, 'x')}}}}
        << QStringList{"/POINT:c"} << "";
    QTest::newRow("nothing at all") << ParamCollection{} << QStringList{} << "";
    // The first object is good; the second alone has to make the whole command refused.
    QTest::newRow("a line separator in a value")
        << ParamCollection{{"/A:a", {{"x", "1"}}}, {"/B:b", {{"Title", "W\u2028END"}}}} << QStringList{}
        << "The value of Title \"W\\u2028END\" holds the control character U+2028 (line separator), which a KSL "
           "command cannot carry.";
    QTest::newRow("a tab in a parameter name")
        << ParamCollection{{"/A:a", {{"x\ty", "1"}}}} << QStringList{}
        << "The parameter name \"x\\ty\" holds the control character U+0009 (tab), which a KSL command cannot "
           "carry.";
    QTest::newRow("a line feed in a path") << ParamCollection{{"/A:a\n", {{"x", "1"}}}} << QStringList{}
                                           << "The object path \"/A:a\\n\" holds the control character U+000A";
    QTest::newRow("the list's separator in a deleted path")
        << ParamCollection{{"/A:a", {{"x", "1"}}}} << QStringList{"/B:b", "/C:c, d"}
        << "The deleted path \"/C:c, d\" holds \",\", which separates the items of its list";
}

void tst_KSLValueRefusal::commandStateIsMadeWholeOrRefused()
{
    QFETCH(ParamCollection, state);
    QFETCH(QStringList, deleted);
    QFETCH(QString, refusal);
    const auto command = zel::KSLCommandState::make(state, deleted, QStringLiteral(">print\n"));
    QCOMPARE(bool(command), refusal.isEmpty());
    if (!command) {
        // Only the start is compared, so a row may give just the first part of a long message.
        QVERIFY2(QString::fromStdString(command.refusal()).startsWith(refusal), command.refusal().c_str());
        // A refused command holds no state, so the checks below must not be reached.
        return;
    }
    QVERIFY(command.refusal().empty());
    QCOMPARE(command->state(), state);
    QCOMPARE(zel::qCompactText(command->deleted()), deleted.join(QLatin1Char(',')));
    QCOMPARE(command->action(), QStringLiteral(">print\n"));
}

ZEL_TEST_GUILESS_MAIN(tst_KSLValueRefusal)
#include "tst_KSLValueRefusal.moc"
