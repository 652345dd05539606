#include "TestMain.h"

// Writing a user's file over an old one: the old file is replaced only once
// the whole new content is written, a failure leaves it and nothing else,
// and a device is written in place, never replaced by a file.
#include "ChildRun.h"
#include "FailingWrite.h"
#include "FileAttributes.h"
#include "HeldLock.h"
#include "OtherUser.h"
#include "SpecialPaths.h"
#include "TestWaits.h"

#include <zel/FileSaver.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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
    void keepsAccessListsAndAttributes_data();
    void keepsAccessListsAndAttributes();
    void twoSavesInPlaceGiveOneWholeVersion_data();
    void twoSavesInPlaceGiveOneWholeVersion();
    void aReplaceAndASaveInPlaceTakeTurns_data();
    void aReplaceAndASaveInPlaceTakeTurns();
    void anotherProgramsLockIsTold_data();
    void anotherProgramsLockIsTold();
    void aKilledSaveLeavesTheOldContentInANamedCopy_data();
    void aKilledSaveLeavesTheOldContentInANamedCopy();
    void filesOfACopysNameAreNeverTaken_data();
    void filesOfACopysNameAreNeverTaken();
    void aStrandedSaveIsToldOnlyToItsUser();
    void aCopyIsReadByTheFilesReadersAlone_data();
    void aCopyIsReadByTheFilesReadersAlone();
    void aCopyThatNeedsAListWhereNoneCanBeSet_data();
    void aCopyThatNeedsAListWhereNoneCanBeSet();
    void theOldContentGoesToTheFirstPlaceThatTakesIt_data();
    void theOldContentGoesToTheFirstPlaceThatTakesIt();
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

// A folder "shared" in `base`, which an ordinary user may reach.
QString sharedFolder(const QTemporaryDir& base)
{
    const QString folder = base.filePath(QStringLiteral("shared"));
    return ::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0 && QDir().mkdir(folder) ? folder : QString();
}

// The state folder beside the user's cache folder (see userCache).
QString userState(const QString& cache)
{
    return QFileInfo(cache).path() + QStringLiteral("/state");
}

// Folders "cache" and "state" of the user's own in `base`, for its copies of
// old content and the records of its saves; the cache folder's name.
QString userCache(const QString& base)
{
    const QString cache = QDir(base).filePath(QStringLiteral("cache"));
    for (const QString& folder : {cache, userState(cache)}) {
        if (!QDir().mkdir(folder) || !OtherUser::setOwner(folder, OtherUser::c_user, OtherUser::c_group, 0700))
            return QString();
    }
    return cache;
}

// The children's environment entries for the user's folders.
QStringList userFolders(const QString& cache)
{
    return {QStringLiteral("XDG_CACHE_HOME=") + cache, QStringLiteral("XDG_STATE_HOME=") + userState(cache)};
}

QStringList keptCopiesIn(const QString& cache)
{
    return entriesOf(QDir(cache).filePath(QStringLiteral("Tarvo/kept")));
}

// The named entries of a file's access-control list, as "getfacl -n" shows them.
QStringList namedEntriesOf(const QString& path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("-n"), QStringLiteral("--omit-header"),
                                             QStringLiteral("--absolute-names"), path});
    if (!getfacl.waitForFinished(10000) || getfacl.exitCode() != 0)
        return {QStringLiteral("(getfacl failed)")};
    QStringList named;
    for (const QString& line : QString::fromUtf8(getfacl.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(':'));
        if (parts.size() == 3 && !parts.at(1).isEmpty() && (parts.at(0) == QLatin1String("user") || parts.at(0) == QLatin1String("group")))
            named << parts.join(QLatin1Char(':')).section(QLatin1Char('\t'), 0, 0);
    }
    return named;
}

// The records of the user's saves that are still open.
QStringList recordsIn(const QString& cache)
{
    return entriesOf(userState(cache) + QStringLiteral("/Tarvo/saves"));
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
    QTest::addColumn<QString>("reason"); // of the failure, with %file and %folder; empty when the save succeeds
    // Another user's file whose old content only the saver's own folders would take.
    const QString outOfReach = QStringLiteral("The old content of \"%file\" could be kept only where the file's owner "
                                              "cannot read it: \"%folder\" takes no copy (%1). Save it under "
                                              "another name, or in a folder you can write, or ask the file's owner "
                                              "to save it");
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
    QTest::newRow("another owner's group-writable file in a root-owned set-group-ID folder: refused")
        << 0u << uint(c_sharedGroup) << 02755u << uint(c_otherUser) << uint(c_sharedGroup) << 0660u << 0 << false << qint64(0)
        << outOfReach.arg(QStringLiteral("Permission denied"));
    QTest::newRow("own file in a root-owned set-group-ID folder: the copy in the cache folder")
        << 0u << uint(c_sharedGroup) << 02755u << uint(c_user) << uint(c_sharedGroup) << 0660u << 0 << false << qint64(0) << QString();
    QTest::newRow("another owner's file of a name of 255 bytes: refused")
        << uint(c_otherUser) << uint(c_sharedGroup) << 02775u << uint(c_otherUser) << uint(c_sharedGroup) << 0664u << 255 << false
        << qint64(0) << outOfReach.arg(QStringLiteral("File name too long"));
    QTest::newRow("file the user cannot write")
        << uint(c_user) << uint(c_group) << 0755u << uint(c_otherUser) << uint(c_group) << 0644u << 0 << false << qint64(0) << "Permission denied";
    QTest::newRow("size limit: another owner")
        << uint(c_otherUser) << uint(c_sharedGroup) << 0775u << uint(c_otherUser) << uint(c_sharedGroup) << 0664u << 0 << false << qint64(20000) << "File too large";
    QTest::newRow("size limit: another owner's file in a root-owned folder, refused before a write")
        << 0u << uint(c_sharedGroup) << 02755u << uint(c_otherUser) << uint(c_sharedGroup) << 0660u << 0 << false
        << qint64(20000) << outOfReach.arg(QStringLiteral("Permission denied"));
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
        const QString file = qEnvironmentVariable("ZEL_SAVED_FILE");
        QString failure;
        QCOMPARE(zel::FileSaver::save(file, newBytes(), &failure), reason.isEmpty());
        QCOMPARE(failure, QString(reason).replace(QStringLiteral("%file"), file)
                              .replace(QStringLiteral("%folder"), QFileInfo(file).path()));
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

    const QString cache = userCache(base.path());
    QVERIFY(!cache.isEmpty());
    const ChildRun child = ChildRun::runCurrentTest(
        QStringList{QStringLiteral("ZEL_SAVED_FILE=") + file} + userFolders(cache));
    QVERIFY2(child.finished && !child.died(), child.output().constData());
    QCOMPARE(keptCopiesIn(cache), QStringList()); // removed once the save is done
    QCOMPARE(recordsIn(cache), QStringList());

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

void tst_FileSaver::keepsAccessListsAndAttributes_data()
{
    QTest::addColumn<QStringList>("folderList"); // setfacl's arguments for the folder, if any
    QTest::addColumn<QStringList>("fileList");   // and for the file
    QTest::addColumn<bool>("attribute");         // a "user.note" attribute on the file
    QTest::addColumn<bool>("folderWritable");    // by the user; else the file is written in place
    const QStringList none;
    const QStringList colleagueWrites{"-m", "u:1001:rw"};
    const QStringList folderDefault{"-d", "-m", "u:1001:rwx,g:4242:rwx"};
    QTest::newRow("colleague may write: list and attribute") << none << colleagueWrites << true << true;
    QTest::newRow("attribute alone") << none << QStringList() << true << true;
    QTest::newRow("folder's default list, file without one") << folderDefault << none << false << true;
    QTest::newRow("folder's default list, file with its own")
        << folderDefault << QStringList{"-m", "g:4242:r"} << false << true;
    QTest::newRow("list in a folder the user cannot write") << none << colleagueWrites << true << false;
}

// The user's own 0640 file, shared through an access-control list or marked
// with an attribute, saved by the user: the list, the attributes and the mode
// stay (the group never gains the list's mask), and a new file does not keep
// what the folder's default list would give it.
void tst_FileSaver::keepsAccessListsAndAttributes()
{
    QFETCH(QStringList, folderList);
    QFETCH(QStringList, fileList);
    QFETCH(bool, attribute);
    QFETCH(bool, folderWritable);
    if (ChildRun::isChild()) {
        QVERIFY(OtherUser::become());
        QString failure;
        QVERIFY2(zel::FileSaver::save(qEnvironmentVariable("ZEL_SAVED_FILE"), newBytes(), &failure),
                 qPrintable(failure));
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir base;
    const QString folder = sharedFolder(base);
    QVERIFY(!folder.isEmpty());
    const QString file = QDir(folder).filePath(QStringLiteral("saved.txt"));
    QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    QVERIFY(OtherUser::setOwner(file, OtherUser::c_user, OtherUser::c_group, 0640));
    if (!FileAttributes::setAccessList(file, {QStringLiteral("-m"), QStringLiteral("u:1001:r")})
        || !FileAttributes::setAccessList(file, {QStringLiteral("-b")}))
        QSKIP("the test folder's file system takes no access-control list, or setfacl is missing");
    if (!fileList.isEmpty())
        QVERIFY(FileAttributes::setAccessList(file, fileList));
    if (attribute && !FileAttributes::setAttribute(file, "user.note", "checked by QA"))
        QSKIP("the test folder's file system takes no user attributes");
    QVERIFY(OtherUser::setOwner(folder, folderWritable ? OtherUser::c_user : 0, OtherUser::c_group, 0755));
    if (!folderList.isEmpty())
        QVERIFY(FileAttributes::setAccessList(folder, folderList));
    const OtherUser::Status before = OtherUser::statusOf(file);
    const QByteArray listBefore = FileAttributes::accessListOf(file);
    const QByteArray noteBefore = FileAttributes::attributeOf(file, "user.note");
    const QStringList entries = entriesOf(folder);
    const QString cache = userCache(base.path());
    QVERIFY(!cache.isEmpty());

    const ChildRun child = ChildRun::runCurrentTest(
        QStringList{QStringLiteral("ZEL_SAVED_FILE=") + file} + userFolders(cache));
    QVERIFY2(child.finished && !child.died(), child.output().constData());

    QVERIFY(contentOf(file) == newBytes());
    QCOMPARE(FileAttributes::accessListOf(file), listBefore);
    QCOMPARE(FileAttributes::attributeOf(file, "user.note"), noteBefore);
    const OtherUser::Status after = OtherUser::statusOf(file);
    QCOMPARE(QString::number(after.mode, 8), QString::number(before.mode, 8));
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
    QCOMPARE(entriesOf(folder), entries);
    QCOMPARE(keptCopiesIn(cache), QStringList());
}

namespace {

// How many of this process's open files are the file at `path`.
int openHandlesOf(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir handles(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : handles.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        count += QFileInfo(handles.filePath(fd)).symLinkTarget() == target ? 1 : 0;
    return count;
}

QByteArray versionBytes(char letter, int lines)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray(40, letter) + ' ' + QByteArray::number(i) + '\n';
    return bytes;
}

} // namespace

void tst_FileSaver::twoSavesInPlaceGiveOneWholeVersion_data()
{
    QTest::addColumn<bool>("firstEndsWhileSecondWaits");
    QTest::newRow("first save goes on: the second is refused") << false;
    QTest::newRow("first save ends while the second waits") << true;
}

// Two saves of a file written in place (it has a second name), the second
// begun while the first writes: the file holds one whole version, and a
// save that could not wait long enough says why.
void tst_FileSaver::twoSavesInPlaceGiveOneWholeVersion()
{
    QFETCH(bool, firstEndsWhileSecondWaits);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("saved.txt"));
    QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    QVERIFY(::link(QFile::encodeName(file).constData(),
                   QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("hard.txt"))).constData())
            == 0);
    const QStringList entries = entriesOf(folder.path());
    const QByteArray first = versionBytes('a', 4000);
    const QByteArray second = versionBytes('b', 2000);

    auto firstSave = std::make_unique<zel::FileSaver>(file);
    QVERIFY(firstSave->write(first.left(first.size() / 2)));
    bool secondSaved = false;
    QString secondReason;
    qint64 secondMs = 0;
    auto saveSecond = [&] {
        QElapsedTimer clock;
        clock.start();
        secondSaved = zel::FileSaver::save(file, second, &secondReason);
        secondMs = clock.elapsed();
    };
    if (firstEndsWhileSecondWaits) {
        std::thread secondThread(saveSecond);
        const bool waiting = zel::test::waitFor([&] { return openHandlesOf(file) >= 2; });
        QVERIFY(firstSave->write(first.mid(first.size() / 2)));
        QVERIFY(firstSave->commit());
        firstSave.reset();
        secondThread.join();
        QVERIFY(waiting);
        QVERIFY2(secondSaved, qPrintable(secondReason));
        QVERIFY(contentOf(file) == second);
    } else {
        saveSecond();
        QVERIFY(!secondSaved);
        QCOMPARE(secondReason, QStringLiteral("The file is being saved by another program"));
        QVERIFY2(secondMs >= 1500, qPrintable(QString::number(secondMs))); // it waited for the first
        QVERIFY(firstSave->write(first.mid(first.size() / 2)));
        QVERIFY(firstSave->commit());
        QVERIFY(contentOf(file) == first);
    }
    QCOMPARE(entriesOf(folder.path()), entries);
}

namespace {

// Whether a process other than this one has the file at `path` open.
bool openElsewhere(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir processes(QStringLiteral("/proc"));
    for (const QString& pid : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.toInt() <= 0 || pid.toInt() == ::getpid())
            continue;
        const QDir handles(processes.filePath(pid + QStringLiteral("/fd")));
        for (const QString& fd : handles.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(handles.filePath(fd)).symLinkTarget() == target)
                return true;
        }
    }
    return false;
}

} // namespace

void tst_FileSaver::aReplaceAndASaveInPlaceTakeTurns_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("in place first, ends while the replace waits") << "in place waits";
    QTest::newRow("in place first, goes on: the replace is refused") << "in place holds";
    QTest::newRow("replace first, ends while the save in place waits") << "replace first";
}

// A colleague's group-writable file in a shared folder: the user (a group
// member) can save it only in place, its owner's side (here root) by
// replacing it. Begun while the other writes, each waits for the other's
// lock on the file: the file holds one whole version, the later one, and a
// save that could not wait long enough says why.
void tst_FileSaver::aReplaceAndASaveInPlaceTakeTurns()
{
    QFETCH(QString, order);
    const QByteArray inPlaceBytes = versionBytes('i', 3000);
    const QByteArray replaceBytes = versionBytes('r', 2000);
    if (ChildRun::isChild()) {
        QVERIFY(OtherUser::become());
        const QString file = qEnvironmentVariable("ZEL_SAVED_FILE");
        const QDir marks(qEnvironmentVariable("ZEL_SIGNALS"));
        if (order == QLatin1String("replace first")) {
            QString failure;
            QVERIFY2(zel::FileSaver::save(file, inPlaceBytes, &failure), qPrintable(failure));
            return;
        }
        zel::FileSaver saver(file);
        QVERIFY2(saver.write(inPlaceBytes.left(inPlaceBytes.size() / 2)), qPrintable(saver.errorString()));
        QVERIFY(FailingWrite::writeFile(marks.filePath(QStringLiteral("half")), "half"));
        QVERIFY(zel::test::waitFor([&] { return marks.exists(QStringLiteral("go")); }, ChildRun::defaultTimeoutMs()));
        QVERIFY(saver.write(inPlaceBytes.mid(inPlaceBytes.size() / 2)));
        QVERIFY2(saver.commit(), qPrintable(saver.errorString()));
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir base;
    const QString folder = sharedFolder(base);
    const QString signalFolder = base.filePath(QStringLiteral("signals"));
    QVERIFY(!folder.isEmpty() && QDir().mkdir(signalFolder));
    QVERIFY(OtherUser::setOwner(signalFolder, OtherUser::c_user, OtherUser::c_group, 0755));
    const QString file = QDir(folder).filePath(QStringLiteral("saved.txt"));
    QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    QVERIFY(OtherUser::setOwner(file, OtherUser::c_otherUser, OtherUser::c_sharedGroup, 0660));
    QVERIFY(OtherUser::setOwner(folder, OtherUser::c_otherUser, OtherUser::c_sharedGroup, 02775));
    const QStringList entries = entriesOf(folder);
    const QString cache = userCache(base.path());
    QVERIFY(!cache.isEmpty());

    ChildRun child;
    std::thread inPlace;
    const auto startChild = [&] {
        inPlace = std::thread([&] {
            child = ChildRun::runCurrentTest({QStringLiteral("ZEL_SAVED_FILE=") + file,
                                              QStringLiteral("ZEL_SIGNALS=") + signalFolder,
                                              QStringLiteral("XDG_CACHE_HOME=") + cache,
                                              QStringLiteral("XDG_STATE_HOME=") + userState(cache)});
        });
    };
    const auto go = [&] { return FailingWrite::writeFile(QDir(signalFolder).filePath(QStringLiteral("go")), "go"); };
    auto joined = qScopeGuard([&] {
        (void)go();
        if (inPlace.joinable())
            inPlace.join();
    });
    bool replaced = false;
    QString reason;
    if (order == QLatin1String("replace first")) {
        zel::FileSaver replace(file);
        QVERIFY(replace.write(replaceBytes.left(1000)));
        startChild();
        QVERIFY(zel::test::waitFor([&] { return openElsewhere(file); }, ChildRun::defaultTimeoutMs()));
        QVERIFY(replace.write(replaceBytes.mid(1000)));
        QVERIFY2(replace.commit(), qPrintable(replace.errorString()));
    } else {
        startChild();
        const QString half = QDir(signalFolder).filePath(QStringLiteral("half"));
        QVERIFY(zel::test::waitFor([&] { return QFileInfo::exists(half); }, ChildRun::defaultTimeoutMs()));
        if (order == QLatin1String("in place holds")) {
            QElapsedTimer clock;
            clock.start();
            replaced = zel::FileSaver::save(file, replaceBytes, &reason);
            QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed()))); // it waited
            QVERIFY(go());
        } else {
            std::thread replace([&] { replaced = zel::FileSaver::save(file, replaceBytes, &reason); });
            const bool waiting = zel::test::waitFor([&] { return openHandlesOf(file) >= 1; });
            QVERIFY(go());
            replace.join();
            QVERIFY(waiting);
        }
    }
    inPlace.join();
    joined.dismiss();
    QVERIFY2(child.finished && !child.died(), child.output().constData());
    if (order == QLatin1String("in place waits")) {
        QVERIFY2(replaced, qPrintable(reason));
        QVERIFY(contentOf(file) == replaceBytes);
    } else if (order == QLatin1String("in place holds")) {
        QVERIFY(!replaced);
        QCOMPARE(reason, QStringLiteral("The file is being saved by another program"));
        QVERIFY(contentOf(file) == inPlaceBytes);
    } else {
        QVERIFY(contentOf(file) == inPlaceBytes); // written into the new file, not the one it replaced
    }
    const OtherUser::Status after = OtherUser::statusOf(file);
    QCOMPARE(after.owner, OtherUser::c_otherUser);
    QCOMPARE(after.group, OtherUser::c_sharedGroup);
    QCOMPARE(QString::number(after.mode, 8), QStringLiteral("660"));
    QCOMPARE(entriesOf(folder), entries);
    QCOMPARE(keptCopiesIn(cache), QStringList());
}

void tst_FileSaver::anotherProgramsLockIsTold_data()
{
    QTest::addColumn<bool>("secondName"); // a hard link: the file is written in place, else replaced
    QTest::addColumn<bool>("readLock");   // a reader's lock, else a writer's
    QTest::addColumn<QString>("reason");
    QTest::newRow("writer's lock, replace") << false << false << "The file is being saved by another program";
    QTest::newRow("reader's lock, in place") << true << true << "The file is locked by another program";
    QTest::newRow("reader's lock, replace") << false << true << "The file is locked by another program";
}

// Another program holds a POSIX lock on the file (as a reader or writer
// would, on the whole file): either way of saving waits for it a bounded
// time, then says what holds the file, and leaves it as it was.
void tst_FileSaver::anotherProgramsLockIsTold()
{
    QFETCH(bool, secondName);
    QFETCH(bool, readLock);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("saved.txt"));
    QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    if (secondName)
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("hard.txt"))).constData())
                == 0);
    const QStringList entries = entriesOf(folder.path());
    const HeldLock other(file, readLock ? HeldLock::Reader : HeldLock::Writer);
    QVERIFY(other.isHeld());

    QString failure;
    QVERIFY(!zel::FileSaver::save(file, newBytes(), &failure));
    QCOMPARE(failure, reason);
    QVERIFY(contentOf(file) == FailingWrite::oldBytes());
    QCOMPARE(entriesOf(folder.path()), entries);
}

void tst_FileSaver::aKilledSaveLeavesTheOldContentInANamedCopy_data()
{
    using namespace OtherUser;
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("fileOwner");
    QTest::addColumn<uint>("fileGroup");
    QTest::addColumn<uint>("fileMode");
    QTest::addColumn<int>("nameLength"); // of the saved file's name; 0 for "saved.txt"
    QTest::addColumn<QString>("place"); // of the copy: "beside", "cache" or "temporary"
    QTest::addColumn<uint>("copyGroup");
    QTest::addColumn<uint>("copyMode");
    QTest::addColumn<QStringList>("named"); // the copy's named entries, as getfacl -n shows them
    QTest::newRow("colleague's 0660 file in a set-group-ID folder: the copy beside it, its owner named")
        << uint(c_otherUser) << 02775u << uint(c_otherUser) << uint(c_sharedGroup) << 0660u << 0 << "beside"
        << uint(c_sharedGroup) << 0640u << QStringList{"user:1001:r--"};
    QTest::newRow("file of a group the user is not in: that group named, the copy's own reads as the others")
        << uint(c_otherUser) << 02777u << uint(c_otherUser) << 0u << 0666u << 0 << "beside" << uint(c_sharedGroup)
        << 0644u << QStringList{"group:0:r--"};
    QTest::newRow("folder the user cannot write: the copy in the cache folder, the user's alone")
        << 0u << 0775u << uint(c_user) << uint(c_group) << 0640u << 0 << "cache" << uint(c_group) << 0600u
        << QStringList();
    QTest::newRow("name of 255 bytes: the copy in the cache folder")
        << uint(c_user) << 0775u << uint(c_user) << uint(c_group) << 0664u << 255 << "cache" << uint(c_group) << 0600u
        << QStringList();
    QTest::newRow("cache folder in root's home: the copy in the temporary folder, the user's alone")
        << 0u << 0775u << uint(c_user) << uint(c_sharedGroup) << 0664u << 0 << "temporary" << uint(c_group) << 0600u
        << QStringList();
}

// A save in place killed in the middle of its writes: the old content is in
// a copy whose name tells which file it keeps, beside the file where the
// folder takes one (with the file's readers), else in the user's cache
// folder; the record of the save names it. The next save of the file tells
// where the old content is and leaves the file; the record is then closed,
// and the save after that writes the file. The copy stays, the user's now.
// The user's own files beside it, of names like a copy's, are never touched.
void tst_FileSaver::aKilledSaveLeavesTheOldContentInANamedCopy()
{
    QFETCH(uint, folderOwner);
    QFETCH(uint, folderMode);
    QFETCH(uint, fileOwner);
    QFETCH(uint, fileGroup);
    QFETCH(uint, fileMode);
    QFETCH(int, nameLength);
    QFETCH(QString, place);
    QFETCH(uint, copyGroup);
    QFETCH(uint, copyMode);
    QFETCH(QStringList, named);
    if (ChildRun::isChild()) {
        QVERIFY(OtherUser::become());
        const QString file = qEnvironmentVariable("ZEL_SAVED_FILE");
        if (qEnvironmentVariableIsSet("ZEL_TOLD")) {
            QString failure;
            const bool saved = zel::FileSaver::save(file, versionBytes('c', 100), &failure);
            QCOMPARE(saved, failure.isEmpty());
            QCOMPARE(failure, qEnvironmentVariable("ZEL_TOLD"));
            return;
        }
        zel::FileSaver saver(file);
        QVERIFY2(saver.write(newBytes().left(20000)), qPrintable(saver.errorString()));
        std::raise(SIGKILL);
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir base;
    const QString folder = sharedFolder(base);
    QVERIFY(!folder.isEmpty());
    const QString name = nameLength > 0 ? QString(nameLength - 4, QLatin1Char('n')) + QStringLiteral(".txt")
                                        : QStringLiteral("saved.txt");
    const QString file = QDir(folder).filePath(name);
    QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    QVERIFY(OtherUser::setOwner(file, fileOwner, fileGroup, fileMode));
    QVERIFY(OtherUser::setOwner(folder, folderOwner, folderOwner == 0 ? 0 : OtherUser::c_sharedGroup, folderMode));
    // The user's own files beside it, one of them of the copies' very form.
    QStringList usersFiles;
    for (const QString& ending : {QStringLiteral(".old"), QStringLiteral(".old.bak"), QStringLiteral(".old.a1b2c3d"),
                                  QStringLiteral(".old.a1b2c3"), QStringLiteral(".old-a1b2c3")}) {
        if (QFile::encodeName(name + ending).size() <= NAME_MAX) {
            usersFiles << name + ending;
            QVERIFY(FailingWrite::writeFile(QDir(folder).filePath(usersFiles.last()), ending.toUtf8()));
        }
    }
    const QString cache = userCache(base.path());
    QVERIFY(!cache.isEmpty());
    const QString temporary = base.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkdir(temporary) && ::chmod(QFile::encodeName(temporary).constData(), 01777) == 0);
    const bool besideTheFile = place == QLatin1String("beside");
    QStringList environment{QStringLiteral("ZEL_SAVED_FILE=") + file, QStringLiteral("TMPDIR=") + temporary,
                            QStringLiteral("XDG_STATE_HOME=") + userState(cache)};
    QStringList unset;
    if (place == QLatin1String("temporary")) {
        environment << QStringLiteral("HOME=/root");
        unset << QStringLiteral("XDG_CACHE_HOME");
    } else {
        environment << QStringLiteral("XDG_CACHE_HOME=") + cache;
    }

    const ChildRun child = ChildRun::runCurrentTest(environment, unset, ChildRun::Dies);
    QVERIFY2(child.crashed(), child.output().constData());

    const QByteArray mixed = contentOf(file);
    QVERIFY(mixed.startsWith(newBytes().left(20000))); // killed in the middle of the save
    QCOMPARE(recordsIn(cache).size(), 1);
    const QString copyFolder = besideTheFile                   ? folder
                               : place == QLatin1String("cache") ? QDir(cache).filePath(QStringLiteral("Tarvo/kept"))
                                                                 : temporary;
    QString start = besideTheFile ? name : file;
    start.replace(QLatin1Char('/'), QLatin1Char('%'));
    start = start.right(255 - 11) + QStringLiteral(".old.");
    QStringList copies = entriesOf(copyFolder);
    for (const QString& entry : QStringList{name} + usersFiles)
        copies.removeAll(entry);
    QCOMPARE(copies.size(), 1);
    QVERIFY2(copies.first().startsWith(start) && copies.first().size() == start.size() + 6,
             qPrintable(copies.first()));
    const QString copy = QDir(copyFolder).filePath(copies.first());
    QVERIFY(contentOf(copy) == FailingWrite::oldBytes());
    const OtherUser::Status copyStatus = OtherUser::statusOf(copy);
    QCOMPARE(copyStatus.group, gid_t(copyGroup));
    QCOMPARE(QString::number(copyStatus.mode, 8), QString::number(copyMode, 8));
    QCOMPARE(namedEntriesOf(copy), named);

    // The next save tells where the old content is, once, and leaves the file.
    const ChildRun tellingSave = ChildRun::runCurrentTest(
        environment
            + QStringList{QStringLiteral("ZEL_TOLD=An earlier save of the file did not end: its old content is in "
                                         "\"%1\", and the file may hold a mix of two versions. Saving again writes "
                                         "over the file")
                              .arg(copy)},
        unset);
    QVERIFY2(tellingSave.finished && !tellingSave.died(), tellingSave.output().constData());
    QVERIFY(contentOf(file) == mixed);
    QCOMPARE(recordsIn(cache), QStringList());
    const ChildRun save = ChildRun::runCurrentTest(environment + QStringList{QStringLiteral("ZEL_TOLD=")}, unset);
    QVERIFY2(save.finished && !save.died(), save.output().constData());
    QVERIFY(contentOf(file) == versionBytes('c', 100));

    QStringList entries = QStringList{name} + usersFiles;
    if (besideTheFile)
        entries << QFileInfo(copy).fileName();
    entries.sort();
    QStringList found = entriesOf(folder);
    found.sort(); // in the same order as those expected, whatever the letters' case
    QCOMPARE(found, entries);
    QCOMPARE(keptCopiesIn(cache), place == QLatin1String("cache") ? QStringList{QFileInfo(copy).fileName()}
                                                                   : QStringList());
    QCOMPARE(entriesOf(temporary), place == QLatin1String("temporary") ? QStringList{QFileInfo(copy).fileName()}
                                                                       : QStringList());
    QCOMPARE(contentOf(copy), FailingWrite::oldBytes());
    QCOMPARE(recordsIn(cache), QStringList());
    for (const QString& usersFile : qAsConst(usersFiles))
        QCOMPARE(contentOf(QDir(folder).filePath(usersFile)), usersFile.mid(name.size()).toUtf8());
}

void tst_FileSaver::filesOfACopysNameAreNeverTaken_data()
{
    QTest::addColumn<QString>("place");  // of the planted file: "beside", "temporary" or "cache" (the cache HOME names)
    QTest::addColumn<uint>("plantedBy"); // its owner
    QTest::addColumn<bool>("linked");    // a hard link to a file of the colleague's, else a file of its own
    using namespace OtherUser;
    QTest::newRow("the user's own file of the copies' form beside the file") << "beside" << uint(c_user) << false;
    QTest::newRow("a colleague's file of the copies' form beside the file") << "beside" << uint(c_otherUser) << false;
    QTest::newRow("a colleague's file beside the file in the temporary folder")
        << "temporary" << uint(c_otherUser) << false;
    QTest::newRow("a colleague's link, named for the file, in the temporary folder")
        << "temporary" << uint(c_otherUser) << true;
    QTest::newRow("a colleague's file in the cache folder HOME names") << "cache" << uint(c_otherUser) << false;
}

// Files whose names have the very form of a kept copy's, with its ".old-"
// twin beside them, made by the user or planted by a colleague where the
// copies lie: none is taken for one. The user's saves in place are neither
// told of them nor refused, and none of them is read, renamed or removed.
void tst_FileSaver::filesOfACopysNameAreNeverTaken()
{
    QFETCH(QString, place);
    QFETCH(uint, plantedBy);
    QFETCH(bool, linked);
    if (ChildRun::isChild()) {
        QVERIFY(OtherUser::become());
        const QString file = qEnvironmentVariable("ZEL_SAVED_FILE");
        for (char version : {'a', 'b', 'c'}) {
            QString failure;
            QVERIFY2(zel::FileSaver::save(file, versionBytes(version, 1000), &failure), qPrintable(failure));
        }
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir base;
    const QString temporary = base.filePath(QStringLiteral("tmp"));
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    QVERIFY(QDir().mkdir(temporary) && ::chmod(QFile::encodeName(temporary).constData(), 01777) == 0);
    const QString folder = place == QLatin1String("temporary") ? temporary : sharedFolder(base);
    QVERIFY(!folder.isEmpty());
    const QString file = QDir(folder).filePath(QStringLiteral("F"));
    QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(file + QStringLiteral(".2")).constData()) == 0);
    QVERIFY(OtherUser::setOwner(file, OtherUser::c_user, OtherUser::c_sharedGroup, 0664));
    const QString cache = userCache(base.path());
    QVERIFY(!cache.isEmpty());
    // The colleague's home, whose cache folder HOME names in the "cache" row.
    const QString colleaguesHome = base.filePath(QStringLiteral("colleague"));
    QVERIFY(QDir().mkpath(colleaguesHome + QStringLiteral("/.cache/Tarvo/kept")));
    QString plantedFolder = folder;
    QString start = QStringLiteral("F");
    if (place == QLatin1String("cache")) {
        plantedFolder = colleaguesHome + QStringLiteral("/.cache/Tarvo/kept");
        start = QString(file).replace(QLatin1Char('/'), QLatin1Char('%'));
    } else if (place == QLatin1String("temporary") && linked) {
        start = QString(file).replace(QLatin1Char('/'), QLatin1Char('%'));
    }
    const QString colleaguesFile = base.filePath(QStringLiteral("colleagues.txt"));
    QVERIFY(FailingWrite::writeFile(colleaguesFile, "the colleague's text\n"));
    QVERIFY(OtherUser::setOwner(colleaguesFile, OtherUser::c_otherUser, OtherUser::c_sharedGroup, 0664));
    const QStringList planted{QDir(plantedFolder).filePath(start + QStringLiteral(".old.abcdef")),
                              QDir(plantedFolder).filePath(start + QStringLiteral(".old-abcdef"))};
    for (const QString& path : planted) {
        if (linked && path == planted.first())
            QVERIFY(::link(QFile::encodeName(colleaguesFile).constData(), QFile::encodeName(path).constData()) == 0);
        else
            QVERIFY(FailingWrite::writeFile(path, "planted\n"));
        QVERIFY(OtherUser::setOwner(path, plantedBy, OtherUser::c_sharedGroup, 0664));
    }
    QVERIFY(OtherUser::setOwner(colleaguesHome, OtherUser::c_otherUser, OtherUser::c_sharedGroup, 0755));
    if (place != QLatin1String("temporary"))
        QVERIFY(OtherUser::setOwner(folder, 0, 0, 0755)); // no copy beside: the cache folder is tried
    if (place == QLatin1String("beside"))
        QVERIFY(OtherUser::setOwner(folder, OtherUser::c_user, OtherUser::c_group, 0755));
    const QStringList entries = entriesOf(plantedFolder);

    QStringList environment{QStringLiteral("ZEL_SAVED_FILE=") + file, QStringLiteral("TMPDIR=") + temporary,
                            QStringLiteral("XDG_STATE_HOME=") + userState(cache)};
    QStringList unset;
    if (place == QLatin1String("cache")) {
        environment << QStringLiteral("HOME=") + colleaguesHome;
        unset << QStringLiteral("XDG_CACHE_HOME");
    } else {
        environment << QStringLiteral("XDG_CACHE_HOME=") + cache;
    }
    const ChildRun child = ChildRun::runCurrentTest(environment, unset);
    QVERIFY2(child.finished && !child.died(), child.output().constData());

    QVERIFY(contentOf(file) == versionBytes('c', 1000));
    QCOMPARE(entriesOf(plantedFolder), entries);
    QCOMPARE(contentOf(planted.first()), QByteArray(linked ? "the colleague's text\n" : "planted\n"));
    QCOMPARE(contentOf(planted.last()), QByteArray("planted\n"));
    QCOMPARE(contentOf(colleaguesFile), QByteArray("the colleague's text\n"));
    QCOMPARE(recordsIn(cache), QStringList());
}

void tst_FileSaver::aStrandedSaveIsToldOnlyToItsUser()
{
    const QByteArray mixedStart = newBytes().left(20000);
    if (ChildRun::isChild()) {
        const QString file = qEnvironmentVariable("ZEL_SAVED_FILE");
        const QString role = qEnvironmentVariable("ZEL_ROLE");
        if (role == QLatin1String("colleague killed")) {
            QVERIFY(OtherUser::becomeUser(OtherUser::c_otherUser));
            zel::FileSaver saver(file);
            QVERIFY2(saver.write(mixedStart), qPrintable(saver.errorString()));
            std::raise(SIGKILL);
            return;
        }
        QVERIFY(role == QLatin1String("colleague") ? OtherUser::becomeUser(OtherUser::c_otherUser) : OtherUser::become());
        QString failure;
        const bool saved = zel::FileSaver::save(file, versionBytes(role.at(0).toLatin1(), 100), &failure);
        QCOMPARE(failure, qEnvironmentVariable("ZEL_TOLD"));
        QCOMPARE(saved, failure.isEmpty());
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir base;
    const QString folder = sharedFolder(base);
    QVERIFY(!folder.isEmpty());
    const QString file = QDir(folder).filePath(QStringLiteral("saved.txt"));
    QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(file + QStringLiteral(".2")).constData()) == 0);
    QVERIFY(OtherUser::setOwner(file, OtherUser::c_user, OtherUser::c_sharedGroup, 0664));
    QVERIFY(OtherUser::setOwner(folder, OtherUser::c_user, OtherUser::c_sharedGroup, 02775));
    const QString cache = userCache(base.path());
    QVERIFY(!cache.isEmpty());
    const QString colleaguesState = base.filePath(QStringLiteral("colleague-state"));
    QVERIFY(QDir().mkdir(colleaguesState));
    QVERIFY(OtherUser::setOwner(colleaguesState, OtherUser::c_otherUser, OtherUser::c_sharedGroup, 0700));
    const auto run = [&](const QString& role, const QString& told, ChildRun::Expectation expectation) {
        const QString state = role.startsWith(QLatin1String("colleague")) ? colleaguesState : userState(cache);
        return ChildRun::runCurrentTest({QStringLiteral("ZEL_SAVED_FILE=") + file, QStringLiteral("ZEL_ROLE=") + role,
                                         QStringLiteral("ZEL_TOLD=") + told, QStringLiteral("XDG_STATE_HOME=") + state,
                                         QStringLiteral("XDG_CACHE_HOME=") + cache},
                                        {}, expectation);
    };
    const ChildRun killed = run(QStringLiteral("colleague killed"), QString(), ChildRun::Dies);
    QVERIFY2(killed.crashed(), killed.output().constData());
    QVERIFY(contentOf(file).startsWith(mixedStart));
    QStringList copies = entriesOf(folder);
    copies.removeAll(QStringLiteral("saved.txt"));
    copies.removeAll(QStringLiteral("saved.txt.2"));
    QCOMPARE(copies.size(), 1);

    const ChildRun users = run(QStringLiteral("user"), QString(), ChildRun::Succeeds);
    QVERIFY2(users.finished && !users.died(), users.output().constData());
    QVERIFY(contentOf(file) == versionBytes('u', 100));
    const QString told = QStringLiteral("An earlier save of the file did not end: its old content is in \"%1\", and "
                                        "the file may hold a mix of two versions. Saving again writes over the file")
                             .arg(QDir(folder).filePath(copies.first()));
    const ChildRun colleaguesFirst = run(QStringLiteral("colleague"), told, ChildRun::Succeeds);
    QVERIFY2(colleaguesFirst.finished && !colleaguesFirst.died(), colleaguesFirst.output().constData());
    QVERIFY(contentOf(file) == versionBytes('u', 100));
    const ChildRun colleaguesNext = run(QStringLiteral("colleague"), QString(), ChildRun::Succeeds);
    QVERIFY2(colleaguesNext.finished && !colleaguesNext.died(), colleaguesNext.output().constData());
    QVERIFY(contentOf(file) == versionBytes('c', 100));
    QCOMPARE(entriesOf(colleaguesState + QStringLiteral("/Tarvo/saves")), QStringList());
}

void tst_FileSaver::aCopyIsReadByTheFilesReadersAlone_data()
{
    QTest::addColumn<QStringList>("folderList"); // setfacl's arguments for the folder
    QTest::addColumn<uint>("fileOwner");
    QTest::addColumn<uint>("fileMode");
    QTest::addColumn<QString>("readers");    // who reads the copy, as "uid/gid" each (no other groups)
    QTest::addColumn<QString>("nonReaders"); // who does not
    using namespace OtherUser;
    QTest::newRow("folder's default list names a colleague who cannot read the file")
        << QStringList{"-d", "-m", "u:1001:r"} << uint(c_user) << 0640u << "65534/65534" << "1001/1001";
    QTest::newRow("the file's owner outside its group")
        << QStringList() << uint(c_otherUser) << 0660u << "1001/1001 65534/4242" << "1002/1002";
}

// The copy beside a file written in place, during the save and after a
// kill, is read by whom the file is read, never by anyone else: no entry of
// the folder's default list reaches it, and the file's owner reads it even
// where the owner is not in the file's group.
void tst_FileSaver::aCopyIsReadByTheFilesReadersAlone()
{
    QFETCH(QStringList, folderList);
    QFETCH(uint, fileOwner);
    QFETCH(uint, fileMode);
    QFETCH(QString, readers);
    QFETCH(QString, nonReaders);
    if (ChildRun::isChild()) {
        QVERIFY(OtherUser::become());
        zel::FileSaver saver(qEnvironmentVariable("ZEL_SAVED_FILE"));
        QVERIFY2(saver.write(newBytes().left(20000)), qPrintable(saver.errorString()));
        std::raise(SIGKILL);
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir base;
    const QString folder = sharedFolder(base);
    QVERIFY(!folder.isEmpty());
    const QString file = QDir(folder).filePath(QStringLiteral("saved.txt"));
    QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(file + QStringLiteral(".2")).constData()) == 0);
    QVERIFY(OtherUser::setOwner(file, fileOwner, OtherUser::c_sharedGroup, fileMode));
    QVERIFY(OtherUser::setOwner(folder, OtherUser::c_user, OtherUser::c_sharedGroup, 02775));
    if (!folderList.isEmpty() && !FileAttributes::setAccessList(folder, folderList))
        QSKIP("the test folder's file system takes no access-control list, or setfacl is missing");
    const QString cache = userCache(base.path());
    QVERIFY(!cache.isEmpty());
    const auto reads = [](const QString& user, const QString& path) {
        const QStringList ids = user.split(QLatin1Char('/'));
        const ChildRun cat = ChildRun::runProgram(
            QStringLiteral("setpriv"), {QStringLiteral("--reuid=") + ids.at(0), QStringLiteral("--regid=") + ids.at(1),
                                        QStringLiteral("--clear-groups"), QStringLiteral("cat"), path});
        return cat.finished && !cat.died() && cat.standardOutput == FailingWrite::oldBytes();
    };
    for (const QString& reader : readers.split(QLatin1Char(' ')))
        QVERIFY2(reads(reader, file), qPrintable(reader)); // the file's readers, as the fixture means them
    for (const QString& other : nonReaders.split(QLatin1Char(' ')))
        QVERIFY2(!reads(other, file), qPrintable(other));

    const ChildRun child =
        ChildRun::runCurrentTest(QStringList{QStringLiteral("ZEL_SAVED_FILE=") + file} + userFolders(cache), {},
                                 ChildRun::Dies);
    QVERIFY2(child.crashed(), child.output().constData());
    QStringList copies = entriesOf(folder);
    copies.removeAll(QStringLiteral("saved.txt"));
    copies.removeAll(QStringLiteral("saved.txt.2"));
    QCOMPARE(copies.size(), 1);
    const QString copy = QDir(folder).filePath(copies.first());
    for (const QString& reader : readers.split(QLatin1Char(' ')))
        QVERIFY2(reads(reader, copy), qPrintable(reader + QStringLiteral(" cannot read the copy")));
    for (const QString& other : nonReaders.split(QLatin1Char(' ')))
        QVERIFY2(!reads(other, copy), qPrintable(other + QStringLiteral(" reads the copy")));
}

void tst_FileSaver::aCopyThatNeedsAListWhereNoneCanBeSet_data()
{
    QTest::addColumn<uint>("fileOwner");
    QTest::addColumn<QString>("reason"); // with %file and %folder; empty when saved
    QTest::newRow("the user's own file: its mode bits say who reads the copy") << uint(OtherUser::c_user) << QString();
    QTest::newRow("a colleague's file whose owner is not in its group: refused")
        << uint(OtherUser::c_otherUser)
        << QStringLiteral("The old content of \"%file\" could be kept only where the file's owner cannot read it: "
                          "\"%folder\" takes no copy (Operation not supported). Save it under another name, or in a "
                          "folder you can write, or ask the file's owner to save it");
}

// A file with a second name in a folder whose file system takes no
// access-control list (ramfs, in a mount namespace of the child's own): a
// copy whose readers the mode bits tell is kept beside it; one that needs an
// entry for the file's owner cannot be, and the save is refused before
// anything is written, saying what the user can do.
void tst_FileSaver::aCopyThatNeedsAListWhereNoneCanBeSet()
{
    QFETCH(uint, fileOwner);
    QFETCH(QString, reason);
    if (ChildRun::isChild()) {
        const QByteArray folder = qgetenv("ZEL_FOLDER");
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("ramfs", folder.constData(), "ramfs", 0, nullptr) != 0)
            QSKIP("no file system of its own can be mounted here");
        const QString file = QFile::decodeName(folder + "/saved.txt");
        QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
        QVERIFY(::link(QFile::encodeName(file).constData(), (folder + "/saved.txt.2").constData()) == 0);
        QVERIFY(OtherUser::setOwner(file, fileOwner, OtherUser::c_sharedGroup, 0660));
        QVERIFY(OtherUser::setOwner(QFile::decodeName(folder), OtherUser::c_otherUser, OtherUser::c_sharedGroup, 02775));
        QVERIFY(!FileAttributes::setAccessList(file, {QStringLiteral("-m"), QStringLiteral("u:1002:r")}));
        QVERIFY(OtherUser::become());
        QString failure;
        QCOMPARE(zel::FileSaver::save(file, newBytes(), &failure), reason.isEmpty());
        QCOMPARE(failure, QString(reason)
                              .replace(QStringLiteral("%file"), file)
                              .replace(QStringLiteral("%folder"), QFile::decodeName(folder)));
        QVERIFY(contentOf(file) == (reason.isEmpty() ? newBytes() : FailingWrite::oldBytes()));
        QCOMPARE(entriesOf(QFile::decodeName(folder)), (QStringList{"saved.txt", "saved.txt.2"}));
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir base;
    const QString folder = sharedFolder(base);
    QVERIFY(!folder.isEmpty());
    const QString cache = userCache(base.path());
    QVERIFY(!cache.isEmpty());
    const ChildRun child = ChildRun::runCurrentTest(QStringList{QStringLiteral("ZEL_FOLDER=") + folder} + userFolders(cache));
    QVERIFY2(child.finished && !child.died(), child.output().constData());
    if (child.standardOutput.contains("SKIP   :"))
        QSKIP("no file system of its own can be mounted here");
    QCOMPARE(recordsIn(cache), QStringList());
    QCOMPARE(keptCopiesIn(cache), QStringList());
}

void tst_FileSaver::theOldContentGoesToTheFirstPlaceThatTakesIt_data()
{
    QTest::addColumn<QString>("tmpDir");  // "missing", "empty", "unwritable", "full" or "" (as it is)
    QTest::addColumn<QString>("cache");   // "own", "none" (no XDG_CACHE_HOME, empty HOME), "root's" or "full"
    QTest::addColumn<QString>("reason");  // of a refusal, with %folder, %disk, %locked and %home; empty when saved
    const QString folderRefused = QStringLiteral("Cannot keep the old content in \"%folder\": Permission denied; ");
    const QString advice = QStringLiteral(". Save it under another name, or in a folder you can write");
    QTest::newRow("temporary folder missing") << "missing" << "own" << QString();
    QTest::newRow("temporary folder named empty") << "empty" << "own" << QString();
    QTest::newRow("temporary folder unwritable") << "unwritable" << "own" << QString();
    QTest::newRow("temporary folder on a full disk") << "full" << "own" << QString();
    QTest::newRow("cache folder on a full disk: the temporary folder") << "" << "full" << QString();
    QTest::newRow("no cache folder named: the temporary folder") << "empty" << "none" << QString();
    QTest::newRow("cache folder in root's home: the temporary folder") << "" << "root's" << QString();
    QTest::newRow("cache folder full, temporary folder unwritable")
        << "unwritable" << "full"
        << folderRefused + "in \"%disk/Tarvo/kept\": No space left on device; in \"%locked\": Permission denied"
               + advice;
    QTest::newRow("no cache folder, temporary folder on a full disk")
        << "full" << "none"
        << folderRefused + "in \"%home/.cache/Tarvo/kept\": Permission denied; in \"%disk\": No space left on device"
               + advice;
}

// The file's folder takes no copy (the user cannot write it), so the old
// content goes to the user's cache folder, whatever the temporary folder is;
// where that cannot take it, to the temporary folder. Where none can, the
// save fails naming each place and why, the file as it was. Nothing is left
// in the working folder, nor a copy anywhere.
void tst_FileSaver::theOldContentGoesToTheFirstPlaceThatTakesIt()
{
    QFETCH(QString, tmpDir);
    QFETCH(QString, cache);
    QFETCH(QString, reason);
    if (ChildRun::isChild()) {
        const QByteArray disk = qgetenv("ZEL_SMALL_DISK");
        if (tmpDir == QLatin1String("full") || cache == QLatin1String("full")) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
                QSKIP("no file system of its own can be mounted here");
            }
            QVERIFY(QDir().mkpath(QFile::decodeName(disk + "/Tarvo/kept")));
            for (const char* part : {"", "/Tarvo", "/Tarvo/kept"})
                QVERIFY(OtherUser::setOwner(QFile::decodeName(disk + part), OtherUser::c_user, OtherUser::c_group, 0700));
            QFile filler(QFile::decodeName(disk + "/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (filler.write(QByteArray(4096, 'f')) > 0) {
            }
        }
        QVERIFY(::chdir(qgetenv("ZEL_WORK_FOLDER").constData()) == 0);
        QVERIFY(OtherUser::become());
        QString failure;
        const bool saved = zel::FileSaver::save(qEnvironmentVariable("ZEL_SAVED_FILE"), newBytes(), &failure);
        QCOMPARE(saved, reason.isEmpty());
        const passwd* account = ::getpwuid(OtherUser::c_user);
        QVERIFY(account);
        QString expected = reason;
        expected.replace(QStringLiteral("%folder"), QFileInfo(qEnvironmentVariable("ZEL_SAVED_FILE")).path())
            .replace(QStringLiteral("%disk"), QFile::decodeName(disk))
            .replace(QStringLiteral("%locked"), qEnvironmentVariable("ZEL_LOCKED_FOLDER"))
            .replace(QStringLiteral("%home"), QFile::decodeName(account->pw_dir));
        QCOMPARE(failure, expected);
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir base;
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    const QDir dir(base.path());
    const QString folder = dir.filePath(QStringLiteral("shared"));
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString locked = dir.filePath(QStringLiteral("locked"));
    const QString disk = dir.filePath(QStringLiteral("disk"));
    const QString temporary = dir.filePath(QStringLiteral("tmp")); // the temporary folder "as it is"
    for (const QString& made : {folder, work, locked, disk, temporary})
        QVERIFY(QDir().mkdir(made));
    QVERIFY(::chmod(QFile::encodeName(temporary).constData(), 01777) == 0);
    QVERIFY(OtherUser::setOwner(work, OtherUser::c_user, OtherUser::c_group, 0755));
    const QString file = QDir(folder).filePath(QStringLiteral("saved.txt"));
    QVERIFY(FailingWrite::writeFile(file, FailingWrite::oldBytes()));
    QVERIFY(OtherUser::setOwner(file, OtherUser::c_user, OtherUser::c_group, 0644));
    const QString ownCache = userCache(base.path());
    QVERIFY(!ownCache.isEmpty());
    QStringList environment{QStringLiteral("ZEL_SAVED_FILE=") + file, QStringLiteral("ZEL_WORK_FOLDER=") + work,
                            QStringLiteral("ZEL_SMALL_DISK=") + disk, QStringLiteral("ZEL_LOCKED_FOLDER=") + locked,
                            QStringLiteral("XDG_STATE_HOME=") + userState(ownCache)};
    QStringList unset;
    if (tmpDir == QLatin1String("missing"))
        environment << QStringLiteral("TMPDIR=") + dir.filePath(QStringLiteral("missing"));
    else if (tmpDir == QLatin1String("empty"))
        environment << QStringLiteral("TMPDIR=");
    else if (tmpDir == QLatin1String("unwritable"))
        environment << QStringLiteral("TMPDIR=") + locked;
    else if (tmpDir == QLatin1String("full"))
        environment << QStringLiteral("TMPDIR=") + disk;
    else
        environment << QStringLiteral("TMPDIR=") + temporary;
    if (cache == QLatin1String("own"))
        environment << QStringLiteral("XDG_CACHE_HOME=") + ownCache;
    else if (cache == QLatin1String("full"))
        environment << QStringLiteral("XDG_CACHE_HOME=") + disk;
    else if (cache == QLatin1String("root's"))
        environment << QStringLiteral("HOME=/root");
    else
        environment << QStringLiteral("HOME=");
    if (cache != QLatin1String("own") && cache != QLatin1String("full"))
        unset << QStringLiteral("XDG_CACHE_HOME");
    QVERIFY(OtherUser::setOwner(folder, 0, 0, 0755)); // no copy beside the file
    const QStringList entries = entriesOf(folder);

    const ChildRun child = ChildRun::runCurrentTest(environment, unset);
    QVERIFY2(child.finished && !child.died(), child.output().constData());
    if (child.standardOutput.contains("SKIP   :"))
        QSKIP("no file system of its own can be mounted here");

    QVERIFY(contentOf(file) == (reason.isEmpty() ? newBytes() : FailingWrite::oldBytes()));
    QCOMPARE(entriesOf(folder), entries);
    QCOMPARE(entriesOf(work), QStringList());
    QCOMPARE(keptCopiesIn(ownCache), QStringList());
    QCOMPARE(entriesOf(temporary), QStringList());
}

ZEL_TEST_GUILESS_MAIN(tst_FileSaver)
#include "tst_FileSaver.moc"
