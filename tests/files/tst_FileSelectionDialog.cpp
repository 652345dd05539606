/*
 * Drives a file selection dialog with scripted answers and checks what it shows, what it returns
 * and what it leaves behind: history, default directories, saved state and the current directory.
 * Before each test a temporary tree is built and made current, and the types Open, Save and Dir
 * are registered. Most tests go through run, which sets up a ModalScript of window names and
 * actions and then calls getFileName. The actions fire while that call waits in its modal windows,
 * so locals captured by them are filled when it returns. In the tables "@" stands for the
 * temporary folder.
 */
#include "FileDialogTestSupport.h"
#include "TestMain.h"
#include "ModalAnswerer.h"
#include "UserInput.h"

#include <zel/ExternalisedState.h>

#include <QDir>
#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// "@/x" is x under the test's folder.
QString under(const QTemporaryDir& root, QString path)
{
    // Text without the leading "@" passes through unchanged, so a table can hold relative paths
    // such as "data/sub" and empty cells. With the folder /tmp/t, "@/data" loses its "@" and
    // becomes /tmp/t/data.
    if (path == QLatin1String("@"))
        return root.path();
    return path.startsWith(QLatin1String("@/")) ? root.path() + path.mid(1) : path;
}

// Title and message are built from the name, so the text of a window tells which type it came
// from: "Open" gives "Open title" and "Open message ". The space at the end of the message is part
// of what the tests expect, and a path may follow it.
ZELFileType type(const QString& name, ZELFileType::OpenModes mode, const QStringList& filters = {"All (*)"},
                 const QString& defaultExtension = QString())
{
    return ZELFileType(name, name + QStringLiteral(" title"), name + QStringLiteral(" message "), mode, filters,
                       defaultExtension, QString());
}

} // namespace

class tst_FileSelectionDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and around each row of its table,
    // so no row sees the history, options or files of the row before.
    void init();
    void cleanup();
    // Qt Test finds a table by name: typesAndFallback_data fills the rows for typesAndFallback.
    // The two names of such a pair have to be changed together.
    void typesAndFallback_data();
    void typesAndFallback();
    void startDirectoryAndName_data();
    void startDirectoryAndName();
    void selectionLoop_data();
    void selectionLoop();
    void severalFiles_data();
    void severalFiles();
    void typedNameIsOneName_data();
    void typedNameIsOneName();
    void realSaveButton();
    void refusedChoiceKeepsTheDialogOpen();
    void textFileAsksBeforeOverwriting_data();
    void textFileAsksBeforeOverwriting();
    void extensionRule_data();
    void extensionRule();
    void historyAndDefaults_data();
    void historyAndDefaults();
    void historyLimitAndFixedDirectories();
    void stateSavedAndRestored();
    void optionPages();
    void workDirectoryType();

private:
    // Runs getFileName with the script's answers; the result, or "" when cancelled.
    QString run(const QString& typeName, const QString& start, bool checkExists, bool addExtension,
                std::vector<std::pair<QString, ModalScript::Action>> steps, QStringList* seen = nullptr);

    // Members are destroyed in reverse order, so the dialog goes before the options it holds a
    // pointer to, and both go before the folder. Keep this order when adding members.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<TestDialogOptions> m_options;
    std::unique_ptr<TestFileDialog> m_dialog;
    // The current directory belongs to the whole process, so the one found by init is kept here
    // for cleanup to put back.
    QString m_oldCurrent;
};

void tst_FileSelectionDialog::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QDir root(m_root->path());
    // "data" and "other/data" share their last component on purpose: a row below checks that the
    // two are not taken for the same directory.
    for (const char* dir : {"data/sub", "defaults", "other/data", "out", "été"})
        QVERIFY(root.mkpath(QString::fromUtf8(dir)));
    // The files stay empty, since the tests look only at names and existence. Each is closed when
    // its QFile goes out of scope.
    for (const char* file : {"data/a.csv", "data/b.txt", "out/old.png", "été/d.csv"}) {
        QFile f(root.filePath(QString::fromUtf8(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m_oldCurrent = QDir::currentPath();
    // Relative start paths and a dialog without any directory to go by are expected to end up in
    // this folder.
    QVERIFY(QDir::setCurrent(m_root->path()));
    m_options = std::make_unique<TestDialogOptions>();
    m_dialog = std::make_unique<TestFileDialog>(m_options.get());
    m_dialog->addFileType(type("Open", ZELFileType::OpenExistingFile), "Open Dialog");
    // The order of the filters matters to the tests. CSV is second, so selecting it for a .csv
    // name can be told apart from falling back to the first filter, and the catch-all comes last.
    m_dialog->addFileType(type("Save", ZELFileType::SaveAnyFile, {"Text (*.txt)", "CSV (*.csv)", "All (*)"}),
                          "Save Dialog");
    m_dialog->addFileType(type("Dir", ZELFileType::SelectDirectoryOnly), "Dir Dialog");
}

// The dialog goes first, while its options and folder still exist. The current directory must
// leave the temporary folder before that is removed, as some systems refuse to delete a directory
// in use; workDirectoryType even ends in a subfolder of it.
void tst_FileSelectionDialog::cleanup()
{
    m_dialog.reset();
    QDir::setCurrent(m_oldCurrent);
    m_root.reset();
}

QString tst_FileSelectionDialog::run(const QString& typeName, const QString& start, bool checkExists,
                                     bool addExtension, std::vector<std::pair<QString, ModalScript::Action>> steps,
                                     QStringList* seen)
{
    // The script has to exist before getFileName is called, because that call returns only after
    // its windows have been answered.
    ModalScript script(std::move(steps));
    const QString result = m_dialog->getFileName(typeName, start, checkExists, addExtension);
    // Gives the last window time to close, so that it cannot take a step meant for the next run. A
    // window that stays is only warned about, and the caller still gets the result to compare.
    if (!zel::test::waitFor([] { return !QApplication::activeModalWidget(); }))
        qWarning("a modal window stayed open");
    // The script dies with this function, so its record is copied out. The list is replaced and
    // not appended to: a caller that passes the same list twice finds only the latest run in it.
    if (seen)
        *seen = script.seen;
    return result;
}

void tst_FileSelectionDialog::typesAndFallback_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<int>("acceptMode");
    QTest::addColumn<int>("fileMode");

    const QStringList all{"All Files (*)"};
    // An empty name, an unknown one and one in the wrong case all end in the same fallback: an
    // open dialog titled "Select File" for existing files, with a single filter for everything.
    QTest::newRow("empty name") << "" << "Select File" << all << int(QFileDialog::AcceptOpen)
                                << int(QFileDialog::ExistingFile);
    QTest::newRow("unknown name") << "Play Session" << "Select File" << all << int(QFileDialog::AcceptOpen)
                                  << int(QFileDialog::ExistingFile);
    QTest::newRow("names are case-sensitive") << "import" << "Select File" << all << int(QFileDialog::AcceptOpen)
                                              << int(QFileDialog::ExistingFile);
    QTest::newRow("Import") << "Import" << "Import"
                            << QStringList{"Comma Separated Values (*.csv)", "Text Files (*.txt *.dat)",
                                           "All Files (*)"}
                            << int(QFileDialog::AcceptOpen) << int(QFileDialog::ExistingFile);
    // The title shown need not be the name the type is asked for by: "Print File" appears as "Save
    // Picture", and "Text File" further down as "Save As".
    QTest::newRow("Print File") << "Print File" << "Save Picture"
                                << QStringList{"PNG (*.png)",
                                               "Pellar-Viewer State (3D) (*.plv)",
                                               "JPEG (*.jpg)",
                                               "Bitmap (*.bmp)",
                                               "PPM (*.ppm)",
                                               "PostScript (*.ps)",
                                               "Encapsulated PS (*.eps)",
                                               "VRML (3D) (*.wrl)",
                                               "All Picture Files (*.bmp *.eps *.jpg *.png *.ppm *.ps *.plv *.wrl)"}
                                << int(QFileDialog::AcceptSave) << int(QFileDialog::AnyFile);
    QTest::newRow("Export") << "Export" << "Export"
                            << QStringList{"Comma Separated Values (*.csv)", "Text (*.dat *.txt)", "All Files (*)"}
                            << int(QFileDialog::AcceptSave) << int(QFileDialog::AnyFile);
    // Choosing a directory counts as opening, so the accept mode is AcceptOpen and only the file
    // mode differs from that of the open types.
    QTest::newRow("Temporary Directory") << "Temporary Directory" << "Temporary Directory" << all
                                         << int(QFileDialog::AcceptOpen) << int(QFileDialog::Directory);
    QTest::newRow("Local Directory") << "Local Directory" << "Local Directory" << all
                                     << int(QFileDialog::AcceptOpen) << int(QFileDialog::Directory);
    QTest::newRow("Text File") << "Text File" << "Save As" << QStringList{"Text Files (*.txt)", "All Files (*)"}
                               << int(QFileDialog::AcceptSave) << int(QFileDialog::AnyFile);
}

void tst_FileSelectionDialog::typesAndFallback()
{
    QFETCH(QString, typeName);
    QFETCH(QString, title);
    QFETCH(QStringList, filters);
    QFETCH(int, acceptMode);
    QFETCH(int, fileMode);

    QString shown;
    QStringList shownFilters;
    QString selectedFilter;
    // Neither enumeration has the value -1, so the comparisons fail if the action never ran.
    int shownAccept = -1, shownMode = -1;
    bool dirsOnly = false;
    // Values are only collected here and compared after the run. A failing QCOMPARE leaves just
    // the function it stands in, which would be this lambda, and the reject that closes the dialog
    // would be skipped.
    run(typeName, QString(), true, false, {{"fileDialog", [&](QWidget* w) {
                                                auto* d = static_cast<TestFileDialog*>(w);
                                                shown = d->windowTitle();
                                                shownFilters = d->nameFilters();
                                                selectedFilter = d->selectedNameFilter();
                                                shownAccept = d->acceptMode();
                                                shownMode = d->fileMode();
                                                dirsOnly = d->testOption(QFileDialog::ShowDirsOnly);
                                                d->reject();
                                            }}});
    QCOMPARE(shown, title);
    QCOMPARE(m_dialog->getHelpId(), title);
    QCOMPARE(shownFilters, filters);
    // A directory request is compared by its list of filters alone, not by the selected one.
    if (fileMode != int(QFileDialog::Directory))
        QCOMPARE(selectedFilter, filters.first());
    QCOMPARE(shownAccept, acceptMode);
    QCOMPARE(shownMode, fileMode);
    QCOMPARE(dirsOnly, fileMode == int(QFileDialog::Directory));
    // Asked directly, the dialog gives no filters for a name without a type, although a request
    // with that name shows the fallback's "All Files (*)". The title "Select File" marks the rows
    // that use the fallback.
    QCOMPARE(m_dialog->getFiltersForType(typeName), typeName.isEmpty() || title == "Select File" ? QStringList()
                                                                                                 : filters);
}

void tst_FileSelectionDialog::startDirectoryAndName_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("defaultDir"); // of the type's mode
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter"); // the selected one; empty: not checked

    // The test's folder is the current directory.
    QTest::newRow("open: start directory") << "Open" << "" << "@/data/sub" << "@/data/sub" << "" << "";
    QTest::newRow("open: relative start directory") << "Open" << "" << "data/sub" << "@/data/sub" << "" << "";
    QTest::newRow("open: start file") << "Open" << "" << "@/data/a.csv" << "@/data" << "" << "";
    QTest::newRow("open: relative start file") << "Open" << "" << "data/a.csv" << "@/data" << "" << "";
    // If only the file is missing, its directory is still used and the name is dropped. If the
    // directory is missing as well, as in the next row, the dialog stays in the current directory
    // and the whole path stands in the name field.
    QTest::newRow("open: missing file, existing directory") << "Open" << "" << "@/data/gone.csv" << "@/data" << ""
                                                            << "";
    QTest::newRow("open: missing directory") << "Open" << "" << "@/nowhere/x.csv" << "@" << "@/nowhere/x.csv" << "";
    QTest::newRow("open: non-ASCII start") << "Open" << "" << "@/été/d.csv" << "@/été" << "" << "";
    // For an open type an existing default directory beats the start path, even one that exists.
    // The start path then goes into the name field in full, so it can still be accepted.
    QTest::newRow("open: default directory wins") << "Open" << "@/defaults" << "@/data/a.csv" << "@/defaults"
                                                  << "@/data/a.csv" << "";
    // A default directory that does not exist is passed over in favour of the current one.
    QTest::newRow("open: missing default directory") << "Open" << "@/gone" << "x.csv" << "@" << "x.csv" << "";
    QTest::newRow("open: nothing") << "Open" << "" << "" << "@" << "" << "";

    // A save type works the other way round: an absolute start path to an existing file beats the
    // default directory. The field shows only the file's name, and the filter follows its
    // extension.
    QTest::newRow("save: start in another directory")
        << "Save" << "@/defaults" << "@/data/a.csv" << "@/data" << "a.csv" << "CSV (*.csv)";
    // Comparing only the last component would take the two directories named data for one and open
    // the wrong one.
    QTest::newRow("save: same last component, other directory")
        << "Save" << "@/other/data" << "@/data/a.csv" << "@/data" << "a.csv" << "CSV (*.csv)";
    QTest::newRow("save: start in the default directory")
        << "Save" << "@/data/" << "@/data/b.txt" << "@/data" << "b.txt" << "Text (*.txt)";
    // A relative start does not choose the directory, although data/a.csv exists below the current
    // one. The default directory is shown and only a.csv is kept as the name.
    QTest::newRow("save: relative start") << "Save" << "@/defaults" << "data/a.csv" << "@/defaults" << "a.csv"
                                          << "CSV (*.csv)";
    // The file does not exist, so its directory is not used either: the name moves to the default
    // directory.
    QTest::newRow("save: missing absolute start")
        << "Save" << "@/defaults" << "@/data/new.csv" << "@/defaults" << "new.csv" << "CSV (*.csv)";
    // No filter names *.png, and the first filter is selected then, not the "All (*)" that would
    // match.
    QTest::newRow("save: no default, start elsewhere") << "Save" << "" << "@/out/old.png" << "@/out" << "old.png"
                                                       << "Text (*.txt)";
    QTest::newRow("save: no extension selects the first pattern")
        << "Save" << "" << "name" << "@" << "name" << "Text (*.txt)";
    QTest::newRow("save: nothing") << "Save" << "@/defaults" << "" << "@/defaults" << "" << "Text (*.txt)";

    QTest::newRow("directory: default") << "Dir" << "@/defaults" << "@/data/sub" << "@/defaults" << "" << "";
    // Without a default directory the dialog opens the parent and puts the last component in the
    // name field, so @/data/sub is offered as "sub" in @/data.
    QTest::newRow("directory: start path") << "Dir" << "" << "@/data/sub" << "@/data" << "sub" << "";
}

void tst_FileSelectionDialog::startDirectoryAndName()
{
    QFETCH(QString, typeName);
    QFETCH(QString, defaultDir);
    QFETCH(QString, start);
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QFETCH(QString, filter);

    // The directory is set for opening and for saving, so the row need not know which of the two
    // the type's mode reads. An empty cell leaves the type without a default.
    if (!defaultDir.isEmpty()) {
        m_options->open[typeName] = under(*m_root, defaultDir);
        m_options->save[typeName] = under(*m_root, defaultDir);
    }
    QString shownDirectory, shownName, shownFilter;
    run(typeName, under(*m_root, start), true, false, {{"fileDialog", [&](QWidget* w) {
                                                            auto* d = static_cast<QFileDialog*>(w);
                                                            shownDirectory = d->directory().absolutePath();
                                                            // fileNameEdit is the object name of the line edit
                                                            // in Qt's own widget dialog. A native dialog of the
                                                            // platform has no such child.
                                                            shownName = d->findChild<QLineEdit*>("fileNameEdit")->text();
                                                            shownFilter = d->selectedNameFilter();
                                                            d->reject();
                                                        }}});
    QCOMPARE(shownDirectory, QDir(under(*m_root, directory)).absolutePath());
    QCOMPARE(shownName, under(*m_root, name));
    if (!filter.isEmpty())
        QCOMPARE(shownFilter, filter);
    // Default directories move on acceptance only; historyAndDefaults covers that side.
    QVERIFY(m_options->writes.isEmpty()); // a cancelled request moves no default directory
}

void tst_FileSelectionDialog::selectionLoop_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("checkExists");
    QTest::addColumn<QStringList>("answers"); // "dialog NAME", "dialog" (cancel), "box BUTTON"
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("seen");

    // An entry of the last column is a window's object name, a colon and the window's text. This
    // box shows the type's message alone, while the overwrite question below adds the path to it.
    const QString missing = "missingFileBox: Open message ";
    QTest::newRow("open: existing") << "Open" << true << QStringList{"dialog data/a.csv"} << "@/data/a.csv"
                                    << QStringList{"fileDialog"};
    QTest::newRow("open: missing, OK, then existing")
        << "Open" << true << QStringList{"dialog gone.csv", "box OK", "dialog data/b.txt"} << "@/data/b.txt"
        << QStringList{"fileDialog", missing, "fileDialog"};
    // On the box for a missing file OK and Cancel do the same: the dialog comes back, and only
    // cancelling that ends the request.
    QTest::newRow("open: missing, Cancel, then cancelled")
        << "Open" << true << QStringList{"dialog gone.csv", "box Cancel", "dialog"} << ""
        << QStringList{"fileDialog", missing, "fileDialog"};
    QTest::newRow("open: missing, unchecked") << "Open" << false << QStringList{"dialog gone.csv"} << "@/gone.csv"
                                              << QStringList{"fileDialog"};
    QTest::newRow("open: cancelled") << "Open" << true << QStringList{"dialog"} << "" << QStringList{"fileDialog"};

    const QString overwrite = "overwriteBox: Save message @/data/a.csv";
    QTest::newRow("save: new name") << "Save" << true << QStringList{"dialog data/new.csv"} << "@/data/new.csv"
                                    << QStringList{"fileDialog"};
    QTest::newRow("save: existing, Overwrite")
        << "Save" << true << QStringList{"dialog data/a.csv", "box Overwrite"} << "@/data/a.csv"
        << QStringList{"fileDialog", overwrite};
    QTest::newRow("save: existing, Re-select, new name")
        << "Save" << true << QStringList{"dialog data/a.csv", "box Re-select", "dialog data/c.csv"} << "@/data/c.csv"
        << QStringList{"fileDialog", overwrite, "fileDialog"};
    // Cancel on the overwrite question ends the whole request without a second dialog, unlike
    // Cancel on the box for a missing file. Re-select is the button that leads back.
    QTest::newRow("save: existing, Cancel ends at once")
        << "Save" << true << QStringList{"dialog data/a.csv", "box Cancel"} << ""
        << QStringList{"fileDialog", overwrite};
    // With checkExists off neither question is asked, so an existing file is returned without a
    // warning, just as the missing one is above.
    QTest::newRow("save: existing, unchecked") << "Save" << false << QStringList{"dialog data/a.csv"}
                                               << "@/data/a.csv" << QStringList{"fileDialog"};
    QTest::newRow("directory: existing") << "Dir" << true << QStringList{"dialog @/data/sub"} << "@/data/sub"
                                         << QStringList{"fileDialog"};
    QTest::newRow("directory: missing, OK, cancelled")
        << "Dir" << true << QStringList{"dialog @/gone", "box OK", "dialog"} << ""
        << QStringList{"fileDialog", "missingFileBox: Dir message ", "fileDialog"};
}

namespace {

// Turns the answers of a table into script steps. "dialog data/a.csv" loses its first 7 characters
// and chooses data/a.csv; "box Re-select" loses 4 and presses Re-select. An answer does not say
// which box it is for, so those steps get an empty window name, which the caller must fill in
// before playing them.
std::vector<std::pair<QString, ModalScript::Action>> steps(const QStringList& answers)
{
    std::vector<std::pair<QString, ModalScript::Action>> played;
    for (const QString& answer : answers) {
        if (answer == QLatin1String("dialog"))
            played.emplace_back("fileDialog", ModalScript::reject());
        else if (answer.startsWith(QLatin1String("dialog ")))
            played.emplace_back("fileDialog", ModalScript::choose(answer.mid(7)));
        else
            played.emplace_back(QString(), ModalScript::answer(answer.mid(4)));
    }
    return played;
}

} // namespace

void tst_FileSelectionDialog::selectionLoop()
{
    QFETCH(QString, typeName);
    QFETCH(bool, checkExists);
    QFETCH(QStringList, answers);
    QFETCH(QString, result);
    QFETCH(QStringList, seen);

    // The paths have to be expanded before steps is called, as it stores them in the actions. The
    // "@" is inside the answer here, after "dialog ", where under would not find it.
    for (QString& answer : answers)
        answer.replace(QLatin1String("@"), m_root->path());
    auto played = steps(answers);
    // A box takes its name from the entry at the same index in the expected list: "overwriteBox:
    // Save message ..." cut at the first colon gives "overwriteBox". This relies on each answer
    // having exactly one window in that list, in the same order.
    for (auto& step : played)
        if (step.first.isEmpty())
            step.first = seen[int(&step - &played[0])].section(':', 0, 0);
    QStringList shown;
    const QString chosen = run(typeName, QString(), checkExists, false, std::move(played), &shown);
    for (QString& s : seen)
        s = s.replace(QLatin1String("@"), m_root->path());
    QCOMPARE(shown, seen);
    QCOMPARE(chosen, under(*m_root, result));
    // Only an accepted choice enters the history.
    const QStringList history = m_dialog->history();
    if (result.isEmpty()) {
        QVERIFY(history.isEmpty());
    } else {
        // For a directory type the history gets the parent of the chosen directory, here data for
        // data/sub. For a file it gets the directory the file is in.
        const QString expected = typeName == "Dir" ? m_root->path() + "/data" : QFileInfo(chosen).absolutePath();
        QCOMPARE(history, QStringList{expected});
    }
}

void tst_FileSelectionDialog::severalFiles_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("result");

    QTest::newRow("all exist") << QStringList{"dialog \"a.csv\" \"b.txt\""}
                               << QStringList{"@/data/a.csv", "@/data/b.txt"};
    // Cancel on a missing name discards the names accepted before it, while those after it are
    // still taken. So a.csv followed by gone.csv gives nothing, but gone.csv followed by b.txt
    // gives b.txt.
    QTest::newRow("existing, then missing answered Cancel")
        << QStringList{"dialog \"a.csv\" \"gone.csv\"", "box Cancel"} << QStringList();
    QTest::newRow("missing answered Cancel, then existing")
        << QStringList{"dialog \"gone.csv\" \"b.txt\"", "box Cancel"} << QStringList{"@/data/b.txt"};
    // OK skips just the missing name and goes on with the rest.
    QTest::newRow("missing answered OK, then existing")
        << QStringList{"dialog \"gone.csv\" \"a.csv\"", "box OK"} << QStringList{"@/data/a.csv"};
    // Only names each between quotes are a list; any other text is one name.
    QTest::newRow("a name holding quotes") << QStringList{"dialog q \"1\" \"b.txt\".csv"}
                                           << QStringList{"@/data/q \"1\" \"b.txt\".csv"};
}

void tst_FileSelectionDialog::severalFiles()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, result);

    // The name contains "b.txt" between quotes, and a file b.txt exists beside it. If the dialog
    // split this text into parts, it would find a real file, and the wrong result would show.
    QFile quoted(m_root->filePath(QStringLiteral("data/q \"1\" \"b.txt\".csv")));
    QVERIFY(quoted.open(QIODevice::WriteOnly));
    quoted.close();
    auto played = steps(answers);
    // These rows can meet only one kind of box, the one for a missing file, so its name is filled
    // in directly.
    for (auto& step : played)
        if (step.first.isEmpty())
            step.first = QStringLiteral("missingFileBox");
    QFileDialog::FileMode modeDuringRun = QFileDialog::AnyFile;
    QString tip;
    // Wraps the first action to look at the dialog before the choice closes it. The old action is
    // copied into choose while the lambda is built, before the assignment overwrites it, so the
    // new action can still call it.
    played.front().second = [choose = played.front().second, &modeDuringRun, &tip](QWidget* w) {
        modeDuringRun = static_cast<QFileDialog*>(w)->fileMode();
        tip = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->toolTip();
        choose(w);
    };
    // run serves only getFileName, so the script is set up here in the same way: first the script,
    // then the call that waits for its answers.
    ModalScript script(std::move(played));
    const QStringList chosen =
        m_dialog->getMultiFileNames("Open", m_root->path() + "/data/a.csv", true, false, QString(), false);
    QTRY_VERIFY(script.done());
    QStringList expected;
    for (const QString& path : result)
        expected << under(*m_root, path);
    QCOMPARE(chosen, expected);
    QCOMPARE(modeDuringRun, QFileDialog::ExistingFiles);
    QVERIFY2(tip.contains(QLatin1String("between double quotes")), qPrintable(tip)); // how names are separated
    // The hint belongs to requests for several files and is gone once the request is over, whereas
    // the file mode stays until another request changes it.
    QCOMPARE(m_dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->toolTip(), QString());
    QCOMPARE(m_dialog->fileMode(), QFileDialog::ExistingFiles); // until the next request sets it
    // Files accepted together add their common directory once, not once for each file.
    QCOMPARE(m_dialog->history(), result.isEmpty() ? QStringList() : QStringList{m_root->path() + "/data"});
}

void tst_FileSelectionDialog::typedNameIsOneName_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("typed"); // "@" stands for the test's folder
    QTest::addColumn<QString>("result");

    QTest::newRow("save: a folder of the path holds quotes")
        << "Save" << "@/s A \"B\" Cx/state.txt" << "@/s A \"B\" Cx/state.txt";
    QTest::newRow("save: the file's name holds quotes") << "Save" << "state \"1\".txt" << "@/out/state \"1\".txt";
    // The same text would be a list of two files in getMultiFileNames. Here one name was asked
    // for, so the quotes are part of it.
    QTest::newRow("save: names between quotes") << "Save" << "\"a.txt\" \"b.txt\""
                                                << "@/out/\"a.txt\" \"b.txt\"";
    QTest::newRow("save: one quote") << "Save" << "a\"b.txt" << "@/out/a\"b.txt";
    QTest::newRow("open: an existing file's name holds quotes") << "Open" << "@/out/q \"1\".png"
                                                                << "@/out/q \"1\".png";
    QTest::newRow("directory: a folder's name holds quotes") << "Dir" << "@/s A \"B\" Cx" << "@/s A \"B\" Cx";
}

// A name typed key by key, then the dialog's own Open or Save button clicked:
// the name is the one chosen whatever quotes it holds, where Qt's dialog
// would read the parts between them as other files ("B" beside the path's
// folder). The button is enabled for it, and no entry of the list that a part
// names stays selected.
void tst_FileSelectionDialog::typedNameIsOneName()
{
    QFETCH(QString, typeName);
    QFETCH(QString, typed);
    QFETCH(QString, result);

    QDir root(m_root->path());
    QVERIFY(root.mkpath(QStringLiteral("s A \"B\" Cx")));
    // The files B and 1 are decoys. They bear the names that stand between quotes in the typed
    // paths, and they lie in the folder the dialog opens in, so a dialog that split the text would
    // have real entries to select.
    for (const char* file : {"out/B", "out/1", "out/q \"1\".png"}) {
        QFile f(root.filePath(QString::fromUtf8(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList selected;
    bool enabled = false;
    // Existence is not checked and no extension is added, so no box comes up and the result
    // depends on the typed text alone.
    const QString chosen = run(typeName, m_root->path() + "/out/old.png", false, false,
                               {{"fileDialog", [&](QWidget* w) {
                                     auto* field = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                     // The keys must reach the field, so it is clicked and given
                                     // the focus first. Its old content is then selected, and
                                     // typing replaces it.
                                     QTest::mouseClick(field, Qt::LeftButton);
                                     QTRY_VERIFY(field->hasFocus());
                                     field->selectAll();
                                     typeText(field, under(*m_root, typed));
                                     // An open completer popup would receive the coming mouse
                                     // click in place of the button.
                                     if (QWidget* popup = QApplication::activePopupWidget())
                                         popup->close(); // the completer's
                                     auto* list = w->findChild<QAbstractItemView*>(QStringLiteral("listView"));
                                     // The selection is read before the click, because an accepted
                                     // dialog is closed afterwards.
                                     for (const QModelIndex& row : list->selectionModel()->selectedRows())
                                         selected << row.data().toString();
                                     auto* buttons = w->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                                     QPushButton* accept = buttons->button(QDialogButtonBox::Open);
                                     // Takes whichever of the two buttons is on view: Save is used
                                     // when there is no Open button or when it is hidden.
                                     if (!accept || !accept->isVisible())
                                         accept = buttons->button(QDialogButtonBox::Save);
                                     enabled = accept->isEnabled();
                                     QTest::mouseClick(accept, Qt::LeftButton);
                                     // If the click did not close the dialog, getFileName would
                                     // wait for ever. Rejecting it yields an empty result, and the
                                     // comparison after the run fails instead.
                                     if (w->isVisible())
                                         static_cast<QDialog*>(w)->reject();
                                 }}});
    QVERIFY(enabled);
    QCOMPARE(chosen, under(*m_root, result));
    // The one entry that may be selected is the chosen file itself, as when the typed name belongs
    // to an existing file.
    QVERIFY2(selected.isEmpty() || selected == QStringList{QFileInfo(chosen).fileName()}, qPrintable(selected.join('|')));
}

void tst_FileSelectionDialog::realSaveButton()
{
    // Qt's own Save button, with Qt's own overwrite question switched off.
    QString shownName;
    const QString chosen = run("Save", m_root->path() + "/out/old.png", true, false,
                               {{"fileDialog", [&](QWidget* w) {
                                     shownName = w->findChild<QLineEdit*>("fileNameEdit")->text();
                                     // press returns an action, which is called at once on the
                                     // same window. In this way the preset name is read before it
                                     // is replaced.
                                     ModalScript::press("fresh.txt")(w);
                                 }}});
    QCOMPARE(shownName, QStringLiteral("old.png"));
    QCOMPARE(chosen, m_root->path() + "/out/fresh.txt");
    QStringList seen;
    // Saving onto the existing file must ask exactly once. A second question from any other window
    // would be one more entry in the list of windows.
    const QString again = run("Save", m_root->path() + "/out/old.png", true, false,
                              {{"fileDialog", ModalScript::press("old.png")},
                               {"overwriteBox", ModalScript::answer("Overwrite")}},
                              &seen);
    QCOMPARE(seen, QStringList({"fileDialog", "overwriteBox: Save message " + m_root->path() + "/out/old.png"}));
    QCOMPARE(again, m_root->path() + "/out/old.png");
}

// A choice the run's judge refuses is told in a box over the dialog, which
// stays open for another choice; the next run has no judge unless given one.
void tst_FileSelectionDialog::refusedChoiceKeepsTheDialogOpen()
{
    // Records each call of the judge, so the test can also tell when the judge was not asked. An
    // empty answer accepts the path; any other text is the message shown for refusing it.
    QStringList judged;
    m_dialog->refuseChoicesBy([&judged](const QString& path) {
        judged << QFileInfo(path).fileName();
        return path.contains(QLatin1Char(',')) ? QStringLiteral("refused: ") + path : QString();
    });
    QStringList seen;
    // The box comes while the Save button's click is handled.
    ModalAnswerer box(QStringLiteral("ErrorMessage"), ModalAnswerer::clickButton(QStringLiteral("OK button")));
    // The box is answered by its own ModalAnswerer and takes no step of the script. The dialog is
    // listed twice because it stayed open after the refusal and used up a second step.
    const QString chosen = run("Save", m_root->path() + "/out/old.png", true, false,
                               {{"fileDialog", ModalScript::press("a,b.txt")},
                                {"fileDialog", ModalScript::press("c.txt")}},
                               &seen);
    QVERIFY(box.answered());
    QCOMPARE(box.text(), "refused: " + m_root->path() + "/out/a,b.txt");
    QCOMPARE(seen, QStringList({"fileDialog", "fileDialog"}));
    QCOMPARE(judged, QStringList({"a,b.txt", "c.txt"}));
    QCOMPARE(chosen, m_root->path() + "/out/c.txt");

    // The name refused before is accepted now, and the count of judged names stays at 2: the judge
    // was dropped when its run ended.
    const QString again = run("Save", m_root->path() + "/out/old.png", true, false,
                              {{"fileDialog", ModalScript::press("a,b.txt")}});
    QCOMPARE(again, m_root->path() + "/out/a,b.txt");
    QCOMPARE(judged.size(), 2);
}

void tst_FileSelectionDialog::textFileAsksBeforeOverwriting_data()
{
    QTest::addColumn<QString>("registered"); // where the application registers its own "Text File"
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");

    // The question shown is this message with the file's path directly after it, which is why the
    // messages end in a line break or a space.
    const QString library = QStringLiteral("This file exists already:\n");
    QTest::newRow("the library's type") << "nowhere" << "Save As" << library;
    QTest::newRow("the application's type") << "after" << "Text File title" << "Text File message ";
    QTest::newRow("the application's type, registered twice") << "twice" << "Text File title"
                                                               << "Text File message ";
}

// The viewer's Save As onto an existing file: the box asks before it is
// replaced and names it, with the application's own type where it has one.
void tst_FileSelectionDialog::textFileAsksBeforeOverwriting()
{
    QFETCH(QString, registered);
    QFETCH(QString, title);
    QFETCH(QString, question);

    // Both "after" and "twice" come through here. The dialog has a "Text File" type of its own,
    // and the one registered now must take its place in title and question.
    if (registered != QLatin1String("nowhere"))
        m_dialog->addFileType(type("Text File", ZELFileType::SaveAnyFile, {"Texts (*.txt)"}, "txt"),
                              "Text File Dialog");
    if (registered == QLatin1String("twice")) // the first registration of the application's stands
        m_dialog->addFileType(type("Text File", ZELFileType::SaveAnyFile, {"Other (*.txt)"}, "txt"), "Other Dialog");
    QString shownTitle;
    QStringList seen;
    const QString existing = m_root->path() + "/data/b.txt";
    // Both buttons are tried on the same dialog. The third step is used only after Re-select,
    // which brings the dialog back to be cancelled; Overwrite ends the request after two windows.
    for (const QString& button : {QStringLiteral("Re-select"), QStringLiteral("Overwrite")}) {
        // Extensions are added in this run, but b.txt ends in .txt already, so the path comes back
        // unchanged.
        const QString chosen = run("Text File", QString(), true, true,
                                   {{"fileDialog",
                                     [&](QWidget* w) {
                                         shownTitle = w->windowTitle();
                                         ModalScript::choose(existing)(w);
                                     }},
                                    {"overwriteBox", ModalScript::answer(button)},
                                    {"fileDialog", ModalScript::reject()}},
                                   &seen);
        QStringList expected{"fileDialog", "overwriteBox: " + question + existing};
        if (button == QLatin1String("Re-select"))
            expected << "fileDialog";
        QCOMPARE(seen, expected);
        QCOMPARE(shownTitle, title);
        QCOMPARE(chosen, button == QLatin1String("Overwrite") ? existing : QString());
    }
}

void tst_FileSelectionDialog::extensionRule_data()
{
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("defaultExtension");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");

    const QStringList exportFilters{"Comma Separated Values (*.csv)", "Text (*.dat *.txt)", "All Files (*)"};
    QTest::newRow("filter's extension added") << exportFilters << 0 << "" << "table" << "table.csv";
    QTest::newRow("extension compared in lower case") << exportFilters << 0 << "" << "table.CSV" << "table.CSV";
    // The extension .txt does not belong to the selected CSV filter, so it is treated as part of
    // the name: nothing is replaced, and .csv is added after it.
    QTest::newRow("other extension kept, filter's added") << exportFilters << 0 << "" << "table.txt"
                                                          << "table.txt.csv";
    // The selected filter allows *.dat and *.txt, and matching either is enough. A name without an
    // extension, as in the next row, gets the first of the two.
    QTest::newRow("any of the filter's patterns") << exportFilters << 1 << "" << "run.txt" << "run.txt";
    QTest::newRow("the filter's first pattern") << exportFilters << 1 << "" << "run" << "run.dat";
    QTest::newRow("default extension after a bare star") << QStringList{"All (*)"} << 0 << "csv" << "run"
                                                         << "run.csv";
    QTest::newRow("default extension already there") << QStringList{"All (*)"} << 0 << "csv" << "run.csv"
                                                     << "run.csv";
    // The selected filter gives no extension, and a default of "*" counts as none. The rule then
    // falls back to the first filter in the list, whose single pattern gives .png.
    QTest::newRow("star default: the first filter's pattern")
        << QStringList{"PNG (*.png)", "All (*)"} << 1 << "*" << "run" << "run.png";
    QTest::newRow("no default: the first filter's pattern")
        << QStringList{"PNG (*.png)", "All (*)"} << 1 << "" << "run" << "run.png";
    // As the fallback, a first filter with several patterns leaves the name alone. That differs
    // from a selected filter with several patterns, where the first one is used.
    QTest::newRow("first filter of several patterns adds nothing")
        << QStringList{"Pictures (*.png *.jpg)", "All (*)"} << 1 << "" << "run" << "run";
    QTest::newRow("nothing to add") << QStringList{"All (*)"} << 0 << "" << "run" << "run";
    // Neither "*" nor "data*" holds an extension. The name must stay "run" and not become "run.".
    QTest::newRow("first filter without an extension adds no bare dot")
        << QStringList{"Any (*)", "Data (data*)"} << 1 << "" << "run" << "run";
    QTest::newRow("non-ASCII name") << exportFilters << 0 << "" << "données" << "données.csv";
}

void tst_FileSelectionDialog::extensionRule()
{
    QFETCH(QStringList, filters);
    QFETCH(int, selected);
    QFETCH(QString, defaultExtension);
    QFETCH(QString, name);
    QFETCH(QString, result);

    const ZELFileType saved = type("Saved", ZELFileType::SaveAnyFile, filters, defaultExtension);
    // No request is running, so the filters are set on the dialog by hand. extend works from the
    // dialog's selected filter and the type's default extension, and it changes the name it is
    // given.
    m_dialog->setNameFilters(filters);
    m_dialog->selectNameFilter(filters[selected]);
    // Makes sure the selection took effect. Otherwise the rule would be tested against another
    // filter than the row names.
    QCOMPARE(m_dialog->selectedNameFilter(), filters[selected]);
    m_dialog->extend(saved, name);
    QCOMPARE(name, result);
}

void tst_FileSelectionDialog::historyAndDefaults_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("hasDefault");
    QTest::addColumn<QString>("choice");
    // Each entry records one write to the options: the kind of directory, the type's name and the
    // new directory.
    QTest::addColumn<QStringList>("writes");

    QTest::newRow("open type moves its open directory")
        << "Open" << true << "data/a.csv" << QStringList{"open Open: @/data"};
    QTest::newRow("save type moves its save directory")
        << "Save" << true << "out/new.txt" << QStringList{"save Save: @/out"};
    // The default directory becomes the chosen directory itself and is kept as an open directory.
    // The history differs in this, as it gets the parent.
    QTest::newRow("directory type: the directory itself")
        << "Dir" << true << "data/sub" << QStringList{"open Dir: @/data/sub"};
    // A default is only moved, never created: a type that has none in the options causes no write.
    QTest::newRow("type without a default keeps none") << "Save" << false << "out/new.txt" << QStringList();
    // The dialog shown is the fallback's, yet the default directory is looked up and moved under
    // the name that was asked for.
    QTest::newRow("unknown type, addressed by its own name")
        << "Other" << true << "data/a.csv" << QStringList{"open Other: @/data"};
}

void tst_FileSelectionDialog::historyAndDefaults()
{
    QFETCH(QString, typeName);
    QFETCH(bool, hasDefault);
    QFETCH(QString, choice);
    QFETCH(QStringList, writes);

    // Both kinds are set, so the recorded write shows which of them the type's mode made the
    // dialog use.
    if (hasDefault) {
        m_options->open[typeName] = m_root->path() + "/defaults";
        m_options->save[typeName] = m_root->path() + "/defaults";
    }
    const QString chosen = run(typeName, QString(), true, false,
                               {{"fileDialog", ModalScript::choose(m_root->path() + '/' + choice)}});
    QCOMPARE(chosen, m_root->path() + '/' + choice);
    for (QString& write : writes)
        write.replace('@', m_root->path());
    QCOMPARE(m_options->writes, writes);
}

void tst_FileSelectionDialog::historyLimitAndFixedDirectories()
{
    // Two choices in one directory are two entries; the sixth drops the oldest.
    QStringList expected;
    // Six choices are made with data first and second. Newest first, that leaves defaults,
    // data/sub, été, out and one data; the other data, the oldest, is dropped. The five that
    // remain also tie s_historyLimit to 5.
    for (const char* dir : {"data", "data", "out", "été", "data/sub", "defaults"}) {
        const QString path = m_root->path() + '/' + QString::fromUtf8(dir);
        // No x.txt exists in these folders, and the check is off, so no box interrupts the runs.
        run("Save", QString(), false, false, {{"fileDialog", ModalScript::choose(path + "/x.txt")}});
        expected.prepend(path);
    }
    expected.removeLast();
    QCOMPARE(m_dialog->history(), expected);
    QCOMPARE(m_dialog->history().size(), FileSelectionDialogBase::s_historyLimit);

    // Fixed directories lead, replacing entries of the same last name; the
    // sidebar offers them after the computer, Documents and Home.
    zel::ExternalisedState state;
    // Restoring replaces the five entries from above. /old/out shares its last name with the fixed
    // /proj/out and has to give way to it; /tmp clashes with nothing and stays behind the fixed
    // ones.
    state.setValue("FileSelectionDialogBase", "m_dirHistory", QStringList{"/old/out", "/tmp"});
    m_dialog->restoreObjectState(state);
    m_options->fixed = QStringList{"/proj/in", "/proj/out"};
    QStringList offered;
    QList<QUrl> sidebar;
    // The request is cancelled, and still the fixed directories are in the history afterwards:
    // they are merged in for showing the dialog, not on acceptance.
    run("Open", QString(), true, false, {{"fileDialog", [&](QWidget* w) {
                                              auto* d = static_cast<QFileDialog*>(w);
                                              offered = d->history();
                                              sidebar = d->sidebarUrls();
                                              d->reject();
                                          }}});
    QCOMPARE(m_dialog->history(), QStringList({"/proj/in", "/proj/out", "/tmp"}));
    QCOMPARE(offered.mid(0, 3), m_dialog->history()); // Qt adds the directory shown
    // Three standard places and the two fixed directories make five. /tmp comes from the history
    // alone and is not offered in the sidebar.
    QCOMPARE(sidebar.size(), 5);
    QCOMPARE(sidebar.mid(3), QList<QUrl>({QUrl::fromLocalFile("/proj/in"), QUrl::fromLocalFile("/proj/out")}));
}

void tst_FileSelectionDialog::stateSavedAndRestored()
{
    run("Open", QString(), true, false, {{"fileDialog", ModalScript::choose(m_root->path() + "/data/a.csv")}});
    zel::ExternalisedState state;
    m_dialog->saveObjectState(state);
    QStringList saved;
    // The history is stored under this pair of class and member name. The test before this one
    // writes the same pair by hand, so changing the key means changing both tests.
    QVERIFY(state.value("FileSelectionDialogBase", "m_dirHistory", saved));
    QCOMPARE(saved, QStringList{m_root->path() + "/data"});

    // The second dialog shares the options of the first but starts with an empty history, which
    // shows that the history belongs to the dialog and reaches another one only through the saved
    // state.
    TestFileDialog restored(m_options.get());
    QVERIFY(restored.history().isEmpty());
    restored.restoreObjectState(state);
    QCOMPARE(restored.history(), saved);
    // A store without the history leaves it as it was.
    restored.restoreObjectState(zel::ExternalisedState());
    QCOMPARE(restored.history(), saved);
}

void tst_FileSelectionDialog::optionPages()
{
    // The frames are created without a parent. Registering them with a type must give them one,
    // which is checked below; by Qt's rules the parent then deletes them.
    auto* first = new QFrame;
    auto* second = new QFrame;
    m_dialog->addFileType(type("Framed", ZELFileType::SaveAnyFile), "Framed Dialog", first);
    m_dialog->addFileType(type("Other", ZELFileType::SaveAnyFile), "Other Dialog", second);
    QCOMPARE(first->parentWidget() != nullptr, true);
    // The element type of the list is deduced from its first entry, which is why only that one is
    // spelled out as a pair. "Save" has no page, and while it is shown neither frame may be
    // visible.
    for (const auto& [typeName, page] : {std::pair<QString, QFrame*>{"Framed", first}, {"Other", second},
                                         {"Save", nullptr}}) {
        bool visible = false;
        // Visibility is read inside the action because a child widget counts as visible only while
        // its window is shown. page is captured by an initialiser, since C++17 does not allow a
        // structured binding to be captured directly.
        run(typeName, QString(), true, false, {{"fileDialog", [&, page = page](QWidget* w) {
                                                    QCOMPARE(w->isVisible(), true);
                                                    visible = page && page->isVisible();
                                                    if (!page) {
                                                        QVERIFY(!first->isVisible());
                                                        QVERIFY(!second->isVisible());
                                                    }
                                                    static_cast<QDialog*>(w)->reject();
                                                }}});
        QCOMPARE(visible, page != nullptr);
    }
}

void tst_FileSelectionDialog::workDirectoryType()
{
    // init has registered a plain Dir type already. Passing the same name here is what makes an
    // accepted choice of Dir move the current directory.
    m_dialog->addWorkDirType(type("Dir", ZELFileType::SelectDirectoryOnly));
    // Only an accepted choice of a work-directory type moves the current directory.
    QCOMPARE(run("Open", QString(), true, false, {{"fileDialog", ModalScript::press(m_root->path() + "/data/a.csv")}}),
             m_root->path() + "/data/a.csv");
    QCOMPARE(QDir::currentPath(), m_root->path());
    // A cancelled request for the work directory must leave the current directory where it was.
    run("Dir", QString(), true, false, {{"fileDialog", ModalScript::reject()}});
    QCOMPARE(QDir::currentPath(), m_root->path());
    QCOMPARE(run("Dir", QString(), true, false, {{"fileDialog", ModalScript::press(m_root->path() + "/data/sub")}}),
             m_root->path() + "/data/sub");
    // The process now stands in a subfolder of the temporary tree, and cleanup moves it out again
    // before the tree is removed.
    QCOMPARE(QDir::currentPath(), m_root->path() + "/data/sub");
}

ZEL_TEST_MAIN(tst_FileSelectionDialog)
#include "tst_FileSelectionDialog.moc"
