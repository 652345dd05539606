/*
 * Checks which names a wildcard pattern accepts, where the star stands for any run of characters,
 * also an empty one, and the rest is literal. A table gives pattern, case rule, candidate and
 * expected answer, and one test function compiles the pattern for each row and asks it twice,
 * through a QString and through a QStringView. A second test checks that copied and assigned
 * patterns keep both text and case rule.
 */
#include "TestMain.h"

#include <zel/Pattern.h>

#include <QtTest>

class tst_Pattern : public QObject
{
    Q_OBJECT

private slots:
    void match_data();
    void match();
    void copiesMatchAlike();
};

void tst_Pattern::match_data()
{
    // The values of each row below must follow the order of these columns, and the test fetches
    // them by these names.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("matches");

    // A pattern without a star has to equal the whole candidate, so the empty pattern accepts the
    // empty text alone and is no "match everything".
    QTest::newRow("empty pattern, empty text") << "" << false << "" << true;
    QTest::newRow("empty pattern, any text") << "" << false << "a" << false;
    QTest::newRow("star, empty text") << "*" << false << "" << true;
    QTest::newRow("star, any text") << "*" << false << "Inlet 2" << true;
    QTest::newRow("two stars are one") << "**" << false << "abc" << true;
    QTest::newRow("two stars inside") << "a**c" << false << "abbc" << true;
    QTest::newRow("plain text, equal") << "inlet" << false << "inlet" << true;
    QTest::newRow("plain text, other case") << "Inlet" << false << "INLET" << true;
    QTest::newRow("plain text, longer candidate") << "inlet" << false << "inlet 2" << false;
    QTest::newRow("plain text, shorter candidate") << "inlet" << false << "inl" << false;
    QTest::newRow("prefix, text alone") << "in*" << false << "in" << true;
    QTest::newRow("prefix, text first") << "in*" << false << "Inlet" << true;
    QTest::newRow("prefix, text later only") << "in*" << false << "main" << false;
    QTest::newRow("suffix, text last") << "*in" << false << "main" << true;
    QTest::newRow("suffix, text alone") << "*in" << false << "in" << true;
    QTest::newRow("suffix, text goes on") << "*in" << false << "inlet" << false;
    // The last literal is tied to the end: taking the "ab" at 0 would leave "_ab" over and wrongly
    // refuse the name.
    QTest::newRow("suffix, repeated at the end") << "*ab" << false << "ab_ab" << true;
    QTest::newRow("contains, middle") << "*let*" << false << "Inlet 2" << true;
    QTest::newRow("contains, whole") << "*let*" << false << "let" << true;
    QTest::newRow("contains, absent") << "*let*" << false << "Outlot" << false;
    QTest::newRow("case-sensitive, exact case") << "*Let*" << true << "InLet" << true;
    QTest::newRow("case-sensitive, other case") << "*Let*" << true << "Inlet" << false;
    QTest::newRow("case-insensitive, non-ASCII") << QString::fromUtf8("*ÄUSSERE*") << false
                                                 << QString::fromUtf8("Wand äussere") << true;
    // The "a" is found at 0; the "b" at 1 is not the last character, so the one at 3 has to serve.
    QTest::newRow("star a star b") << "*a*b" << false << "ab_b" << true;
    QTest::newRow("star a star b, no b after a") << "*a*b" << false << "ba" << false;
    // A literal after a star binds to its first occurrence.
    QTest::newRow("star a star b star, a repeated later") << "*a*b*" << false << "ab_a" << true;
    QTest::newRow("find text with a star") << "*in*2*" << false << "Inlet 2 main" << true;
    QTest::newRow("find text with a star, order reversed") << "*in*2*" << false << "2 in" << false;
    QTest::newRow("last literal must end the candidate") << "a*b*c" << false << "abcx" << false;
    // After "a" at 0 and "b" at 2, the "c" at 4 is passed over for the one at 6, which ends the
    // text.
    QTest::newRow("last literal ends the candidate") << "a*b*c" << false << "axbxcxc" << true;
    // "ab" uses up the first two characters, and the single "a" left cannot hold "ba", although
    // the candidate both starts with "ab" and ends with "ba".
    QTest::newRow("pieces may not overlap") << "*ab*ba" << false << "aba" << false;
    QTest::newRow("no wildcard but the star") << "a?c" << false << "abc" << false;
    QTest::newRow("question mark literal") << "a?c" << false << "a?c" << true;
    QTest::newRow("brackets literal") << "[a]*" << false << "[a] x" << true;
    // ASCII names are lowered character by character, others as QString lowers them.
    QTest::newRow("case-insensitive, non-ASCII after ASCII") << "*wall*" << false
                                                             << QString::fromUtf8("WALL \u00c4") << true;
    // The candidate has 2 UTF-16 units but lowers to 3, so lengths can be compared only after
    // lowering.
    QTest::newRow("case-insensitive, a capital that lowers to two") << QString::fromUtf8("i\u0307x") << false
                                                                    << QString::fromUtf8("\u0130X") << true;
    QTest::newRow("case-insensitive, a long ASCII name") << "*Z" << false << QString(300, QLatin1Char('A')) + "z" << true;
    QTest::newRow("case-insensitive, a long name, no match") << "a*" << false << QString(300, QLatin1Char('B')) << false;
    // The four characters after the letters are the direct neighbours of the ASCII ranges A to Z
    // and a to z, and are expected to match themselves.
    QTest::newRow("case-insensitive, every ASCII letter") << "abcdefghijklmnopqrstuvwxyz@[`{" << false
                                                          << "ABCDEFGHIJKLMNOPQRSTUVWXYZ@[`{" << true;
}

void tst_Pattern::match()
{
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, candidate);
    QFETCH(bool, matches);

    const zel::Pattern compiled(pattern, caseSensitive);
    QCOMPARE(compiled.match(candidate), matches);
    QCOMPARE(compiled.match(QStringView(candidate)), matches);
}

void tst_Pattern::copiesMatchAlike()
{
    // A default-constructed pattern accepts the empty text; the assignment below must replace that
    // state.
    zel::Pattern assigned;
    QVERIFY(assigned.match(QString()));
    const zel::Pattern original(QStringLiteral("*Let*"), true);
    assigned = original;
    const zel::Pattern copied(original);
    // The braced list copies both patterns once more, so copies of copies are tested. A lost case
    // flag would let "Inlet" through, a lost text would refuse "InLet".
    for (const zel::Pattern& pattern : {assigned, copied}) {
        QVERIFY(pattern.match(QStringLiteral("InLet")));
        QVERIFY(!pattern.match(QStringLiteral("Inlet")));
    }
}

ZEL_TEST_APPLESS_MAIN(tst_Pattern)
#include "tst_Pattern.moc"
