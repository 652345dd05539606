/*
 * Checks that PreferencesIF keeps typed settings, writes them to a file and tells the user when it
 * cannot. Values pass through this facade to the store zel::Preferences, which reads its file when
 * a kind is given to instance() and writes it on saveData(). Tests that need another user, a limit
 * or a killed process run part of themselves in a child, while the parent prepares the files and
 * checks them afterwards. The environment, the facade and the message setting are shared within a
 * process, so a test sets the folder variables before it asks for an instance.
 */
#include "TestMain.h"

#include <zel/FileSaver.h>
#include <zel/MessageHandler.h>
#include <zel/Preferences.h>
#include <zel/PreferencesIF.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include "CerrCapture.h"
#include "ChildRun.h"
#include "FailingWrite.h"
#include "FileAttributes.h"
#include "HeldLock.h"
#include "OtherUser.h"
#include "ScopedLocale.h"

#include <QProcess>

#include <csignal>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

class tst_PreferencesIF : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void regularAccessBeforeInitialisationIsFatal();

    void kindIsMappedForTheStore_data();
    void kindIsMappedForTheStore();
    void typedValuesRoundTrip();
    void numbersIgnoreTheUserLocale();
    void changeSequenceTellsWhatChanged();
    void savedValuesComeBackAfterRestart();
    void saveThatCannotReachTheFileIsTold_data();
    void saveThatCannotReachTheFileIsTold();
    void saveKeepsWhatTheFileWasToItsUsers_data();
    void saveKeepsWhatTheFileWasToItsUsers();
    void fullDiskIsToldWithTheSystemsReason();
    void saveKeepsAccessListAndAttributes_data();
    void saveKeepsAccessListAndAttributes();
    void saveWaitsForAnotherSaveOfTheFile_data();
    void saveWaitsForAnotherSaveOfTheFile();
    void aStartAfterAStoppedSaveCleansUp_data();
    void aStartAfterAStoppedSaveCleansUp();
    void aCopyTheStartCouldNotPutBackIsTold();
    void aStoppedSaveOfAnotherFileIsToldAtTheStart();
    void filesOfACopysNameNeverBecomeTheSettings();

private:
    QTemporaryDir m_configHome;
};

void tst_PreferencesIF::initTestCase()
{
    QVERIFY(m_configHome.isValid());
    // This has to come before the first instance, because the store takes its file path from this
    // variable. It keeps the tests away from the settings of the person who runs them.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
}

void tst_PreferencesIF::regularAccessBeforeInitialisationIsFatal()
{
    // QtTest runs the slots in the order of their declaration, so no kind has been given yet. Once
    // instance(kind) has been called in a process, plain instance() is allowed, as the next test
    // shows.
    ZEL_VERIFY_CHILD_DIES(PreferencesIF::instance(),
                          "ASSERTION FAILED: The PreferencesIF class needs to be initialized with "
                          "Application before obtaining regular instances.");
}

void tst_PreferencesIF::kindIsMappedForTheStore_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("storeKind");
    QTest::newRow("0 stays") << 0 << 0;
    QTest::newRow("1 stays") << 1 << 1;
    QTest::newRow("2 stays") << 2 << 2;
    QTest::newRow("3 stays") << 3 << 3;
    QTest::newRow("4 stays") << 4 << 4;
    // Numbers outside 0 to 4 become 2, whether they lie above or below the range.
    QTest::newRow("7 becomes 2") << 7 << 2;
    QTest::newRow("-1 becomes 2") << -1 << 2;
}

void tst_PreferencesIF::kindIsMappedForTheStore()
{
    QFETCH(int, kind);
    QFETCH(int, storeKind);
    // The cast lets values without an enumerator through, which the rows 7 and -1 need.
    PreferencesIF* facade = PreferencesIF::instance(PreferencesIF::AppType(kind));
    QCOMPARE(PreferencesIF::instance(), facade);
    QCOMPARE(int(zel::Preferences::instance()->kind()), storeKind);
}

void tst_PreferencesIF::typedValuesRoundTrip()
{
    PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::PostProcessing);
    const QString key = QString::fromUtf8("Größe der Schrift");
    preferences->setPrefValue(key, QString::fromUtf8("Çà et là"));
    QCOMPARE(preferences->getPrefValue(key, false), QString::fromUtf8("Çà et là"));
    // The store has to hold the same key and value as UTF-8. The literal is split after \x9f
    // because a hex escape takes all hex digits that follow, and the "e" of the word would be read
    // as one of them.
    QCOMPARE(zel::Preferences::instance()->getPrefValue("Gr\xc3\xb6\xc3\x9f""e der Schrift", false),
             std::string("\xc3\x87\xc3\xa0 et l\xc3\xa0"));

    preferences->setPrefValue(QStringLiteral("Save State Frequency"), 15);
    // 2.5 has an exact binary form, so the value can be compared without rounding on its way
    // through the text.
    preferences->setPrefValue(QStringLiteral("Line Width"), 2.5f);
    preferences->setPrefValue(QStringLiteral("Enable Beta Features"), true);
    QCOMPARE(preferences->getIntValue(QStringLiteral("Save State Frequency"), false), 15);
    QCOMPARE(preferences->getFloatValue(QStringLiteral("Line Width"), false), 2.5f);
    QCOMPARE(preferences->getBoolValue(QStringLiteral("Enable Beta Features"), false), true);
    // Values are kept as text whatever type they were set with: the bool reads back as "true".
    QCOMPARE(preferences->getPrefValue(QStringLiteral("Enable Beta Features"), false), QStringLiteral("true"));
    // A missing key is no error: it gives an empty text, or 0 when read as a number.
    QCOMPARE(preferences->getPrefValue(QStringLiteral("No Such Key"), false), QString());
    QCOMPARE(preferences->getIntValue(QStringLiteral("No Such Key"), false), 0);
}

void tst_PreferencesIF::numbersIgnoreTheUserLocale()
{
    const ScopedLocale decimalComma("de_DE.UTF-8");
    if (!decimalComma.active())
        QSKIP("the de_DE.UTF-8 locale is not generated on this machine");
    PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::PostProcessing);
    preferences->setPrefValue(QStringLiteral("Point Size"), 1.25f);
    // With the decimal comma of this locale, a conversion that follows the user's settings would
    // store "1,25", and would stop reading "1.25" at the point and give 1.
    const QString stored = preferences->getPrefValue(QStringLiteral("Point Size"), false);
    const float read = preferences->getFloatValue(QStringLiteral("Point Size"), false);
    QCOMPARE(stored, QStringLiteral("1.25"));
    QCOMPARE(read, 1.25f);
}

void tst_PreferencesIF::changeSequenceTellsWhatChanged()
{
    PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::PreProcessing);
    preferences->setPrefValue(QStringLiteral("Kept"), QStringLiteral("same"));
    preferences->setPrefValue(QStringLiteral("Changed"), QStringLiteral("old"));
    // The state at this call is what later changes are measured against, so the two values set
    // above do not count as changes.
    preferences->startChangeSequence();

    preferences->setPrefValue(QStringLiteral("Kept"), QStringLiteral("same"));
    preferences->setPrefValue(QStringLiteral("Changed"), QStringLiteral("new"));
    preferences->setPrefValue(QStringLiteral("Added"), 3);

    // Setting a value equal to the old one is no change, and neither is a key that was not set. A
    // new value and a new key both count.
    QVERIFY(!preferences->paramChanged(QStringLiteral("Kept")));
    QVERIFY(preferences->paramChanged(QStringLiteral("Changed")));
    QVERIFY(preferences->paramChanged(QStringLiteral("Added")));
    QVERIFY(!preferences->paramChanged(QStringLiteral("Untouched")));

    // A new sequence forgets the changes of the last one, though the value is still "new" and not
    // "old".
    preferences->startChangeSequence();
    QVERIFY(!preferences->paramChanged(QStringLiteral("Changed")));
}

void tst_PreferencesIF::savedValuesComeBackAfterRestart()
{
    PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::Meshing);
    preferences->setPrefValue(QStringLiteral("Enable Directory Mapping 1"), true);
    // The slash in the key and the non-ASCII letter in the value both have to survive being
    // written to the file and read again.
    preferences->setPrefValue(QStringLiteral("Remote/Path"), QString::fromUtf8("/home/jürgen"));
    // In spite of its name this value is saved, as it is set before saveData(); it comes back
    // below. Only "Unsaved after save" is lost.
    preferences->setPrefValue(QStringLiteral("Unsaved"), QStringLiteral("x"));
    preferences->saveData();
    preferences->setPrefValue(QStringLiteral("Unsaved after save"), QStringLiteral("y"));

    const QString file = QString::fromStdString(zel::Preferences::instance()->filePath());
    QVERIFY2(file.startsWith(m_configHome.path()), qPrintable(file));
    QVERIFY(QFile::exists(file));

    // Another kind, then back: the values are read from the file again.
    PreferencesIF::instance(PreferencesIF::Launcher);
    // The facade is one object for all kinds, so the same pointer now shows the Launcher values,
    // where this key does not exist. Changing the kind also drops what was not saved, which the
    // last check of this test shows.
    QCOMPARE(preferences->getPrefValue(QStringLiteral("Unsaved"), false), QString());
    PreferencesIF::instance(PreferencesIF::Meshing);
    QVERIFY(preferences->getBoolValue(QStringLiteral("Enable Directory Mapping 1"), false));
    QCOMPARE(preferences->getPrefValue(QStringLiteral("Remote/Path"), false), QString::fromUtf8("/home/jürgen"));
    QCOMPARE(preferences->getPrefValue(QStringLiteral("Unsaved"), false), QStringLiteral("x"));
    QCOMPARE(preferences->getPrefValue(QStringLiteral("Unsaved after save"), false), QString());
}

namespace {

// A file that cannot be opened gives the same empty result as an empty file. A test that needs a
// real file therefore has to check that the bytes are not empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system entries are included, so a leftover whose name starts with a dot is seen too.
// The names come sorted, so two lists can be compared directly; a missing folder gives an empty
// list.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A settings folder and a cache folder of the test's own, and the messages
// on standard error, until the object goes.
class OwnSettingsFolders
{
public:
    OwnSettingsFolders()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
        MessageHandler::instance()->setMessageBoxVisibility(false);
        // The folder is made here so that a test can lay a settings file in it before the store
        // reads or writes anything.
        QDir().mkpath(settingsFolder().path());
    }
    ~OwnSettingsFolders()
    {
        // The body runs before the members are destroyed, so the variables no longer name the two
        // temporary folders when these are removed.
        qputenv("XDG_CONFIG_HOME", m_configBefore);
        qputenv("XDG_CACHE_HOME", m_cacheBefore);
        MessageHandler::instance()->setMessageBoxVisibility(true);
    }
    // A second object with the same saved values would put the environment back a second time, at
    // a moment when it may belong to another test.
    OwnSettingsFolders(const OwnSettingsFolders&) = delete;
    OwnSettingsFolders& operator=(const OwnSettingsFolders&) = delete;

    QDir settingsFolder() const { return QDir(m_home.filePath(QStringLiteral("Tarvo"))); }

private:
    // The initialisers run before the constructor's body, so these hold the values from before the
    // change.
    const QByteArray m_configBefore = qgetenv("XDG_CONFIG_HOME");
    const QByteArray m_cacheBefore = qgetenv("XDG_CACHE_HOME");
    QTemporaryDir m_home;
    QTemporaryDir m_cache;
};

// The files in the folder and in those below it.
QStringList filesUnder(const QString& folder)
{
    // A missing folder gives an empty list, so a check for nothing left behind also passes when
    // the folder was not made at all.
    QStringList files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (found.hasNext())
        files << found.next();
    return files;
}

} // namespace

void tst_PreferencesIF::saveThatCannotReachTheFileIsTold_data()
{
    QTest::addColumn<QString>("configHome"); // in a folder that also holds the regular file "plain"
    QTest::addColumn<QString>("folderAsFile"); // made a folder, in the configuration folder
    QTest::addColumn<qint64>("sizeLimit"); // set in a child process once an old file is written
    // An empty reason means that the save succeeds; otherwise this is the system's text inside the
    // expected message.
    QTest::addColumn<QString>("reason");
    QTest::newRow("writable") << "home" << QString() << qint64(0) << QString();
    QTest::newRow("folder is a regular file") << "plain" << QString() << qint64(0) << "Not a directory";
    QTest::newRow("file name is a folder") << "home" << "Tarvo/Meshing.ini" << qint64(0) << "Is a directory";
    // The limit of 4,096 bytes lies below the 8,009 characters of the second value, "/scratch/"
    // and 8,000 letters. The first, short value is saved before the limit is set.
    QTest::newRow("file too large") << "home" << QString() << qint64(4096) << "File too large";
}

// The user is told the file and the reason, the values stay for the session,
// and the old file stays as it was, with nothing left beside it.
void tst_PreferencesIF::saveThatCannotReachTheFileIsTold()
{
    QFETCH(QString, configHome);
    QFETCH(QString, folderAsFile);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, reason);
    // The size limit holds for the whole process, so this row runs in a child; otherwise the tests
    // that follow would write under the limit too.
    if (sizeLimit > 0)
        ZEL_RUN_IN_CHILD();
    QTemporaryDir folder;
    QFile plain(folder.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString home = folder.filePath(configHome);
    if (!folderAsFile.isEmpty())
        QVERIFY(QDir(home).mkpath(folderAsFile));
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // A failed QVERIFY or QCOMPARE returns from the function at once, so the shared settings are
    // put back by a guard and not by lines at the end.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CONFIG_HOME", before);
        MessageHandler::instance()->setMessageBoxVisibility(true);
    });
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
    MessageHandler::instance()->setMessageBoxVisibility(false); // the message on standard error

    PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::Meshing);
    const QString file = QString::fromStdString(zel::Preferences::instance()->filePath());
    // Shows that the store took its path from the variable just set. Otherwise the test would work
    // on the folder of an earlier test and prove nothing about this one.
    QVERIFY2(file.startsWith(home), qPrintable(file));
    preferences->setPrefValue(QStringLiteral("Temporary Directory"), QStringLiteral("/scratch/old"));
    {
        // Where the folder or the file name is unusable, this first save already fails. Its
        // message is caught and dropped here, so that the text checked below comes from the second
        // save only.
        CerrCapture toldAlready;
        preferences->saveData(); // an old file, where one can be written
    }
    const QByteArray oldBytes = bytesOf(file);
    const QStringList oldEntries = entriesOf(QFileInfo(file).path());
    if (sizeLimit > 0)
        QVERIFY(FailingWrite::limitFileSize(sizeLimit));

    const QString changed = QStringLiteral("/scratch/") + QString(8000, QLatin1Char('n'));
    preferences->setPrefValue(QStringLiteral("Temporary Directory"), changed);
    CerrCapture told;
    preferences->saveData();
    const QString expected =
        reason.isEmpty() ? QString()
                         : QStringLiteral("WARNING: The settings could not be saved to file\n%1\n%2\n"
                                          "They apply until the application ends.\n")
                               .arg(file, reason);
    QCOMPARE(QString::fromStdString(told.text()), expected);
    // The new value stays in memory whether or not the file could be written.
    QCOMPARE(preferences->getPrefValue(QStringLiteral("Temporary Directory"), false), changed);
    if (!reason.isEmpty()) {
        // In the rows where no file could be written at all, both sides are empty, and the list of
        // entries is what shows that nothing was added.
        QCOMPARE(bytesOf(file), oldBytes);
        QCOMPARE(entriesOf(QFileInfo(file).path()), oldEntries);
    }
}

void tst_PreferencesIF::saveKeepsWhatTheFileWasToItsUsers_data()
{
    using namespace OtherUser;
    // The settings file "Tarvo/Meshing.ini" in its folder "Tarvo", or a link to
    // "real.ini" there, through the links named.
    QTest::addColumn<uint>("folderOwner");
    // Modes are given in octal as for chmod: 0775 lets the group write into the folder, while
    // 02755 does not and makes new files take the folder's group.
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("fileOwner");
    QTest::addColumn<uint>("fileGroup");
    QTest::addColumn<uint>("fileMode");
    QTest::addColumn<bool>("secondName"); // a hard link "other.ini"
    QTest::addColumn<QStringList>("links"); // "Meshing.ini" -> links[0] -> ... -> "real.ini"
    QTest::addColumn<QString>("reason");
    const QStringList none;
    QTest::newRow("another owner, shared group")
        << uint(c_otherUser) << 0775u << uint(c_otherUser) << uint(c_sharedGroup) << 0664u << false << none << QString();
    // The user may write the file through its group but may not create anything in the folder, so
    // there is no place beside the file for a copy of the old content. %file and %folder are
    // filled in by the child, because the paths are known only when the test runs.
    QTest::newRow("another owner's group-writable file in a root-owned folder: refused")
        << 0u << 02755u << uint(c_otherUser) << uint(c_sharedGroup) << 0660u << false << none
        << QStringLiteral("The old content of \"%file\" could be kept only where the file's owner cannot read it: "
                          "\"%folder\" takes no copy (Permission denied). Save it under another name, or in a "
                          "folder you can write, or ask the file's owner to save it");
    // A file with two names has to be written in place: putting a new file under one name would
    // leave the old content under the other.
    QTest::newRow("two hard links") << uint(c_user) << 0755u << uint(c_user) << uint(c_group) << 0600u << true << none
                                    << QString();
    // The user owns the file but cannot add or rename anything in its folder, so here too only a
    // write in place can succeed.
    QTest::newRow("folder the user cannot write")
        << 0u << 0755u << uint(c_user) << uint(c_group) << 0644u << false << none << QString();
    QTest::newRow("link to a link to the file")
        << uint(c_user) << 0755u << uint(c_user) << uint(c_group) << 0640u << false << QStringList{"middle.ini"} << QString();
    QTest::newRow("chain of three links") << uint(c_user) << 0755u << uint(c_user) << uint(c_group) << 0640u << false
                                          << QStringList{"middle.ini", "last.ini"} << QString();
    QTest::newRow("link loop") << uint(c_user) << 0755u << uint(c_user) << uint(c_group) << 0640u << false
                               << QStringList{"Meshing.ini"} << "Too many levels of symbolic links";
}

// Saved by an ordinary user: the file at the end of the link chain holds the
// new values and keeps its owner, group, mode and other names; the links stay.
void tst_PreferencesIF::saveKeepsWhatTheFileWasToItsUsers()
{
    QFETCH(uint, folderOwner);
    QFETCH(uint, folderMode);
    QFETCH(uint, fileOwner);
    QFETCH(uint, fileGroup);
    QFETCH(uint, fileMode);
    QFETCH(bool, secondName);
    QFETCH(QStringList, links);
    QFETCH(QString, reason);
    // A last link that leads back to the settings name closes the circle, so there is no real file
    // at the end.
    const bool loop = !links.isEmpty() && links.last() == QLatin1String("Meshing.ini");
    // The same function runs in both processes. The child does the saving in this block and
    // returns; the parent skips it, prepares the files below, starts the child and checks the
    // result.
    if (ChildRun::isChild()) {
        // initTestCase() sets XDG_CONFIG_HOME in each process that runs it, so the parent passes
        // the folder under another name, and it is put into place here.
        qputenv("XDG_CONFIG_HOME", qgetenv("ZEL_SETTINGS_HOME"));
        // The user is changed before the store is asked for, so the file is both read and saved
        // with that user's rights and not with root's.
        QVERIFY(OtherUser::become());
        MessageHandler::instance()->setMessageBoxVisibility(false); // the message on standard error
        PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::Meshing);
        // A link loop leads to no file that could be read, so the old value is missing in that
        // row.
        QCOMPARE(preferences->getPrefValue(QStringLiteral("Kept"), false), loop ? QString() : "old");
        preferences->setPrefValue(QStringLiteral("Temporary Directory"), QStringLiteral("/scratch/new"));
        CerrCapture told;
        preferences->saveData();
        const QString file = QString::fromStdString(zel::Preferences::instance()->filePath());
        QCOMPARE(QString::fromStdString(told.text()),
                 reason.isEmpty() ? QString()
                                  : QStringLiteral("WARNING: The settings could not be saved to file\n%1\n%2\n"
                                                   "They apply until the application ends.\n")
                                        .arg(file, QString(reason)
                                                       .replace(QStringLiteral("%file"), file)
                                                       .replace(QStringLiteral("%folder"), QFileInfo(file).path())));
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir home;
    QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0); // the user may pass
    const QDir folder(home.filePath(QStringLiteral("Tarvo")));
    QVERIFY(QDir().mkpath(folder.path()));
    const QString name = folder.filePath(QStringLiteral("Meshing.ini"));
    const QString file = links.isEmpty() ? name : folder.filePath(QStringLiteral("real.ini"));
    QString link = name;
    // Each round makes one link and moves on to its target. For links = {"middle.ini"} this gives
    // Meshing.ini -> middle.ini -> real.ini and stops at real.ini. With no links it stops at once.
    // For {"Meshing.ini"} the first link points to itself, and the second round finds it already
    // there and stops.
    for (const QString& target : links + QStringList{"real.ini"}) {
        if (link == file || QFileInfo(link).isSymLink()) // the chain's end, or back at its start
            break;
        QVERIFY(QFile::link(target, link));
        // lchown changes the link itself. A plain chown would follow it, and the target does not
        // exist yet at this point.
        QVERIFY(::lchown(QFile::encodeName(link).constData(), fileOwner, fileGroup) == 0);
        link = folder.filePath(target);
    }
    // The file holds the key "Temporary Directory" with its blank written as %20, so the checks on
    // the raw bytes use that form.
    const QByteArray oldBytes = "[Preferences]\nKept=old\nTemporary%20Directory=/scratch/old\n";
    if (!loop) {
        QVERIFY(FailingWrite::writeFile(file, oldBytes));
        QVERIFY(OtherUser::setOwner(file, fileOwner, fileGroup, fileMode));
    }
    const QString other = folder.filePath(QStringLiteral("other.ini"));
    if (secondName)
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()) == 0);
    QVERIFY(OtherUser::setOwner(folder.path(), folderOwner, OtherUser::c_sharedGroup, folderMode));
    // Taken after all links, owners and modes are set, since this is what the saved file is
    // compared with.
    const OtherUser::Status before = OtherUser::statusOf(file);
    const QStringList entries = entriesOf(folder.path());

    const QString cache = home.filePath(QStringLiteral("cache"));
    const QString state = home.filePath(QStringLiteral("state"));
    // The home folder belongs to root, so the child's user could not create these folders. They
    // are made here and given to that user, with no access for others.
    for (const QString& own : {cache, state})
        QVERIFY(QDir().mkdir(own) && OtherUser::setOwner(own, OtherUser::c_user, OtherUser::c_group, 0700));
    const ChildRun child = ChildRun::runCurrentTest(
        {QStringLiteral("ZEL_SETTINGS_HOME=") + home.path(), QStringLiteral("XDG_CACHE_HOME=") + cache,
         QStringLiteral("XDG_STATE_HOME=") + state});
    // The checks inside the child count for this test only through this line, which shows the
    // child's output when it did not end well.
    QVERIFY2(child.finished && !child.died(), child.output().constData());

    QCOMPARE(entriesOf(folder.path()), entries);
    QCOMPARE(filesUnder(cache + QStringLiteral("/Tarvo")), QStringList()); // no copy left
    QCOMPARE(filesUnder(state + QStringLiteral("/Tarvo")), QStringList()); // no draft or record left
    QStringList names{"Meshing.ini"};
    names += links;
    if (!loop)
        names.removeLast(); // the last link names the file
    if (links.isEmpty())
        names.clear();
    for (const QString& linkName : qAsConst(names))
        QVERIFY2(QFileInfo(folder.filePath(linkName)).isSymLink(), qPrintable(linkName));
    // Without a real file there is no owner, mode or content to compare, so the link checks above
    // are all that this row can show.
    if (loop)
        return;
    const OtherUser::Status after = OtherUser::statusOf(file);
    QCOMPARE(after.owner, before.owner);
    QCOMPARE(after.group, before.group);
    // Compared as octal text, so that a difference reads like a mode: 0640 would otherwise show as
    // 416.
    QCOMPARE(QString::number(after.mode, 8), QString::number(before.mode, 8));
    // For the file with two names this tells a write in place from a replacement: a new file put
    // under one name would have a link count of 1.
    QCOMPARE(after.links, before.links);
    const QByteArray saved = bytesOf(file);
    if (!reason.isEmpty()) {
        QCOMPARE(saved, oldBytes);
        return;
    }
    QVERIFY2(saved.contains("Temporary%20Directory=/scratch/new") && saved.contains("Kept=old"), saved.constData());
    if (secondName)
        QCOMPARE(bytesOf(other), saved);
}

// On a file system with no room left (a small one of its own, in a mount
// namespace of the child's own), the user is told the system's reason.
void tst_PreferencesIF::fullDiskIsToldWithTheSystemsReason()
{
    // The mounts below change what the whole process sees, so they are made in a child and do not
    // reach the tests that follow.
    ZEL_RUN_IN_CHILD();
    QTemporaryDir disk;
    const QByteArray mountPoint = QFile::encodeName(disk.path());
    // The order matters. The process first gets its own mount namespace, then everything below "/"
    // is made private so that no mount spreads back to the machine, and only then is the 64 KB
    // file system mounted. This takes rights an ordinary user often lacks, hence the skip.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no file system of its own can be mounted here");
    // Guards run in reverse order of declaration, so the mount goes before the QTemporaryDir
    // removes its folder. MNT_DETACH detaches it even if something still uses it.
    const auto unmount = qScopeGuard([&mountPoint] { ::umount2(mountPoint.constData(), MNT_DETACH); });
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CONFIG_HOME", before);
        MessageHandler::instance()->setMessageBoxVisibility(true);
    });
    qputenv("XDG_CONFIG_HOME", mountPoint);
    MessageHandler::instance()->setMessageBoxVisibility(false);
    PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::Meshing);
    preferences->setPrefValue(QStringLiteral("Temporary Directory"), QStringLiteral("/scratch/old"));
    {
        CerrCapture toldAlready;
        preferences->saveData();
    }
    const QString file = QString::fromStdString(zel::Preferences::instance()->filePath());
    const QByteArray oldBytes = bytesOf(file);
    // Makes sure that the first save reached the small disk. Otherwise the last comparison would
    // pass with two empty results.
    QVERIFY(!oldBytes.isEmpty());
    QFile filler(disk.filePath(QStringLiteral("filler")));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Without buffering each write goes straight to the file system, so a full disk shows at once
    // as a result of 0 or less. 64 KB holds at most 16 blocks of 4,096 bytes, so the loop is
    // short.
    while (filler.write(QByteArray(4096, 'f')) > 0) {
    }
    filler.close();

    // The value is longer than before by about two blocks, so it cannot fit into the space that
    // the old file already has.
    preferences->setPrefValue(QStringLiteral("Temporary Directory"), QStringLiteral("/scratch/") + QString(8000, 'n'));
    CerrCapture told;
    preferences->saveData();
    QCOMPARE(QString::fromStdString(told.text()),
             QStringLiteral("WARNING: The settings could not be saved to file\n%1\nNo space left on device\n"
                            "They apply until the application ends.\n")
                 .arg(file));
    QCOMPARE(bytesOf(file), oldBytes);
}

void tst_PreferencesIF::saveKeepsAccessListAndAttributes_data()
{
    QTest::addColumn<bool>("folderWritable"); // by the user; else the file is written in place
    QTest::newRow("replaced") << true;
    QTest::newRow("written in place") << false;
}

// The user's own settings file, shared with a colleague through its list and
// marked with an attribute, keeps both and its mode: the group never gains
// the list's mask.
void tst_PreferencesIF::saveKeepsAccessListAndAttributes()
{
    QFETCH(bool, folderWritable);
    if (ChildRun::isChild()) {
        // The folder comes under its own variable because initTestCase() has already pointed
        // XDG_CONFIG_HOME elsewhere in this process.
        qputenv("XDG_CONFIG_HOME", qgetenv("ZEL_SETTINGS_HOME"));
        QVERIFY(OtherUser::become());
        MessageHandler::instance()->setMessageBoxVisibility(false);
        PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::Meshing);
        preferences->setPrefValue(QStringLiteral("Temporary Directory"), QStringLiteral("/scratch/new"));
        CerrCapture told;
        preferences->saveData();
        QCOMPARE(QString::fromStdString(told.text()), QString());
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir home;
    QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
    const QDir folder(home.filePath(QStringLiteral("Tarvo")));
    QVERIFY(QDir().mkpath(folder.path()));
    const QString file = folder.filePath(QStringLiteral("Meshing.ini"));
    QVERIFY(FailingWrite::writeFile(file, "[Preferences]\nKept=old\n"));
    QVERIFY(OtherUser::setOwner(file, OtherUser::c_user, OtherUser::c_group, 0640));
    // The entry for user 1001 brings a mask of rw, and the group bits of the mode then show the
    // mask: 0640 reads as 0660, though the owning group itself may still only read. A save that
    // copied the mode without the list would give that group the right to write.
    if (!FileAttributes::setAccessList(file, {QStringLiteral("-m"), QStringLiteral("u:1001:rw")}))
        QSKIP("the test folder's file system takes no access-control list, or setfacl is missing");
    if (!FileAttributes::setAttribute(file, "user.note", "shared with the team"))
        QSKIP("the test folder's file system takes no user attributes");
    // A folder owned by root with mode 0755 lets the user pass but not create files, which forces
    // the write in place. When the user owns the folder, the file can be replaced by a new one,
    // which starts without the list and the attribute.
    QVERIFY(OtherUser::setOwner(folder.path(), folderWritable ? OtherUser::c_user : 0, 0, 0755));
    const QString cache = home.filePath(QStringLiteral("cache"));
    const QString state = home.filePath(QStringLiteral("state"));
    for (const QString& own : {cache, state})
        QVERIFY(QDir().mkdir(own) && OtherUser::setOwner(own, OtherUser::c_user, OtherUser::c_group, 0700));
    // Read after the list is set, so that the group bits in this mode already include the mask.
    const OtherUser::Status before = OtherUser::statusOf(file);
    const QByteArray list = FileAttributes::accessListOf(file);

    const ChildRun child = ChildRun::runCurrentTest(
        {QStringLiteral("ZEL_SETTINGS_HOME=") + home.path(), QStringLiteral("XDG_CACHE_HOME=") + cache,
         QStringLiteral("XDG_STATE_HOME=") + state});
    QVERIFY2(child.finished && !child.died(), child.output().constData());

    QVERIFY2(bytesOf(file).contains("Temporary%20Directory=/scratch/new"), bytesOf(file).constData());
    // The list is compared as well as the mode below, because the mode shows only the mask and not
    // the entry for user 1001.
    QCOMPARE(FileAttributes::accessListOf(file), list);
    QCOMPARE(FileAttributes::attributeOf(file, "user.note"), QByteArray("shared with the team"));
    QCOMPARE(QString::number(OtherUser::statusOf(file).mode, 8), QString::number(before.mode, 8));
    // The settings file has to be the only entry: neither a draft nor a copy of the old content
    // stays beside it.
    QCOMPARE(entriesOf(folder.path()), QStringList{"Meshing.ini"});
}

void tst_PreferencesIF::saveWaitsForAnotherSaveOfTheFile_data()
{
    QTest::addColumn<bool>("secondName"); // a hard link: the file is written in place, else replaced
    QTest::addColumn<bool>("readLock");   // another program reads the file under a lock, else saves it
    QTest::addColumn<QString>("reason");
    // The two reasons differ in what the other program holds: a write lock is told as a save in
    // progress, a read lock as a locked file.
    QTest::newRow("saved in place by another program") << true << false << "The file is being saved by another program";
    QTest::newRow("replace: saved in place by another program")
        << false << false << "The file is being saved by another program";
    QTest::newRow("read under a lock by another program") << true << true << "The file is locked by another program";
}

// Another program saves the settings file in place or reads it under a lock,
// and holds it: the save, in place or by replacing it, waits a bounded time,
// then says what holds the file, and the file stays as the other program
// leaves it.
void tst_PreferencesIF::saveWaitsForAnotherSaveOfTheFile()
{
    QFETCH(bool, secondName);
    QFETCH(bool, readLock);
    QFETCH(QString, reason);
    // This object has to come before the instance, since it sets the folder from which the store
    // takes its path.
    const OwnSettingsFolders folders;
    const QDir folder = folders.settingsFolder();
    QVERIFY(folder.exists());
    const QString file = folder.filePath(QStringLiteral("Meshing.ini"));
    const QByteArray oldBytes = "[Preferences]\nKept=old\n";
    QVERIFY(FailingWrite::writeFile(file, oldBytes));
    // The second name makes the save write in place. Without it the file is replaced, and a lock
    // on the old file would not stop that by itself, so the save has to look for the lock in both
    // cases.
    if (secondName)
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(folder.filePath("other.ini")).constData())
                == 0);
    const QStringList entries = entriesOf(folder.path());
    PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::Meshing);
    // The rows use two kinds of lock: F_SETLK gives one that belongs to a process, F_OFD_SETLK one
    // that belongs to the open file. The instance is made before the lock is taken, so only the
    // save meets it.
    const HeldLock other(file, readLock ? HeldLock::Reader : HeldLock::Writer, readLock ? F_SETLK : F_OFD_SETLK);
    QVERIFY(other.isHeld());

    preferences->setPrefValue(QStringLiteral("Temporary Directory"), QStringLiteral("/scratch/new"));
    CerrCapture told;
    preferences->saveData();
    QCOMPARE(QString::fromStdString(told.text()),
             QStringLiteral("WARNING: The settings could not be saved to file\n%1\n%2\n"
                            "They apply until the application ends.\n")
                 .arg(file, reason));
    QCOMPARE(bytesOf(file), oldBytes);
    QCOMPARE(entriesOf(folder.path()), entries);
}

void tst_PreferencesIF::aStartAfterAStoppedSaveCleansUp_data()
{
    QTest::addColumn<bool>("secondName"); // a hard link: the file is written in place
    QTest::addColumn<QString>("stopped"); // "draft" (killed writing it), "in place" (in the write), "none"
    QTest::newRow("killed while writing the draft") << false << "draft";
    QTest::newRow("killed while writing the draft of a file with two names") << true << "draft";
    QTest::newRow("killed in the middle of a write in place") << true << "in place";
    QTest::newRow("nothing stopped: the user's own files, a colleague's link and copies' names") << false << "none";
}

// A save stopped by the end of its process leaves a draft, or a file half
// written with its old content in a copy: the next start removes the draft
// and puts the old content back, so the file holds one whole version, and
// says so. Only what the records of the user's saves name is touched: the
// user's own files, of any name (the copies' very form too), and a
// colleague's link named as a copy in the temporary folder, are neither
// read nor removed.
void tst_PreferencesIF::aStartAfterAStoppedSaveCleansUp()
{
    // The child fetches the same row as the parent, so both processes agree on which kind of stop
    // is tested.
    QFETCH(bool, secondName);
    QFETCH(QString, stopped);
    const bool writingInPlace = stopped == QLatin1String("in place");
    const QByteArray oldBytes = "[Preferences]\nKept=old\nTemporary%20Directory=/scratch/old\n";
    const QByteArray newBytes = "[Preferences]\nKept=new\nTemporary%20Directory=/scratch/new\n";
    if (ChildRun::isChild()) {
        qputenv("XDG_CONFIG_HOME", qgetenv("ZEL_SETTINGS_HOME"));
        if (writingInPlace) {
            // The saver is used directly, without the store, so that the write can be stopped at a
            // known byte.
            zel::FileSaver saver(qEnvironmentVariable("ZEL_SETTINGS_FILE"));
            // The first 30 bytes are the group line (14), "Kept=new" with its line feed (9) and
            // "Tempora" (7), so the file ends in the middle of a key.
            QVERIFY2(saver.write(newBytes.left(30)), qPrintable(saver.errorString()));
            // SIGKILL cannot be caught, so the saver's destructor does not run and the traces of
            // the unfinished save stay on disk.
            std::raise(SIGKILL);
        }
        // Killed by the file size limit in the middle of the draft's write.
        PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::Meshing);
        preferences->setPrefValue(QStringLiteral("Temporary Directory"), QString(20000, QLatin1Char('n')));
        // Only the soft limit is lowered, which needs no special rights. A write beyond it raises
        // SIGXFSZ, and that signal ends the process by default; the 20,000 characters lead the
        // draft past 8,192 bytes.
        rlimit limit{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &limit) == 0);
        limit.rlim_cur = 8192;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        preferences->saveData();
        // Reached only if the process survived the save, in which case the row has tested nothing.
        QFAIL("the size limit did not stop the save");
    }
    QTemporaryDir home;
    QTemporaryDir cache;
    QTemporaryDir state;
    QTemporaryDir temporary;
    const QDir folder(home.filePath(QStringLiteral("Tarvo")));
    QVERIFY(QDir().mkpath(folder.path()));
    const QString file = folder.filePath(QStringLiteral("Meshing.ini"));
    QVERIFY(FailingWrite::writeFile(file, oldBytes));
    if (secondName)
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(folder.filePath("other.ini")).constData())
                == 0);
    // These names resemble those of copies and drafts in several ways. A clean-up that searched by
    // name would take at least one of them.
    const QStringList usersFiles{"Meshing.ini.old",         "Meshing.ini.old.bak",    "Meshing.ini.old.backup",
                                 "Meshing.ini.old.202612",  "Meshing.ini.old.a1b2c3", "Meshing.ini.old-a1b2c3",
                                 "Meshing.ini.settings-99999999-a1b2c3"};
    for (const QString& usersFile : usersFiles) {
        // Each file holds its own name as the value of Kept, so if one of them were taken for the
        // settings, the value read would tell which.
        const QByteArray content = "[Preferences]\nKept=" + usersFile.toUtf8() + '\n';
        QVERIFY(FailingWrite::writeFile(folder.filePath(usersFile), content));
    }
    QVERIFY(QFile::link(usersFiles.first(), folder.filePath(QStringLiteral("Meshing.ini.old.Link01"))));
    // A colleague's text, linked where a copy in the temporary folder would lie.
    const QString colleagues = temporary.filePath(QStringLiteral("colleague.txt"));
    QVERIFY(FailingWrite::writeFile(colleagues, "[Preferences]\nKept=colleague\n"));
    QVERIFY(OtherUser::setOwner(colleagues, OtherUser::c_otherUser, OtherUser::c_sharedGroup, 0664));
    // The name is the full path with each slash turned into "%", and an ending:
    // /a/Tarvo/Meshing.ini gives %a%Tarvo%Meshing.ini.old.zzzzzz. replace() changes the string it
    // is called on, hence the temporary QString.
    const QString planted = temporary.filePath(QString(file).replace(QLatin1Char('/'), QLatin1Char('%'))
                                               + QStringLiteral(".old.zzzzzz"));
    QVERIFY(::link(QFile::encodeName(colleagues).constData(), QFile::encodeName(planted).constData()) == 0);
    // Taken before the save is stopped, so that anything the save adds to the folder can be found
    // by comparing with this list.
    QStringList entries = entriesOf(folder.path());
    const QStringList environment{QStringLiteral("ZEL_SETTINGS_HOME=") + home.path(),
                                  QStringLiteral("ZEL_SETTINGS_FILE=") + file,
                                  QStringLiteral("XDG_CACHE_HOME=") + cache.path(),
                                  QStringLiteral("XDG_STATE_HOME=") + state.path()};
    QString copy;
    if (stopped != QLatin1String("none")) {
        // The child is meant to be killed here, so crashed() is the good result. A child that
        // ended normally would have left nothing to clean up.
        const ChildRun child = ChildRun::runCurrentTest(environment, {}, ChildRun::Dies);
        QVERIFY2(child.crashed(), child.output().constData());
        QVERIFY2(!filesUnder(state.path()).isEmpty(), "the stopped save left no record: the test shows no clean-up");
    }
    if (writingInPlace) {
        QVERIFY(bytesOf(file).startsWith(newBytes.left(30)));
        QStringList copies = entriesOf(folder.path());
        // The copy is found as the one entry that was not there before, so the test does not
        // depend on how copies are named.
        for (const QString& entry : qAsConst(entries))
            copies.removeAll(entry);
        QCOMPARE(copies.size(), 1);
        copy = folder.filePath(copies.first());
    }
    // A user's file in the cache folder of a name like an old draft's.
    QVERIFY(QDir().mkpath(cache.filePath(QStringLiteral("Tarvo"))));
    const QString usersOwn = cache.filePath(QStringLiteral("Tarvo/settings-99999999-a1b2c3"));
    QVERIFY(FailingWrite::writeFile(usersOwn, "notes\n"));

    const QByteArrayList names{"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "TMPDIR"};
    QByteArrayList before;
    // The values are kept in the same order as the names, because the guard below pairs them by
    // index.
    for (const QByteArray& name : names)
        before << qgetenv(name.constData());
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < names.size(); ++i)
            qputenv(names.at(i).constData(), before.at(i));
    });
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    PreferencesIF* preferences = nullptr;
    {
        CerrCapture told;
        // This call is the start under test: giving the kind makes the store clean up after the
        // stopped save and then read the file. A draft is removed without a word; only old content
        // that is put back is told.
        preferences = PreferencesIF::instance(PreferencesIF::Meshing);
        QCOMPARE(QString::fromStdString(told.text()),
                 copy.isEmpty() ? QString()
                                : QStringLiteral("WARNING: The last save of the settings file \"%1\" did not end: its "
                                                 "old content is put back from \"%2\"\n")
                                      .arg(file, copy));
    }

    // The list from before the stopped save has to fit again, so the copy is gone and the user's
    // files and the link are all still there.
    QCOMPARE(entriesOf(folder.path()), entries);
    QCOMPARE(bytesOf(file), oldBytes);
    // The value in memory is "old" as well, so the file was put back before it was read and not
    // after.
    QCOMPARE(preferences->getPrefValue(QStringLiteral("Kept"), false), QStringLiteral("old"));
    for (const QString& usersFile : usersFiles)
        QCOMPARE(bytesOf(folder.filePath(usersFile)), "[Preferences]\nKept=" + usersFile.toUtf8() + '\n');
    QCOMPARE(bytesOf(planted), QByteArray("[Preferences]\nKept=colleague\n"));
    // The planted name starts with "%", which sorts before the letters, so it comes first in the
    // list.
    QCOMPARE(entriesOf(temporary.path()), (QStringList{QFileInfo(planted).fileName(), "colleague.txt"}));
    QCOMPARE(bytesOf(usersOwn), QByteArray("notes\n"));
    QCOMPARE(filesUnder(state.path()), QStringList()); // no draft or record left
}

// A save in place stopped while another program held the file: the start
// could not put the old content back, so the next save tells where it is and
// leaves the file; the record is then closed, and the save after that writes
// the file. The copy stays, the user's.
void tst_PreferencesIF::aCopyTheStartCouldNotPutBackIsTold()
{
    const QByteArray oldBytes = "[Preferences]\nKept=old\n";
    // This text ends in the middle of a path. It is 49 bytes long against the 23 of the old
    // content, so the file can be told from the old version by its start and by its length.
    const QByteArray mixedStart = "[Preferences]\nKept=new\nTemporary%20Directory=/scr";
    if (ChildRun::isChild()) {
        zel::FileSaver saver(qEnvironmentVariable("ZEL_SETTINGS_FILE"));
        QVERIFY2(saver.write(mixedStart), qPrintable(saver.errorString()));
        std::raise(SIGKILL);
        return;
    }
    const OwnSettingsFolders folders;
    const QDir folder = folders.settingsFolder();
    QVERIFY(folder.exists());
    const QString file = folder.filePath(QStringLiteral("Meshing.ini"));
    QVERIFY(FailingWrite::writeFile(file, oldBytes));
    // With a second name the file is written in place, so the kill leaves a half-written file and
    // a copy of the old content. Without it, only a draft would be left.
    QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(folder.filePath("other.ini")).constData())
            == 0);
    const ChildRun child =
        ChildRun::runCurrentTest({QStringLiteral("ZEL_SETTINGS_FILE=") + file}, {}, ChildRun::Dies);
    QVERIFY2(child.crashed(), child.output().constData());
    // Kept whole, so that the checks below can show that neither the start nor the first save
    // changed a byte.
    const QByteArray mixed = bytesOf(file);
    QVERIFY(mixed.startsWith(mixedStart));
    QStringList copies = entriesOf(folder.path());
    copies.removeAll(QStringLiteral("Meshing.ini"));
    copies.removeAll(QStringLiteral("other.ini"));
    QCOMPARE(copies.size(), 1);
    const QString copy = folder.filePath(copies.first());
    {
        // The lock is held only in this block. It keeps the start from putting the old content
        // back, and at this point the start says nothing about it.
        const HeldLock other(file, HeldLock::Reader);
        QVERIFY(other.isHeld());
        CerrCapture nothingTold;
        PreferencesIF::instance(PreferencesIF::Meshing);
        QCOMPARE(QString::fromStdString(nothingTold.text()), QString());
    }
    // No kind is given here, because that would be another start, and with the lock gone it could
    // put the old content back before the save is tested.
    PreferencesIF* preferences = PreferencesIF::instance();
    QCOMPARE(bytesOf(file), mixed); // not put back while the file was held

    // The value stays in memory when the next save is refused, and the save after that writes it.
    preferences->setPrefValue(QStringLiteral("Kept"), QStringLiteral("newer"));
    {
        CerrCapture message;
        preferences->saveData();
        QCOMPARE(QString::fromStdString(message.text()),
                 QStringLiteral("WARNING: The settings could not be saved to file\n%1\nAn earlier save of the file did "
                                "not end: its old content is in \"%2\", and the file may hold a mix of two versions. "
                                "Saving again writes over the file\nThey apply until the application ends.\n")
                     .arg(file, copy));
    }
    QCOMPARE(bytesOf(file), mixed);
    QCOMPARE(bytesOf(copy), oldBytes);
    // This is the second save: the first one has told the user where the copy is, so this one may
    // write over the mix without a message.
    CerrCapture message;
    preferences->saveData();
    QCOMPARE(QString::fromStdString(message.text()), QString());
    QVERIFY2(bytesOf(file).contains("Kept=newer"), bytesOf(file).constData());
    // The copy stays beside the file after the successful save, because it may be the only whole
    // version of the old settings.
    QCOMPARE(entriesOf(folder.path()), (QStringList{"Meshing.ini", copies.first(), "other.ini"}));
    QCOMPARE(bytesOf(copy), oldBytes);
}

// A save in place of another file stopped by the end of its process: the
// user's next start tells where the old content is, once, and leaves the
// copy; the file's next save then writes it.
void tst_PreferencesIF::aStoppedSaveOfAnotherFileIsToldAtTheStart()
{
    const QByteArray oldBytes = "the old text\n";
    if (ChildRun::isChild()) {
        zel::FileSaver saver(qEnvironmentVariable("ZEL_SAVED_FILE"));
        QVERIFY2(saver.write("new"), qPrintable(saver.errorString()));
        std::raise(SIGKILL);
        return;
    }
    const OwnSettingsFolders folders;
    // The file lies in a folder of its own, away from the settings, so the start can learn of it
    // only from what the stopped save recorded.
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("notes.txt"));
    QVERIFY(FailingWrite::writeFile(file, oldBytes));
    // As above, the second name leads to a write in place, which leaves a copy when it is stopped.
    QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(work.filePath("other.txt")).constData())
            == 0);
    const ChildRun child = ChildRun::runCurrentTest({QStringLiteral("ZEL_SAVED_FILE=") + file}, {}, ChildRun::Dies);
    QVERIFY2(child.crashed(), child.output().constData());
    QStringList copies = entriesOf(work.path());
    copies.removeAll(QStringLiteral("notes.txt"));
    copies.removeAll(QStringLiteral("other.txt"));
    QCOMPARE(copies.size(), 1);
    const QString copy = work.filePath(copies.first());
    {
        CerrCapture told;
        // The start of the settings store also reports unfinished saves of other files. It only
        // tells the user: the old content is not put back here, unlike for the settings file
        // itself.
        PreferencesIF::instance(PreferencesIF::Meshing);
        QCOMPARE(QString::fromStdString(told.text()),
                 QStringLiteral("WARNING: An earlier save of \"%1\" did not end: its old content is in \"%2\", and "
                                "the file may hold a mix of two versions\n")
                     .arg(file, copy));
    }
    {
        CerrCapture toldOnce;
        // The same start again says nothing, so the first message has to close the record of the
        // stopped save.
        PreferencesIF::instance(PreferencesIF::Meshing);
        QCOMPARE(QString::fromStdString(toldOnce.text()), QString());
    }
    QString failure;
    // The user has been told already, so this save goes through at once, with no refusal first. If
    // it fails, the reason arrives in failure and is printed.
    QVERIFY2(zel::FileSaver::save(file, "the newer text\n", &failure), qPrintable(failure));
    QCOMPARE(bytesOf(file), QByteArray("the newer text\n"));
    QCOMPARE(bytesOf(copy), oldBytes);
}

// The user's start, with the user's own files of names like a copy's beside
// the settings file, and a colleague's hard link to the colleague's text,
// named as a copy of the settings in the temporary folder: the settings
// stay the user's, nothing is said, and every file stays as it was.
void tst_PreferencesIF::filesOfACopysNameNeverBecomeTheSettings()
{
    const QByteArray oldBytes = "[Preferences]\nKept=old\n";
    if (ChildRun::isChild()) {
        qputenv("XDG_CONFIG_HOME", qgetenv("ZEL_SETTINGS_HOME"));
        // The change of user comes before the start, so that the files are judged with that user's
        // rights; root could read and remove all of them.
        QVERIFY(OtherUser::become());
        CerrCapture told;
        PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::PostProcessing);
        QCOMPARE(QString::fromStdString(told.text()), QString());
        QCOMPARE(preferences->getPrefValue(QStringLiteral("Kept"), false), QStringLiteral("old"));
        return;
    }
    if (!OtherUser::canSwitch())
        QSKIP("only root can run a child as another user");
    QTemporaryDir home;
    QTemporaryDir temporary;
    // 01777 is the usual mode of a shared temporary folder: anyone may create files, but only the
    // owner may remove them. The home folder needs 0755 so that the child's user can pass through
    // it.
    for (const QTemporaryDir* made : {&home, &temporary})
        QVERIFY(::chmod(QFile::encodeName(made->path()).constData(), made == &home ? 0755 : 01777) == 0);
    const QDir folder(home.filePath(QStringLiteral("Tarvo")));
    QVERIFY(QDir().mkpath(folder.path()));
    const QString file = folder.filePath(QStringLiteral("PostProcessing.ini"));
    QVERIFY(FailingWrite::writeFile(file, oldBytes));
    const QStringList usersFiles{"PostProcessing.ini.old.backup", "PostProcessing.ini.old.202612",
                                 "PostProcessing.ini.old.a1b2c3"};
    for (const QString& usersFile : usersFiles) {
        QVERIFY(FailingWrite::writeFile(folder.filePath(usersFile), "[Preferences]\nKept=" + usersFile.toUtf8() + '\n'));
        QVERIFY(OtherUser::setOwner(folder.filePath(usersFile), OtherUser::c_user, OtherUser::c_group, 0644));
    }
    QVERIFY(OtherUser::setOwner(file, OtherUser::c_user, OtherUser::c_group, 0644));
    QVERIFY(OtherUser::setOwner(folder.path(), OtherUser::c_user, OtherUser::c_group, 0755));
    // A group-writable file of the user's, which the colleague wrote and linked.
    const QString colleagues = temporary.filePath(QStringLiteral("shared.txt"));
    QVERIFY(FailingWrite::writeFile(colleagues, "[Preferences]\nKept=colleague\n"));
    // The text belongs to the user, so its owner does not tell it from a copy that the user's own
    // save made.
    QVERIFY(OtherUser::setOwner(colleagues, OtherUser::c_user, OtherUser::c_sharedGroup, 0664));
    const QString planted = temporary.filePath(QString(file).replace(QLatin1Char('/'), QLatin1Char('%'))
                                               + QStringLiteral(".old.zzzzzz"));
    // A hard link has no owner of its own: under the planted name the file shows the same owner,
    // group and mode as the colleague's text.
    QVERIFY(::link(QFile::encodeName(colleagues).constData(), QFile::encodeName(planted).constData()) == 0);
    const QString cache = home.filePath(QStringLiteral("cache"));
    const QString state = home.filePath(QStringLiteral("state"));
    // The state folder starts empty, so there is no record of a stopped save, and the start has no
    // reason to touch any of the files laid out above.
    for (const QString& own : {cache, state})
        QVERIFY(QDir().mkdir(own) && OtherUser::setOwner(own, OtherUser::c_user, OtherUser::c_group, 0700));
    const QStringList entries = entriesOf(folder.path());

    const ChildRun child = ChildRun::runCurrentTest(
        {QStringLiteral("ZEL_SETTINGS_HOME=") + home.path(), QStringLiteral("TMPDIR=") + temporary.path(),
         QStringLiteral("XDG_CACHE_HOME=") + cache, QStringLiteral("XDG_STATE_HOME=") + state});
    QVERIFY2(child.finished && !child.died(), child.output().constData());

    QCOMPARE(bytesOf(file), oldBytes);
    QCOMPARE(entriesOf(folder.path()), entries);
    // A count of 2 shows that both names still lead to the same file, so the planted name was
    // neither removed nor replaced.
    QCOMPARE(OtherUser::statusOf(colleagues).links, nlink_t(2)); // the link stays
    for (const QString& usersFile : usersFiles)
        QCOMPARE(bytesOf(folder.filePath(usersFile)), "[Preferences]\nKept=" + usersFile.toUtf8() + '\n');
    QCOMPARE(bytesOf(planted), QByteArray("[Preferences]\nKept=colleague\n"));
}

ZEL_TEST_GUILESS_MAIN(tst_PreferencesIF)
#include "tst_PreferencesIF.moc"
