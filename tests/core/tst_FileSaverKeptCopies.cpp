#include "TestMain.h"

// The copy of a file's old content that a save in place keeps: where it
// lies, who reads it, the record that makes it the library's, and what the
// user is told of it after a save that did not end. Children run as other
// users, as the users of a shared folder meet it.
#include "ChildRun.h"
#include "FailingWrite.h"
#include "FileAttributes.h"
#include "OtherUser.h"
#include "SavedFiles.h"

#include <zel/FileSaver.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <csignal>

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SavedFiles;

namespace {
// "saved.txt" with the old content in the shared folder, with a second name
// so that it is saved in place, given to `owner` in the shared group with
// `mode`; the folder becomes the user's, set-group-ID. Empty on failure.
QString sharedFileSavedInPlace(const QString& folder, uint owner, uint mode)
{
    const QString file = QDir(folder).filePath(QStringLiteral("saved.txt"));
    const bool made =
        FailingWrite::writeFile(file, FailingWrite::oldBytes())
        && ::link(QFile::encodeName(file).constData(), QFile::encodeName(file + QStringLiteral(".2")).constData()) == 0
        && OtherUser::setOwner(file, owner, OtherUser::c_sharedGroup, mode)
        && OtherUser::setOwner(folder, OtherUser::c_user, OtherUser::c_sharedGroup, 02775);
    return made ? file : QString();
}
} // namespace

class tst_FileSaverKeptCopies : public QObject
{
    Q_OBJECT

private slots:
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

void tst_FileSaverKeptCopies::aKilledSaveLeavesTheOldContentInANamedCopy_data()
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
void tst_FileSaverKeptCopies::aKilledSaveLeavesTheOldContentInANamedCopy()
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

void tst_FileSaverKeptCopies::filesOfACopysNameAreNeverTaken_data()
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
void tst_FileSaverKeptCopies::filesOfACopysNameAreNeverTaken()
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

void tst_FileSaverKeptCopies::aStrandedSaveIsToldOnlyToItsUser()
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
    const QString file = sharedFileSavedInPlace(folder, OtherUser::c_user, 0664);
    QVERIFY(!file.isEmpty());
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

void tst_FileSaverKeptCopies::aCopyIsReadByTheFilesReadersAlone_data()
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
void tst_FileSaverKeptCopies::aCopyIsReadByTheFilesReadersAlone()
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
    const QString file = sharedFileSavedInPlace(folder, fileOwner, fileMode);
    QVERIFY(!file.isEmpty());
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

void tst_FileSaverKeptCopies::aCopyThatNeedsAListWhereNoneCanBeSet_data()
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
void tst_FileSaverKeptCopies::aCopyThatNeedsAListWhereNoneCanBeSet()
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

void tst_FileSaverKeptCopies::theOldContentGoesToTheFirstPlaceThatTakesIt_data()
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
void tst_FileSaverKeptCopies::theOldContentGoesToTheFirstPlaceThatTakesIt()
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

ZEL_TEST_GUILESS_MAIN(tst_FileSaverKeptCopies)
#include "tst_FileSaverKeptCopies.moc"
