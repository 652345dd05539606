/*
 * Checks how FileChecker judges a path as a place to write: which message box it shows, what it
 * returns and what it leaves on disk. A check blocks while its box is open, so a BoxAnswerer has
 * to exist before the call; its timer fires in the box's own event loop, records the box and
 * answers it, after which the call returns and the test reads the record. The tests that depend on
 * file permissions first give up root, since root would pass the very checks they want to see
 * fail.
 */
#include "ChildRun.h"
#include "TestMain.h"

#include <zel/FileChecker.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A copy of what a box showed, because the box itself may be gone by the time the test compares.
// poll() fills the members by position, so their order has to match the initializer there.
struct Box
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QStringList buttons;
    QWidget* parent;
    Qt::WindowModality modality;
};

// Answers every message box that opens while it lives by clicking the button
// with the given text (the escape button when the text is empty), and keeps
// what each box showed.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(const QString& answer = QString())
        : m_answer(answer)
    {
        // A box that waits for its answer runs a nested event loop, and that loop delivers the
        // timeout while the call under test is blocked. Connecting by member function pointer
        // spares the class a Q_OBJECT.
        connect(&m_poll, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_poll.start(10);
    }

    QList<Box> boxes;

private:
    void poll()
    {
        // The cast gives null for a modal widget of another kind as well as for none, and both
        // wait for a later tick. A box already answered can still be the active one while it
        // closes; without the last test it would be recorded twice and spoil the counts the tests
        // compare.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_lastAnswered)
            return;
        m_lastAnswered = box;
        // Read before the click, since the click can close the box and let its owner destroy it.
        // The empty braces stand for the button texts, which the loop adds.
        Box seen{box->icon(), box->windowTitle(), box->text(), {}, box->parentWidget(), box->windowModality()};
        QAbstractButton* toClick = box->escapeButton();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            // The text has to match exactly. An answer that fits no button leaves the escape
            // button chosen, so an unexpected box does not block the test run.
            if (!m_answer.isEmpty() && button->text() == m_answer)
                toClick = button;
        }
        boxes << seen;
        if (toClick)
            toClick->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    }

    QString m_answer;
    QTimer m_poll;
    // QPointer turns null when the box is destroyed, so a later box that happens to get the same
    // address is still answered.
    QPointer<QMessageBox> m_lastAnswered;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& data)
{
    // Opening with WriteOnly truncates, so the file ends up holding exactly the given data.
    // QVERIFY and QCOMPARE return from the function they stand in, which is why the helper returns
    // void.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// Root writes wherever it likes. The test function then runs in a child
// process, which gives up root before it makes its files.
#define RUN_UNPRIVILEGED()                                                                                             \
    do {                                                                                                               \
        if (::geteuid() == 0) {                                                                                        \
            ZEL_RUN_IN_CHILD();                                                                                        \
            if (!dropRootPrivileges())                                                                                 \
                QSKIP("running as root without the right to change user: permissions are not enforced");              \
        }                                                                                                              \
    } while (false)

// Groups go first, then group ids, then user ids: once the user id is no longer root, the process
// lacks the right to change its groups. Setting the saved ids along with the real and effective
// ones keeps root from being taken back later. Linux clears the dumpable flag on such a change,
// hence the prctl call. A false result makes the calling test skip.
bool dropRootPrivileges()
{
    const uid_t nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0
        || ::setresuid(nobody, nobody, nobody) != 0)
        return false;
    ::prctl(PR_SET_DUMPABLE, 1); // leak detection reads /proc/self
    return ::geteuid() == nobody;
}

// Becomes the start of the messages: "Print file" leads to "Print file name is not specified.", so
// the expected texts in the tables depend on it.
const QString c_what = QStringLiteral("Print file");
const QString c_dirWhat = QStringLiteral("Results directory");

} // namespace

class tst_FileChecker : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once per row that its _data slot has added. QFETCH looks a column up by
    // name and type, so both have to agree with addColumn.
    void fileRefusedWithItsReason_data();
    void fileRefusedWithItsReason();
    void newFileIsCreatedEmptyAndKept_data();
    void newFileIsCreatedEmptyAndKept();
    void existingFileAsksBeforeOverwriting_data();
    void existingFileAsksBeforeOverwriting();
    void fileInReadOnlyPlaces_data();
    void fileInReadOnlyPlaces();
    void directoryChecks_data();
    void directoryChecks();
    void readOnlyDirectoryIsRefused();
};

// Names relative to a fresh temporary directory; "<long>" stands for a
// component longer than the file system allows.
void tst_FileChecker::fileRefusedWithItsReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty name") << QString() << "Print file name is not specified.";
    QTest::newRow("blanks only") << " \t " << "Print file name is not specified.";
    QTest::newRow("missing directory") << "missing/out.ps" << "Invalid path to Print file.";
    QTest::newRow("directory is a plain file") << "plain/out.ps" << "Invalid path to Print file.";
    QTest::newRow("name too long to be valid") << "<long>" << "Print file\nis not writable or name is not valid.";
}

void tst_FileChecker::fileRefusedWithItsReason()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"), "x");
    // 300 characters exceed the 255 bytes that common Linux file systems allow for one component,
    // while the directory part stays valid.
    if (name == "<long>")
        name = QString(300, QLatin1Char('n'));
    // Blank names are passed on unchanged; joined to the directory they would no longer be blank,
    // and the "not specified" message could not be reached.
    const QString path = name.trimmed().isEmpty() ? name : dir.filePath(name);

    BoxAnswerer answerer;
    QWidget parent;
    QVERIFY(!FileChecker::isGoodForWriting(path, c_what, &parent));
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(answerer.boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(answerer.boxes[0].text, text);
    QCOMPARE(answerer.boxes[0].buttons.size(), 1);
    QCOMPARE(answerer.boxes[0].parent, &parent); // errors belong to the caller's window
    // With just the file made above left over, a refused check is shown to leave no trial file
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"plain"});
}

void tst_FileChecker::newFileIsCreatedEmptyAndKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "out.ps";
    QTest::newRow("non-ASCII name") << QStringLiteral("r\u00e9sultat \u6587.ps");
    QTest::newRow("in a subdirectory, through ..") << "sub/../sub/out.ps";
}

void tst_FileChecker::newFileIsCreatedEmptyAndKept()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QString path = dir.filePath(name);

    BoxAnswerer answerer;
    QVERIFY(FileChecker::isGoodForWriting(path, c_what, nullptr));
    QVERIFY(answerer.boxes.isEmpty());
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).size(), 0);
}

void tst_FileChecker::existingFileAsksBeforeOverwriting_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("result");
    QTest::newRow("Overwrite") << "Overwrite" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
    // The empty answer sends BoxAnswerer down the escape route, which has to count as a Cancel.
    QTest::newRow("Escape") << QString() << false;
}

void tst_FileChecker::existingFileAsksBeforeOverwriting()
{
    QFETCH(QString, answer);
    QFETCH(bool, result);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("\u00e9t\u00e9.ps"));
    writeFile(path, "kept");

    BoxAnswerer answerer(answer);
    QWidget parent;
    QCOMPARE(FileChecker::isGoodForWriting(path, c_what, &parent), result);
    QCOMPARE(answerer.boxes.size(), 1); // nothing further after either answer
    const Box& question = answerer.boxes[0];
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.title, QStringLiteral("Warning"));
    QCOMPARE(question.text, "Print file already exists:\n" + path);
    QCOMPARE(question.buttons.size(), 2);
    QVERIFY(question.buttons.contains("Overwrite"));
    QVERIFY(question.buttons.contains("Cancel"));
    // The question stands on its own, blocking the whole application, whatever the caller passed.
    QCOMPARE(question.parent, static_cast<QWidget*>(nullptr));
    QCOMPARE(question.modality, Qt::ApplicationModal);
    QCOMPARE(contents(path), QByteArray("kept")); // checking never changes the file
}

// A file the user may not write: after "Overwrite" the check trusts the
// answer; a new name in a directory the user may not write is refused.
void tst_FileChecker::fileInReadOnlyPlaces_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("boxes");
    QTest::newRow("read-only file answered Overwrite passes untested") << true << true << 1;
    QTest::newRow("new file in a read-only directory") << false << false << 1;
}

void tst_FileChecker::fileInReadOnlyPlaces()
{
    // Has to come before the temporary directory is made: one owned by root would shut out the
    // unprivileged user that runs the rest.
    RUN_UNPRIVILEGED();
    QFETCH(bool, existing);
    QFETCH(bool, result);
    QFETCH(int, boxes);
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.ps");
    if (existing) {
        writeFile(path, "kept");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    }
    // Comes after the file is written, because a directory without write permission takes no new
    // entries. The execute bit stays so that names inside can still be looked up.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    BoxAnswerer answerer(QStringLiteral("Overwrite"));
    QCOMPARE(FileChecker::isGoodForWriting(path, c_what, nullptr), result);
    QCOMPARE(answerer.boxes.size(), boxes);
    // One box is expected in both rows, but it differs: the overwrite question for the existing
    // file, the error compared here for the new one.
    if (!existing) {
        QCOMPARE(answerer.boxes[0].text, QStringLiteral("Print file\nis not writable or name is not valid."));
        QVERIFY(!QFile::exists(path));
    }
    // Write permission is given back so that QTemporaryDir can remove the contents when it goes
    // out of scope.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void tst_FileChecker::directoryChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("text");

    QTest::newRow("writable directory") << "sub" << true << QString();
    QTest::newRow("non-ASCII directory") << QStringLiteral("\u00e9t\u00e9") << true << QString();
    QTest::newRow("empty name") << QString() << false << "Results directory name is not specified.";
    QTest::newRow("blanks only") << "  " << false << "Results directory name is not specified.";
    QTest::newRow("missing") << "absent" << false << "Invalid path to Results directory.";
    // "sub " is not blank, so it passes the emptiness test and is then looked up with its trailing
    // space, where just "sub" exists.
    QTest::newRow("only the emptiness test trims") << "sub " << false << "Invalid path to Results directory.";
    QTest::newRow("plain file") << "plain" << false << "'Results directory' is not a directory.";
}

void tst_FileChecker::directoryChecks()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("\u00e9t\u00e9")));
    writeFile(dir.filePath("plain"), "x");
    const QString path = name.trimmed().isEmpty() ? name : dir.filePath(name);

    BoxAnswerer answerer;
    QCOMPARE(FileChecker::dirIsGoodForWriting(path, c_dirWhat, nullptr), result);
    // In the table an empty text goes with an accepted directory, so no box may appear and nothing
    // is left to compare.
    if (text.isEmpty()) {
        QVERIFY(answerer.boxes.isEmpty());
        return;
    }
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(answerer.boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(answerer.boxes[0].text, text);
}

void tst_FileChecker::readOnlyDirectoryIsRefused()
{
    RUN_UNPRIVILEGED();
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    BoxAnswerer answerer;
    QVERIFY(!FileChecker::dirIsGoodForWriting(dir.path(), c_dirWhat, nullptr));
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(answerer.boxes[0].text, QStringLiteral("'Results directory' directory is not writable."));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ZEL_TEST_MAIN(tst_FileChecker)
#include "tst_FileChecker.moc"
