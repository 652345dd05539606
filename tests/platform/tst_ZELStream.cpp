/*
 * Checks how zel::ZELStream reads files from disk, as a list of lines and as one text, and which
 * paths it refuses to open; the short basename of zel::ZELFile is checked as well. The reading
 * tests get their input from writeFile, which puts each content into a new file of a temporary
 * folder.
 */
#include "SpecialPaths.h"

#include <zel/ZELFile.h>
#include <zel/ZELStream.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_ZELStream : public QObject
{
    Q_OBJECT

private slots:
    void linesOfAFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        // An empty file has no lines, not one empty line.
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("last line ended") << QByteArray("a\nb\n") << QStringList({"a", "b"});
        QTest::newRow("last line open") << QByteArray("a\nb") << QStringList({"a", "b"});
        QTest::newRow("crlf") << QByteArray("a\r\n\r\nb\r\n") << QStringList({"a", "", "b"});
        QTest::newRow("blank lines kept") << QByteArray("\n\nx") << QStringList({"", "", "x"});
    }
    void linesOfAFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        const QString path = writeFile(content);
        // Binary mode keeps "\r\n" as it is on disk, so the text read below can be compared byte
        // for byte; dropping the "\r" from the lines is left to getFileAsVector.
        zel::ZELStream stream(path.toStdString(), std::ios::in | std::ios::binary);
        QVERIFY(stream.isOpen());
        QStringList got;
        for (const std::string& line : stream.getFileAsVector())
            got << QString::fromStdString(line);
        QCOMPARE(got, lines);
        // the text is read from the start again, whatever was read before
        QCOMPARE(QByteArray::fromStdString(stream.getFileAsString()), content);
        stream.close();
        QVERIFY(!stream.isOpen());
        // A closed stream gives no lines, not those read before.
        QVERIFY(stream.getFileAsVector().empty());
    }

    void largeFileReadWhole()
    {
        // 16 bytes repeated 20000 times make 320000 bytes in 20000 lines.
        const QByteArray content = QByteArray("0123456789abcde\n").repeated(20000);
        zel::ZELStream stream(writeFile(content).toStdString(), std::ios::in | std::ios::binary);
        QCOMPARE(QByteArray::fromStdString(stream.getFileAsString()), content);
        QCOMPARE(stream.getFileAsVector().size(), std::size_t(20000));
    }

    // Only a regular file opens: a pipe without a writer, a device without an
    // end, a socket or a folder gives a closed stream at once.
    void onlyRegularFilesOpen_data() { SpecialPaths::addRows(); }
    void onlyRegularFilesOpen()
    {
        ZEL_SPECIAL_PATH_ROW(paths, path, words);
        // Started before the stream is made, so that an open that waits for a writer counts as
        // time lost.
        const RefusalClock clock;
        zel::ZELStream stream(path.toStdString(), std::ios::in | std::ios::binary);
        QVERIFY(!stream.isOpen());
        QVERIFY(stream.getFileAsString().empty());
        ZEL_VERIFY_AT_ONCE(clock);
    }

    void shortBasename_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("basename");
        QTest::newRow("plain") << "/tmp/dir/run.ses" << "run";
        // Just the last extension is cut, and the dot in the folder name does not count.
        QTest::newRow("several dots") << "/a.b/c.tar.gz" << "c.tar";
        QTest::newRow("no extension") << "/a.b/macro" << "macro";
        QTest::newRow("relative") << "macro.ses" << "macro";
    }
    void shortBasename()
    {
        QFETCH(QString, path);
        QFETCH(QString, basename);
        QCOMPARE(QString::fromStdString(zel::ZELFile(path.toStdString(), false).getShortBasename()), basename);
    }

private:
    QString writeFile(const QByteArray& content)
    {
        // The count goes up before use, giving f1, f2 and so on, so a second call does not
        // overwrite the first file.
        const QString path = m_dir.filePath(QStringLiteral("f%1").arg(++m_count));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        // The QFile is destroyed on return, which flushes and closes it before the caller opens
        // the path.
        return path;
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

QTEST_GUILESS_MAIN(tst_ZELStream)
#include "tst_ZELStream.moc"
