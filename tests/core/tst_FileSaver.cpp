#include "TestMain.h"

// Writing a user's file over an old one: the old file is replaced only once
// the whole new content is written, a failure leaves it and nothing else,
// and a device is written in place, never replaced by a file.
#include "ChildRun.h"
#include "FailingWrite.h"
#include "SpecialPaths.h"

#include <zel/FileSaver.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

class tst_FileSaver : public QObject
{
    Q_OBJECT

private slots:
    void replacesTheOldFileOnceAllIsWritten();
    void aLinkStaysALinkToTheNewText();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void devicesAreWrittenInPlace_data();
    void devicesAreWrittenInPlace();
    void pipesAndSocketsAreRefusedAtOnce_data();
    void pipesAndSocketsAreRefusedAtOnce();
};

void tst_FileSaver::replacesTheOldFileOnceAllIsWritten()
{
    QTemporaryDir folder;
    QVERIFY(FailingWrite::prepare(folder.path()));
    const QString old = folder.filePath(QStringLiteral("old"));
    const QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(old, permissions));

    zel::FileSaver file(old);
    QVERIFY(file.write("new ", 4));
    QVERIFY(file.write(QByteArray("text\n")));
    QCOMPARE(FailingWrite::leftOver(folder.path()), QString()); // the old file as it was until the commit
    QVERIFY(file.commit());
    QVERIFY(!file.hasError());

    QFile written(old);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("new text\n"));
    QCOMPARE(written.permissions() & ~QFileDevice::Permissions(0x0f00), permissions); // without the user's copies
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"old", "plain"}));
}

// Saving under a link's name writes the file it points to; the link stays.
void tst_FileSaver::aLinkStaysALinkToTheNewText()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("target.txt"));
    const QString link = folder.filePath(QStringLiteral("link.txt"));
    QVERIFY(zel::FileSaver::save(target, "old\n"));
    QVERIFY(QFile::link(target, link));

    QVERIFY(zel::FileSaver::save(link, "new\n"));
    QVERIFY(QFileInfo(link).isSymLink());
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("new\n"));
}

void tst_FileSaver::failureKeepsTheOldFile_data()
{
    FailingWrite::addRows(10 * 1024);
}

// Written in blocks the limit cuts inside one: the short write is followed up,
// and the system's reason comes with the failure.
void tst_FileSaver::failureKeepsTheOldFile()
{
    const FailingWrite::Case failing;
    if (failing.sizeLimit > 0)
        ZEL_RUN_IN_CHILD();
    QVERIFY(failing.prepare());
    QVERIFY(failing.limit());

    zel::FileSaver file(failing.fileName());
    const QByteArray block(1000, 'x');
    for (int i = 0; i < 64; ++i)
        file.write(block);
    QVERIFY(file.hasError());
    QVERIFY(!file.write(block));
    QVERIFY(!file.commit());
    QCOMPARE(file.errorString(), failing.reason);
    QCOMPARE(failing.leftOver(), QString());

    QString saveReason;
    QVERIFY(!zel::FileSaver::save(failing.fileName(), QByteArray(64 * 1000, 'y'), &saveReason));
    QCOMPARE(saveReason, failing.reason);
    QCOMPARE(failing.leftOver(), QString());
}

void tst_FileSaver::devicesAreWrittenInPlace_data()
{
    QTest::addColumn<int>("minor"); // of a memory device
    QTest::addColumn<QString>("reason");
    QTest::newRow("null device") << 3 << QString();
    QTest::newRow("device without space") << 7 << "No space left on device";
}

// On nodes of their own in a test folder: a fault would replace those, not the system's.
void tst_FileSaver::devicesAreWrittenInPlace()
{
    QFETCH(int, minor);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("device"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, unsigned(minor))) != 0)
        QSKIP("no device node can be made here");
    QString failure;
    QCOMPARE(zel::FileSaver::save(device, QByteArray(100, 'x'), &failure), reason.isEmpty());
    QCOMPARE(failure, reason);
    const QFileInfo info(device);
    QVERIFY(info.exists() && !info.isFile()); // still the device, not a file in its place
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"device"});
}

void tst_FileSaver::pipesAndSocketsAreRefusedAtOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("words");
    QTest::newRow("named pipe") << "fifo" << "is a named pipe (FIFO), not a file";
    QTest::newRow("socket") << "socket" << "is a socket, not a file";
}

// A pipe without a reader would hold an open for writing for good.
void tst_FileSaver::pipesAndSocketsAreRefusedAtOnce()
{
    ZEL_SPECIAL_PATH_ROW(paths, path, words);
    const RefusalClock clock;
    QString reason;
    QVERIFY(!zel::FileSaver::save(path, QByteArray(100, 'x'), &reason));
    ZEL_VERIFY_AT_ONCE(clock);
    QVERIFY2(saysWhy(reason, path, words), qPrintable(reason));
    QVERIFY(!QFileInfo(path).isFile()); // the node itself is left where it was
    QCOMPARE(QDir(paths.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(), 5);
}

ZEL_TEST_GUILESS_MAIN(tst_FileSaver)
#include "tst_FileSaver.moc"
