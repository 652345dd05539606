#include "TestMain.h"

// Writing a user's file over an old one: the old file is replaced only once
// the whole new content is written, a failure leaves it and nothing else,
// and a device is written in place, never replaced by a file.
#include "ChildRun.h"
#include "FailingWrite.h"
#include "OtherUser.h"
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
    void keepsTheOldFilesOwnerGroupAndNames_data();
    void keepsTheOldFilesOwnerGroupAndNames();
    void linkChainsAreFollowedToTheirEnd_data();
    void linkChainsAreFollowedToTheirEnd();
    void anUnfinishedSaveLeavesTheOldFile_data();
    void anUnfinishedSaveLeavesTheOldFile();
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
    QTest::newRow("named pipe") << "fifo" << "Is a named pipe (FIFO), not a file";
    QTest::newRow("socket") << "socket" << "Is a socket, not a file";
}

// A pipe without a reader would hold an open for writing for good.
void tst_FileSaver::pipesAndSocketsAreRefusedAtOnce()
{
    ZEL_SPECIAL_PATH_ROW(paths, path, words);
    const RefusalClock clock;
    QString reason;
    QVERIFY(!zel::FileSaver::save(path, QByteArray(100, 'x'), &reason));
    ZEL_VERIFY_AT_ONCE(clock);
    QCOMPARE(reason, words); // a reason, as the system's are: the callers name the file
    QVERIFY(!QFileInfo(path).isFile()); // the node itself is left where it was
    QCOMPARE(QDir(paths.folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(), 5);
}

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray newBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 4000; ++i)
        bytes += "new line " + QByteArray::number(i) + '\n';
    return bytes; // about 50 kB, past the size limit of the failing rows
}

} // namespace

void tst_FileSaver::keepsTheOldFilesOwnerGroupAndNames_data()
{
    using namespace OtherUser;
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("folderGroup");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("fileOwner");
    QTest::addColumn<uint>("fileGroup");
    QTest::addColumn<uint>("fileMode");
    QTest::addColumn<int>("nameLength"); // of the saved file's name; 0 for "saved.txt"
    QTest::addColumn<bool>("secondName"); // a hard link "other.txt" to the file
    QTest::addColumn<qint64>("sizeLimit"); // set for the save; the new content is larger
    QTest::addColumn<QString>("reason"); // of the failure; empty when the save succeeds
    QTest::newRow("own file in own folder")
        << uint(c_user) << uint(c_group) << 0755u << uint(c_user) << uint(c_group) << 0640u << 0 << false << qint64(0) << QString();
    QTest::newRow("another owner, shared group")
        << uint(c_otherUser) << uint(c_sharedGroup) << 0775u << uint(c_otherUser) << uint(c_sharedGroup) << 0664u << 0 << false << qint64(0) << QString();
    QTest::newRow("own file in a set-group-ID folder")
        << uint(c_otherUser) << uint(c_sharedGroup) << 02775u << uint(c_user) << uint(c_group) << 0644u << 0 << false << qint64(0) << QString();
    QTest::newRow("two hard links")
        << uint(c_user) << uint(c_group) << 0755u << uint(c_user) << uint(c_group) << 0600u << 0 << true << qint64(0) << QString();
    QTest::newRow("folder the user cannot write")
        << 0u << 0u << 0755u << uint(c_user) << uint(c_group) << 0644u << 0 << false << qint64(0) << QString();
    QTest::newRow("name of 249 bytes")
        << uint(c_user) << uint(c_group) << 0755u << uint(c_user) << uint(c_group) << 0644u << 249 << false << qint64(0) << QString();
    QTest::newRow("name of 255 bytes")
        << uint(c_user) << uint(c_group) << 0755u << uint(c_user) << uint(c_group) << 0644u << 255 << false << qint64(0) << QString();
    QTest::newRow("file the user cannot write")
        << uint(c_user) << uint(c_group) << 0755u << uint(c_otherUser) << uint(c_group) << 0644u << 0 << false << qint64(0) << "Permission denied";
    QTest::newRow("size limit: another owner")
        << uint(c_otherUser) << uint(c_sharedGroup) << 0775u << uint(c_otherUser) << uint(c_sharedGroup) << 0664u << 0 << false << qint64(20000) << "File too large";
    QTest::newRow("size limit: two hard links")
        << uint(c_user) << uint(c_group) << 0755u << uint(c_user) << uint(c_group) << 0600u << 0 << true << qint64(20000) << "File too large";
    QTest::newRow("size limit: folder the user cannot write")
        << 0u << 0u << 0755u << uint(c_user) << uint(c_group) << 0644u << 0 << false << qint64(20000) << "File too large";
    QTest::newRow("size limit: name of 255 bytes")
        << uint(c_user) << uint(c_group) << 0755u << uint(c_user) << uint(c_group) << 0644u << 255 << false << qint64(20000) << "File too large";
}

// Saved by an ordinary user in a child process: the file keeps its owner,
// group, mode and other names, and holds the new content, or after a failure
// the old one, with nothing left beside it.
void tst_FileSaver::keepsTheOldFilesOwnerGroupAndNames()
{
    QFETCH(uint, folderOwner);
    QFETCH(uint, folderGroup);
    QFETCH(uint, folderMode);
    QFETCH(uint, fileOwner);
    QFETCH(uint, fileGroup);
    QFETCH(uint, fileMode);
    QFETCH(int, nameLength);
    QFETCH(bool, secondName);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, reason);
    if (ChildRun::isChild()) {
        QVERIFY(OtherUser::become());
        if (sizeLimit > 0)
            QVERIFY(FailingWrite::limitFileSize(sizeLimit));
        QString failure;
        QCOMPARE(zel::FileSaver::save(qEnvironmentVariable("ZEL_SAVED_FILE"), newBytes(), &failure), reason.isEmpty());
        QCOMPARE(failure, reason);
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir base;
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0); // the user may pass
    const QString folder = base.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(folder));
    const QString name = nameLength > 0 ? QString(nameLength - 4, QLatin1Char('n')) + QStringLiteral(".txt")
                                        : QStringLiteral("saved.txt");
    const QString file = QDir(folder).filePath(name);
    const QString other = QDir(folder).filePath(QStringLiteral("other.txt"));
    const QByteArray oldBytes = FailingWrite::oldBytes();
    QVERIFY(oldBytes.size() < sizeLimit || sizeLimit == 0);
    QVERIFY(FailingWrite::writeFile(file, oldBytes));
    if (secondName)
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()) == 0);
    QVERIFY(OtherUser::setOwner(file, fileOwner, fileGroup, fileMode));
    QVERIFY(OtherUser::setOwner(folder, folderOwner, folderGroup, folderMode));
    const OtherUser::Status before = OtherUser::statusOf(file);
    const QStringList entries = entriesOf(folder);

    const ChildRun child = ChildRun::runCurrentTest({QStringLiteral("ZEL_SAVED_FILE=") + file});
    QVERIFY2(child.finished && !child.died(), child.output().constData());

    const OtherUser::Status after = OtherUser::statusOf(file);
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
    QCOMPARE(QString::number(after.mode, 8), QString::number(before.mode, 8));
    QCOMPARE(after.links, before.links);
    QCOMPARE(entriesOf(folder), entries);
    const QByteArray expected = reason.isEmpty() ? newBytes() : oldBytes;
    QVERIFY(contentOf(file) == expected);
    if (secondName)
        QVERIFY(contentOf(other) == expected);
}

void tst_FileSaver::linkChainsAreFollowedToTheirEnd_data()
{
    // Links "first" -> "second" -> ..., each entry the target of the one before.
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<bool>("fileAtTheEnd"); // an old file, or none yet
    QTest::addColumn<QString>("reason");
    QTest::newRow("chain of two links") << QStringList{"second", "file.txt"} << true << QString();
    QTest::newRow("chain of three links") << QStringList{"second", "third", "file.txt"} << true << QString();
    QTest::newRow("dangling chain") << QStringList{"second", "file.txt"} << false << QString();
    QTest::newRow("link to itself") << QStringList{"first"} << false << "Too many levels of symbolic links";
    QTest::newRow("loop of two links") << QStringList{"second", "first"} << false << "Too many levels of symbolic links";
}

// A save under a link's name writes the file at the chain's end and keeps
// every link; a loop is refused with the system's reason and left as it was.
void tst_FileSaver::linkChainsAreFollowedToTheirEnd()
{
    QFETCH(QStringList, chain);
    QFETCH(bool, fileAtTheEnd);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    QString link = QStringLiteral("first");
    for (const QString& target : chain) {
        QVERIFY(QFile::link(target, dir.filePath(link)));
        link = target;
    }
    const QString end = dir.filePath(chain.last());
    if (fileAtTheEnd)
        QVERIFY(FailingWrite::writeFile(end, "old\n"));
    const QStringList entries = entriesOf(folder.path());

    QString failure;
    QCOMPARE(zel::FileSaver::save(dir.filePath(QStringLiteral("first")), "new\n", &failure), reason.isEmpty());
    QCOMPARE(failure, reason);
    QStringList expectedEntries = entries;
    if (!fileAtTheEnd && reason.isEmpty()) {
        expectedEntries << chain.last();
        expectedEntries.sort();
    }
    QCOMPARE(entriesOf(folder.path()), expectedEntries);
    QStringList links = QStringList{"first"} + chain;
    links.removeLast();
    for (const QString& name : qAsConst(links))
        QVERIFY2(QFileInfo(dir.filePath(name)).isSymLink(), qPrintable(name));
    if (reason.isEmpty())
        QCOMPARE(contentOf(end), QByteArray("new\n"));
}

void tst_FileSaver::anUnfinishedSaveLeavesTheOldFile_data()
{
    QTest::addColumn<bool>("secondName"); // a hard link: the old file is written in place
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("replaced") << false << true;
    QTest::newRow("written in place") << true << true;
    QTest::newRow("new file") << false << false;
}

// A save given up before its commit (the text to save could not all be read)
// leaves the old file as it was, or no file.
void tst_FileSaver::anUnfinishedSaveLeavesTheOldFile()
{
    QFETCH(bool, secondName);
    QFETCH(bool, oldFile);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("saved.txt"));
    if (oldFile)
        QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    if (secondName)
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("hard.txt"))).constData())
                == 0);
    const QStringList entries = entriesOf(folder.path());
    {
        zel::FileSaver saver(file);
        QVERIFY(saver.write(newBytes()));
        QVERIFY(saver.write(newBytes().left(10)));
    }
    QCOMPARE(entriesOf(folder.path()), entries);
    if (oldFile)
        QVERIFY(contentOf(file) == FailingWrite::oldBytes());
}

ZEL_TEST_GUILESS_MAIN(tst_FileSaver)
#include "tst_FileSaver.moc"
