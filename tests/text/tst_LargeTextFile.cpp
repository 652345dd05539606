// A sparse file with lines beyond 2 GiB: positions, counts and searches past
// 32-bit offsets. Skipped where the file system cannot make sparse files.
#include "TestMain.h"

#include <zel/FileTextProvider.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// 2^31 + 100 is 2,147,483,748, just above the largest signed 32-bit value 2,147,483,647, so
// offsets in the file and columns in the second line both overflow an int. The cast must come
// before the shift, as a plain int shifted by 31 would overflow.
const qint64 c_gap = (qint64(1) << 31) + 100; // NUL bytes between the first line and the rest

} // namespace

class tst_LargeTextFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; a QSKIP here skips them all.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("sparse.log"));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("head\n"), qint64(5));
        // Writing after a seek past the end leaves a hole that reads as NUL bytes, so the second
        // line is c_gap NULs and then "past".
        if (!file.seek(5 + c_gap) || file.write("past\nend\n") != 9)
            QSKIP("the file system cannot hold a file past 2 GiB");
        file.close();
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &status), 0);
        // st_blocks counts units of 512 bytes, so a hole that was really filled shows up here.
        if (qint64(status.st_blocks) * 512 > c_gap / 2)
            QSKIP("the file system does not make sparse files");

        m_provider.reset(new FileTextProvider(m_path.toStdString()));
        while (m_provider->update() && m_provider->hasPendingText()) {
        }
    }

    void countsAndReadsPastTwoGiB()
    {
        QCOMPARE(m_provider->bytesIndexed(), 5 + c_gap + 9);
        QCOMPARE(m_provider->getLineCount(), TextProvider::Line(3));
        QCOMPARE(m_provider->getText(0, 0), std::string("head\n"));
        QCOMPARE(m_provider->getText(2, 2), std::string("end\n"));
        // Each line is cut to 4 bytes but keeps its newline: 5 + 5 + 4 = 14. The length is given
        // because the NULs would end a C string.
        QCOMPARE(m_provider->getTextBounded(0, -1, 4), std::string("head\n\0\0\0\0\nend\n", 14));
    }

    void searchesPastTwoGiB()
    {
        QCOMPARE(m_provider->search("end", true, 0, 0, true), TextProvider::Position(2, 0));
        QCOMPARE(m_provider->search("past", true, 0, 0, true), TextProvider::Position(1, c_gap));
        QCOMPARE(m_provider->search("head", true, 2, -1, false), TextProvider::Position(0, 0));
        QCOMPARE(m_provider->search("none", true, 0, 0, true), TextProvider::noMatch());
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<FileTextProvider> m_provider;
};

ZEL_TEST_GUILESS_MAIN(tst_LargeTextFile)
#include "tst_LargeTextFile.moc"
