/*
 * Checks how the queue keeps commands and how it puts waiting texts before a command. Commands go
 * in through push and come out through pop in the same order, with their text and update flag.
 * Texts given to prependToNext wait under a key until withPrepended joins them, one line end after
 * each text, to the command it is given, and thereby uses them up.
 */
#include "TestMain.h"

#include "engine/KSLCommandQueue.h"

#include <QtTest>

using Prepend = QPair<QString, QString>; // key, text

class tst_KSLCommandQueue : public QObject
{
    Q_OBJECT

private slots:
    void prependedTexts_data();
    void prependedTexts();
    void prependedTextsAreUsedOnce();
    void commandsInTheOrderGiven();
};

void tst_KSLCommandQueue::prependedTexts_data()
{
    QTest::addColumn<QList<Prepend>>("prepends");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("sent");

    QTest::newRow("none") << QList<Prepend>{} << "A:a\nEND\n" << "A:a\nEND\n";
    QTest::newRow("one") << QList<Prepend>{{"units", "UNITS:u\nEND"}} << "A:a\nEND\n"
                         << "UNITS:u\nEND\nA:a\nEND\n";
    // "b" is given before "a", yet the result is "first\nsecond\ncmd": the key decides the place,
    // not the call order.
    QTest::newRow("in key order, not in the order given")
        << QList<Prepend>{{"b", "second"}, {"a", "first"}} << "cmd" << "first\nsecond\ncmd";
    QTest::newRow("a later text replaces one under the same key")
        << QList<Prepend>{{"k", "old"}, {"k", "new"}} << "cmd" << "new\ncmd";
    // The line end is added for the text's entry, not for its content, so "" still yields "\ncmd".
    QTest::newRow("an empty text still takes a line") << QList<Prepend>{{"k", ""}} << "cmd" << "\ncmd";
    QTest::newRow("before an empty command") << QList<Prepend>{{"k", "only"}} << "" << "only\n";
}

void tst_KSLCommandQueue::prependedTexts()
{
    QFETCH(QList<Prepend>, prepends);
    QFETCH(QString, command);

    zel::KSLCommandQueue queue;
    for (const Prepend& prepend : prepends)
        queue.prependToNext(prepend.first, prepend.second);
    QTEST(queue.withPrepended(command), "sent");
}

void tst_KSLCommandQueue::prependedTextsAreUsedOnce()
{
    zel::KSLCommandQueue queue;
    queue.prependToNext("k", "once");
    QCOMPARE(queue.withPrepended("first"), QStringLiteral("once\nfirst"));
    QCOMPARE(queue.withPrepended("second"), QStringLiteral("second"));
}

void tst_KSLCommandQueue::commandsInTheOrderGiven()
{
    zel::KSLCommandQueue queue;
    QVERIFY(queue.empty());
    // On an empty queue pop gives an empty optional.
    QVERIFY(!queue.pop());

    queue.push({"A:a\nEND\n", true});
    queue.push({"> solve\n", false});
    queue.push({"B:b\nEND\n", true});
    QVERIFY(!queue.empty());

    const std::vector<std::pair<std::string, bool>> expected{
        {"A:a\nEND\n", true}, {"> solve\n", false}, {"B:b\nEND\n", true}};
    for (const auto& [text, update] : expected) {
        const std::optional<zel::KSLCommandQueue::Command> next = queue.pop();
        // QVERIFY leaves the function on failure, so the optional is not dereferenced when it is
        // empty.
        QVERIFY(next);
        QCOMPARE(next->text, text);
        QCOMPARE(next->update, update);
    }
    QVERIFY(queue.empty());
    QVERIFY(!queue.pop());
}

ZEL_TEST_GUILESS_MAIN(tst_KSLCommandQueue)
#include "tst_KSLCommandQueue.moc"
