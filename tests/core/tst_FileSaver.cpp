#include "TestMain.h"

// Writing a user's file over an old one: the old file is replaced only once
// the whole new content is written, a failure leaves it and nothing else,
// and a device is written in place, never replaced by a file.
#include "ChildRun.h"
#include "FailingWrite.h"
#include "FileAttributes.h"
#include "HeldLock.h"
#include "OtherUser.h"
#include "SavedFiles.h"
#include "SpecialPaths.h"
#include "TestWaits.h"

#include <zel/FileSaver.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace SavedFiles;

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

ZEL_TEST_GUILESS_MAIN(tst_FileSaver)
#include "tst_FileSaver.moc"
