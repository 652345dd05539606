/*
 * Runs the file dialog and its state object selector against a started engine process, with modal
 * windows answered by scripts. In the engine-backed tests an Engine is started first, an
 * EngineInterfaceFixture is then connected to its port, and only after that is a dialog created.
 * The dialog tests compare the returned path, the windows seen and, in one case, the directory
 * written back to the options. The selector tests compare table rows with the model text below.
 * Temporary directories and one directory mapping, set up once, are shared by the whole run.
 */
#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "FileDialogTestSupport.h"
#include "TestMain.h"
#include "UserInput.h"

#include <zel/PreferencesIF.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// The parts of the file dialog that talk to the engine: the remote options,
// which start from the engine's working directory, and the selector of the
// objects a state file holds.
namespace {

// The expected rows further down depend on this text. The VECTOR type is absent from the
// selectable line, the camera name holds two blanks in a row, and the three colour maps differ
// only in name and storage type, so that "State" is listed while "STATE" and "Library" are not.
const char* const s_model = R"([CATEGORIES]
selectable;PART,BOUNDARY
[KSL]
PART:wall
END
BOUNDARY:inlet
END
VECTOR:not selectable
END
CAMERA:View  1
Zoom = 1
END
COLOUR MAP:kept
Colour Map Storage Type = State
END
COLOUR MAP:shouted
Colour Map Storage Type = STATE
END
COLOUR MAP:plain
Colour Map Storage Type = Library
END
LIBRARY:
HXL:
EXPRESSIONS:
Speed = 2 * 3
END
END
END
)";

// Supplies the model and the text for the working directory query, whose "/engine/work" is the
// prefix the remote path test expects in the name field.
struct Engine : TracedEngine
{
    explicit Engine(const QByteArray& model = s_model)
        : TracedEngine(model, "query engine working directory\n/engine/work\nend\n")
    {
    }
};

// Joins one column from top to bottom, so a comparison checks content and row order together. Each
// cell must have an item, because item() returns null for an unset one.
QString texts(QTableWidget* table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << table->item(row, column)->text();
    return cells.join(QLatin1Char('|'));
}

// A row counts only when both of its cells are selected, so a half-marked row shows up as missing.
// With nothing marked the result is an empty string.
QString chosenRows(QTableWidget* table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->isSelected() && table->item(row, 1)->isSelected())
            rows << table->item(row, 0)->text();
    return rows.join(QLatin1Char('|'));
}

} // namespace

class tst_FileDialogWithEngine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots; a slot ending in _data fills the rows for
    // the test of the same name.
    void initTestCase();
    void remotePathReturnedVerbatim_data();
    void remotePathReturnedVerbatim();
    void localOnlyRunHidesTheOptions();
    void unmappedChoiceAsksAgain();
    void stateObjectCandidates();
    void stateSelection_data();
    void stateSelection();
    void selectionBeforeTheSelector();

private:
    // Both directories are deleted with the test object, so they outlast every test function.
    QTemporaryDir m_configHome;
    QTemporaryDir m_files;
};

void tst_FileDialogWithEngine::initTestCase()
{
    QVERIFY(m_configHome.isValid());
    QVERIFY(m_files.isValid());
    // Set before the first use of the preferences below, so that a configuration path derived from
    // this variable lies in the temporary directory.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
    QVERIFY(QDir(m_files.path()).mkpath("mapped/data"));
    QVERIFY(QDir(m_files.path()).mkpath("elsewhere"));
    // The files stay empty; the tests need only their paths, one below the mapped directory and
    // one outside it.
    for (const char* name : {"mapped/data/a.csv", "elsewhere/b.csv"}) {
        QFile file(m_files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    PreferencesIF* preferences = PreferencesIF::instance(PreferencesIF::PostProcessing);
    // Mapping 1 replaces the local ".../mapped" by "/remote": ".../mapped/data/a.csv" becomes
    // "/remote/data/a.csv", while ".../elsewhere/b.csv" has no counterpart.
    preferences->setPrefValue(QStringLiteral("Enable Directory Mapping 1"), true);
    preferences->setPrefValue(QStringLiteral("Local Directory 1"), m_files.path() + "/mapped");
    preferences->setPrefValue(QStringLiteral("Remote Directory 1"), QStringLiteral("/remote"));
}

void tst_FileDialogWithEngine::remotePathReturnedVerbatim_data()
{
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("write"); // the type's default directory follows the choice, as for local ones
    QTest::newRow("open file") << "Import" << "open Import: /engine/work";
    QTest::newRow("save with an extension to add") << "Export" << "save Export: /engine/work";
    // For a directory type the choice itself is stored, whereas the file types above store the
    // directory that holds the file.
    QTest::newRow("directory") << "Local Directory" << "open Local Directory: /engine/work/run été";
}

void tst_FileDialogWithEngine::remotePathReturnedVerbatim()
{
    QFETCH(QString, typeName);
    QFETCH(QString, write);
    // Declared before the fixture, which needs its port; destruction runs in reverse, so the
    // fixture goes while the engine still exists.
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    TestDialogOptions options;
    // Both defaults name a local directory, so "/engine/work/" in the field cannot have come from
    // them.
    options.open[typeName] = m_files.path();
    options.save[typeName] = m_files.path();
    TestFileDialog dialog(&options, zel::FileDialogExtension::RemoteFileExtension);

    // Typed after the engine's directory, and accepted with Qt's own button,
    // which stays usable for a path that does not exist here.
    bool acceptEnabled = false;
    // A check that fails in here leaves only the lambda. The flag then stays false, and the check
    // after the dialog returns reports it.
    ModalScript script({{"fileDialog", [&](QWidget* w) {
                             auto* box = w->findChild<QCheckBox*>();
                             QVERIFY(box);
                             QCOMPARE(box->text(), QStringLiteral("Specifying Remote Server Path"));
                             clickCheckBox(box);
                             auto* field = w->findChild<QLineEdit*>("fileNameEdit");
                             QCOMPARE(field->text(), QStringLiteral("/engine/work/"));
                             field->setFocus();
                             // Moves the cursor behind the prefilled directory without selecting
                             // it, so typing appends and gives "/engine/work/run été".
                             field->end(false);
                             typeText(field, "run été");
                             auto* buttons = w->findChild<QDialogButtonBox*>("buttonBox");
                             QAbstractButton* accept = buttons->buttons().first();
                             for (QAbstractButton* button : buttons->buttons())
                                 if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                                     accept = button;
                             // Read before the click, which ends the dialog.
                             acceptEnabled = accept->isEnabled();
                             accept->click();
                         }}});
    const QString chosen = dialog.getFileName(typeName, QString(), true, true);
    QVERIFY(acceptEnabled);
    QCOMPARE(script.seen, QStringList{"fileDialog"});
    QCOMPARE(chosen, QStringLiteral("/engine/work/run été"));
    QVERIFY(dialog.isRemoteMode());
    QVERIFY(dialog.history().isEmpty());
    QCOMPARE(options.writes, QStringList{write});
}

void tst_FileDialogWithEngine::localOnlyRunHidesTheOptions()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    TestDialogOptions options;
    TestFileDialog dialog(&options, zel::FileDialogExtension::RemoteFileExtension);
    const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 2);
    // Ticked beforehand, so the run has to suppress a choice already made and not just an
    // untouched box.
    boxes[0]->setChecked(true);

    QStringList during;
    ModalScript script({{"fileDialog", [&](QWidget* w) {
                             // Sampled while the dialog is open, since visibility during the run
                             // cannot be read afterwards. Each entry is "visible checked", so "0
                             // 0" means hidden and unticked.
                             for (QCheckBox* box : boxes)
                                 during << QStringLiteral("%1 %2").arg(box->isVisible()).arg(box->isChecked());
                             ModalScript::choose(m_files.path() + "/elsewhere/b.csv")(w);
                         }}});
    const QString chosen = dialog.getFileName("Import", QString(), true, false, true);
    QCOMPARE(chosen, m_files.path() + "/elsewhere/b.csv");
    QCOMPARE(during, QStringList({"0 0", "0 0"}));
    // isHidden() reports only an explicit hide; isVisible() would be false here anyway, as the
    // dialog itself is closed.
    QVERIFY(!boxes[0]->isHidden());
    QVERIFY(!boxes[1]->isHidden());
    QVERIFY(!dialog.isRemoteMode());
}

void tst_FileDialogWithEngine::unmappedChoiceAsksAgain()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    TestDialogOptions options;
    TestFileDialog dialog(&options, zel::FileDialogExtension::RemoteFileExtension);
    dialog.findChildren<QCheckBox*>().at(1)->setChecked(true); // the directory mappings

    const QString outside = m_files.path() + "/elsewhere/b.csv";
    // The steps are in order: the first choice has no mapping, its message is confirmed, and the
    // dialog comes up again for a file that can be mapped.
    ModalScript script({{"fileDialog", ModalScript::choose(outside)},
                        {"unmappedPathBox", ModalScript::answer("OK")},
                        {"fileDialog", ModalScript::choose(m_files.path() + "/mapped/data/a.csv")}});
    const QString chosen = dialog.getFileName("Import", QString(), true, false);
    QCOMPARE(script.seen,
             QStringList({"fileDialog", "unmappedPathBox: No enabled directory mapping covers:\n" + outside,
                          "fileDialog"}));
    QCOMPARE(chosen, QStringLiteral("/remote/data/a.csv"));
}

void tst_FileDialogWithEngine::stateObjectCandidates()
{
    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    TestDialogOptions options;
    TestFileDialog dialog(&options);
    QFrame* selector = dialog.createSaveStateOptions();
    auto* table = selector->findChild<QTableWidget*>();
    QVERIFY(table);
    // An empty selection also fills the table, which the checks below read.
    dialog.setSaveStateSelection({});

    // Selectable objects, the expressions, cameras, then colour maps kept in states only.
    QCOMPARE(texts(table, 0),
             QStringLiteral("/BOUNDARY:inlet|/PART:wall|/EXPRESSIONS|/CAMERA:View  1|/COLOUR MAP:kept"));
    QCOMPARE(texts(table, 1), QStringLiteral("Boundary|Part|Expressions|Camera|Colour Map"));
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Type"));
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);

    // The table shows the objects as they were at the last selection.
    RemoteEngineInterface::derivedInstance()->sendKSL("CAMERA:late\nZoom = 2\nEND\n");
    QCOMPARE(table->rowCount(), 5);
    // Each retry selects again, because the table is refilled only then and the new camera may
    // take a while to arrive. The inner parentheses keep the comma expression a single macro
    // argument.
    QTRY_COMPARE((dialog.setSaveStateSelection({}), table->rowCount()), 6);
}

void tst_FileDialogWithEngine::stateSelection_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QString>("marked"); // rows marked on rebuilding
    QTest::addColumn<QString>("clicks"); // "all": tick "Save All Objects"; "none": unmark every row
    QTest::addColumn<QStringList>("result");

    QTest::newRow("empty: all objects") << QStringList{} << "" << "" << QStringList{};
    QTest::newRow("rows in table order, inner blanks kept")
        << QStringList{"/CAMERA:View  1", "/PART:wall"} << "/PART:wall|/CAMERA:View  1" << ""
        << QStringList{"/PART:wall", "/CAMERA:View  1"};
    // The row is shown as "/EXPRESSIONS" but read back as "/LIBRARY", so the stored name has to be
    // translated in both directions.
    QTest::newRow("the expressions stored back mark their row")
        << QStringList{"/CAMERA:View  1", "/LIBRARY"} << "/EXPRESSIONS|/CAMERA:View  1" << ""
        << QStringList{"/LIBRARY", "/CAMERA:View  1"};
    QTest::newRow("unknown entries mark nothing")
        << QStringList{"/PART:gone", "/COLOUR MAP:plain"} << "" << "" << QStringList{};
    QTest::newRow("an item is one path, never parts of it")
        << QStringList{"/PART:wall, /CAMERA:View  1"} << "" << "" << QStringList{};
    QTest::newRow("ticking Save All Objects") << QStringList{"/PART:wall"} << "/PART:wall" << "all" << QStringList{};
    // Reads back as an empty list, just like "Save All Objects"; the result alone does not tell
    // the two apart.
    QTest::newRow("nothing marked") << QStringList{"/PART:wall"} << "/PART:wall" << "none" << QStringList{};
}

void tst_FileDialogWithEngine::stateSelection()
{
    QFETCH(QStringList, selection);
    QFETCH(QString, marked);
    QFETCH(QString, clicks);
    QFETCH(QStringList, result);

    Engine engine;
    QVERIFY2(engine.started, qPrintable(engine.process.errorText()));
    EngineInterfaceFixture f(engine.process.port());
    TestDialogOptions options;
    TestFileDialog dialog(&options);
    QFrame* selector = dialog.createSaveStateOptions();
    auto* table = selector->findChild<QTableWidget*>();
    auto* all = selector->findChild<QCheckBox*>();
    QCOMPARE(all->text(), QStringLiteral("Save All Objects"));
    dialog.setSaveStateSelection(selection);
    QCOMPARE(chosenRows(table), marked);
    // The box follows the list passed in, not the rows found: a list of unknown entries marks
    // nothing, yet leaves the box unticked and the table enabled.
    QCOMPARE(all->isChecked(), selection.isEmpty());
    QCOMPARE(table->isEnabled(), !selection.isEmpty());

    if (clicks == "all") {
        all->click();
        QVERIFY(!table->isEnabled());
    } else if (clicks == "none") {
        table->clearSelection();
    }
    QCOMPARE(dialog.getSaveStateSelection(), result);

    // What is read back and stored again marks the same rows.
    if (clicks.isEmpty()) {
        // Covers the changed order and names too: "/CAMERA:View  1", "/LIBRARY" comes back with
        // "/LIBRARY" first, and storing that must mark the same two rows.
        dialog.setSaveStateSelection(result);
        QCOMPARE(chosenRows(table), marked);
        QCOMPARE(dialog.getSaveStateSelection(), result);
    }
}

void tst_FileDialogWithEngine::selectionBeforeTheSelector()
{
    // No engine is asked while the selector does not exist.
    TestDialogOptions options;
    TestFileDialog dialog(&options);
    // The first item contains a comma with blanks around it, so splitting or trimming on the way
    // through would change the list read back.
    dialog.setSaveStateSelection({"/PART:wall , /CAMERA:c", "/PART:x"});
    QCOMPARE(dialog.getSaveStateSelection(), (QStringList{"/PART:wall , /CAMERA:c", "/PART:x"}));
}

// The moc file is included after this because the Q_OBJECT class is defined in a source file, not
// in a header.
ZEL_TEST_MAIN(tst_FileDialogWithEngine)
#include "tst_FileDialogWithEngine.moc"
