#include "SpecialPaths.h"
#include "TestMain.h"

#include <zel/ReadableFile.h>

#include <QtTest>

// The check every reader of a user's path makes before it opens it.
class tst_ReadableFile : public QObject
{
    Q_OBJECT

private slots:
    // Each refusal comes at once and names the path and what it is, or why it cannot be opened.
    void refusesAtOnceAndSaysWhy_data() { SpecialPaths::addRows(); }
    void refusesAtOnceAndSaysWhy()
    {
        ZEL_SPECIAL_PATH_ROW(paths, path, words);
        const RefusalClock clock;
        const QString message = zel::whyNotReadable(path);
        ZEL_VERIFY_AT_ONCE(clock);
        QVERIFY2(saysWhy(message, path, words), qPrintable(message));
    }

    void acceptsARegularFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text") << QByteArray("a\nb\n");
        QTest::newRow("empty") << QByteArray();
    }
    void acceptsARegularFile()
    {
        QFETCH(QByteArray, content);
        const SpecialPaths paths;
        QFile file(paths.path(QStringLiteral("über.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QCOMPARE(zel::whyNotReadable(file.fileName()), QString());
    }

    void noNameIsRefused() { QVERIFY(!zel::whyNotReadable(QString()).isEmpty()); }
};

ZEL_TEST_GUILESS_MAIN(tst_ReadableFile)
#include "tst_ReadableFile.moc"
