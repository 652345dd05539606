/*
 * Drives the print editor against a running engine process and checks which settings are enabled,
 * how file name and format follow each other, and what is sent on saving. The engine, the
 * connection to it and the application's store are set up once and shared, while each test and
 * each data row gets a new editor in its default png state. The enabling tests reduce the whole
 * form to a short string of flags. The saving tests put an editor into a dialog, press its OK
 * button and read the commands the engine received from then on.
 */
#include "TestMain.h"

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"

#include "core/HardcopyDefaults.h"

#include <zel/ComboParamWgt.h>
#include <zel/ConfigStoreBase.h>
#include <zel/DialogWindow.h>
#include <zel/FileParamWgt.h>
#include <zel/HorizontalParamWgtGroup.h>
#include <zel/IntParamWgt.h>
#include <zel/PrintEditor.h>
#include <zel/SimpleLogicalParamWgt.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// An engine whose HARDCOPY type has the settings the editor shows.
QByteArray hardcopyModel()
{
    return "[TYPE HARDCOPY]\n"
           "Hardcopy Format=SX;png\n"
           "Screen Capture=SX;Off\n"
           "White Background=SX;Off\n"
           "Antialiasing=SX;On\n"
           "Use Screen Size=SX;Off\n"
           "Image Width=SX;640\n"
           "Image Height=SX;480\n"
           "Image Scale=SX;100\n"
           "JPEG Image Quality=SX;80\n"
           "Hardcopy Tolerance=SX;0.5\n";
}

// The application's store: only its name and save directories matter here.
class Store : public ConfigStoreBase
{
public:
    // The default picture name is built from this when there is no case name, as in "Studio.jpg".
    QString getAppName() override { return QStringLiteral("Studio"); }

protected:
    void createBaseFileDialog() override {}
};

// The order fixes what each position in the expected strings means: moving an entry means
// rewriting the strings in every enabling test.
const char* const c_settings[] = {"Screen Capture", "White Background", "Antialiasing", "Use Screen Size",
                                  "Image Size",     "Image Scale",      "JPEG Image Quality", "Hardcopy Tolerance"};

// The enabled settings, in the order of c_settings, as "1"/"0", and "+note" while the note shows.
QString enabling(PrintEditor& editor)
{
    // A setting that is not found gives "?", so a renamed row fails the comparison instead of
    // crashing the test. The note's label has no such check and must exist.
    QString flags;
    for (const char* name : c_settings) {
        auto* setting = editor.findChild<ParamWgt*>(QLatin1String(name));
        flags += !setting ? QLatin1Char('?') : setting->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    }
    // isVisibleTo tells whether the note would show if the editor were shown, so this also works
    // for editors that were never put on screen.
    if (editor.findChild<QLabel*>(QStringLiteral("formatNote"))->isVisibleTo(&editor))
        flags += QLatin1String("+note");
    return flags;
}

FileParamWgt* fileRow(PrintEditor& editor)
{
    return editor.findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename"));
}

ComboParamWgt* formatRow(PrintEditor& editor)
{
    return editor.findChild<ComboParamWgt*>(QStringLiteral("Hardcopy Format"));
}

SimpleLogicalParamWgt* switchRow(PrintEditor& editor, const char* name)
{
    // Rows are found by object name, which is the name of the setting. An unknown name gives null,
    // and the callers use the result unchecked.
    return editor.findChild<SimpleLogicalParamWgt*>(QLatin1String(name));
}

// Clicks a switch's box where a user would: on its indicator.
void clickSwitch(SimpleLogicalParamWgt* row)
{
    QCheckBox* box = row->checkBox();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// The message box that opens next, answered with its default button; its text kept.
struct BoxWatch
{
    QString text;
    // Has to exist before the click that opens the box, because the click does not return until
    // the box is closed. The handler writes to this object's text, so a BoxWatch must stay where
    // it was created.
    ModalAnswerer answerer{QString(), [this](QWidget* dialog) {
                               auto* box = qobject_cast<QMessageBox*>(dialog);
                               if (!box)
                                   return;
                               text = box->text();
                               // A box without a default button is accepted directly, so the test
                               // cannot hang on it.
                               box->defaultButton() ? box->defaultButton()->click() : box->accept();
                           }};
};

} // namespace

class tst_PrintEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enablingFollowsFormatAndSwitches_data();
    void enablingFollowsFormatAndSwitches();
    void switchesClickedOnARasterFormat();
    void fileNameFollowsFormat_data();
    void fileNameFollowsFormat();
    void emptyNameGetsTheDefault_data();
    void emptyNameGetsTheDefault();
    void typedExtensionChoosesFormatOnReturn_data();
    void typedExtensionChoosesFormatOnReturn();
    void defaultSaveDirectory();
    void saveInDialogWritesThePicture();
    void blankNameRefusedAndNothingSent();

private:
    bool showActive(QWidget& widget);

    // Destroyed in reverse order: the editor goes before the store, the connection and the engine
    // process.
    std::unique_ptr<TracedEngine> m_traced;
    std::unique_ptr<EngineInterfaceFixture> m_fixture;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<PrintEditor> m_editor;
    QTemporaryDir m_dir;
};

void tst_PrintEditor::initTestCase()
{
    m_traced = std::make_unique<TracedEngine>(hardcopyModel(), QByteArray());
    // Checked before the port is read, as the connection needs a running engine. The engine's own
    // error text becomes the failure message.
    QVERIFY2(m_traced->started, qPrintable(m_traced->process.errorText()));
    m_fixture = std::make_unique<EngineInterfaceFixture>(m_traced->process.port());
    m_store = std::make_unique<Store>();
    QVERIFY(m_dir.isValid());
}

void tst_PrintEditor::init()
{
    // The store is shared by all tests, and one of them sets a save directory. Without this reset,
    // later default names would get that directory in front.
    m_store->setSaveFileDefaultDir(QString(), QStringLiteral("Print File"));
    m_editor = std::make_unique<PrintEditor>();
    m_editor->defaultState();
    // The tests rely on this start: the names and formats they expect are changes from png.
    QCOMPARE(formatRow(*m_editor)->getValue(), QStringLiteral("png"));
}

void tst_PrintEditor::cleanup()
{
    m_editor.reset();
    // The case name source is shared beyond the editor, so one left behind would change the
    // default names in later tests. This also runs after a failed test.
    zel::HardcopyDefaults::setCaseNameSource({});
}

bool tst_PrintEditor::showActive(QWidget& widget)
{
    widget.show();
    // Typing and focus need an active window, not merely a visible one. The result is false if the
    // window does not become active in time, so callers must check it.
    QApplication::setActiveWindow(&widget);
    return zel::test::waitForWindowActive(&widget);
}

// --- Enabling ------------------------------------------------------------------

void tst_PrintEditor::enablingFollowsFormatAndSwitches_data()
{
    QTest::addColumn<QString>("format"); // the combo's keyword
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("screenSize");
    // capture, white, smoothing, use screen size, size, scale, quality, tolerance
    QTest::addColumn<QString>("enabled");

    // Position by position: capture, white background, smoothing and the screen size switch are
    // on, the image size is on, scale and quality are off, tolerance is on.
    QTest::newRow("png, own size") << "png" << false << false << "11111001";
    // Using the screen size swaps two positions: the image size goes off and the scale comes on.
    QTest::newRow("png, screen size scaled") << "png" << false << true << "11110101";
    // Capturing the screen leaves only its own switch enabled, so that the user can turn it off
    // again.
    QTest::newRow("png, screen capture") << "png" << true << false << "10000000";
    QTest::newRow("jpg adds the quality") << "jpg" << false << false << "11111011";
    // The quality still applies to a captured jpg. The screen size switch is on in this row but
    // has no effect while capturing.
    QTest::newRow("jpg, screen capture keeps the quality") << "jpg" << true << true << "10000010";
    QTest::newRow("bmp") << "bmp" << false << true << "11110101";
    QTest::newRow("ppm") << "ppm" << true << false << "10000000";
    QTest::newRow("ps: background, tolerance, note") << "ps" << false << false << "01000001+note";
    // Both switches are on, yet the flags equal those of the ps row, where both are off.
    QTest::newRow("eps ignores the capture switch") << "eps" << true << true << "01000001+note";
    QTest::newRow("plv: nothing") << "plv" << false << false << "00000000";
    QTest::newRow("vrml: nothing") << "vrml" << true << false << "00000000";
}

void tst_PrintEditor::enablingFollowsFormatAndSwitches()
{
    QFETCH(QString, format);
    QFETCH(bool, capture);
    QFETCH(bool, screenSize);
    QFETCH(QString, enabled);

    // The switches are set before the format, so the change of format has to take their present
    // values into account.
    switchRow(*m_editor, "Screen Capture")->setValue(capture ? "On" : "Off");
    switchRow(*m_editor, "Use Screen Size")->setValue(screenSize ? "On" : "Off");
    formatRow(*m_editor)->setValue(format);
    QCOMPARE(enabling(*m_editor), enabled);

    // A refresh from the engine with these values ends in the same form,
    // whatever order the switches' changes arrive in.
    PrintEditor refreshed;
    m_fixture->engine->sendKSL(QStringLiteral("HARDCOPY:\n  Hardcopy Format = %1\n  Screen Capture = %2\n"
                                              "  Use Screen Size = %3\nEND\n")
                                   .arg(format, capture ? "On" : "Off", screenSize ? "On" : "Off"));
    RemoteEngineInterface* engine = m_fixture->engine;
    // The engine answers in its own time. All three values must have arrived before the form is
    // refreshed, or it could read those of the previous data row.
    QTRY_COMPARE(engine->getObjectParamValueByPath("/HARDCOPY", "Hardcopy Format"), format);
    QTRY_COMPARE(engine->getObjectParamValueByPath("/HARDCOPY", "Screen Capture"), capture ? "On" : "Off");
    QTRY_COMPARE(engine->getObjectParamValueByPath("/HARDCOPY", "Use Screen Size"), screenSize ? "On" : "Off");
    // This editor never had defaultState called, so its flags come from the engine's values alone.
    refreshed.updateKSLFrom(QStringLiteral("HARDCOPY"));
    QCOMPARE(enabling(refreshed), enabled);
}

void tst_PrintEditor::switchesClickedOnARasterFormat()
{
    QVERIFY(showActive(*m_editor));
    formatRow(*m_editor)->setValue("jpg");
    // Like the png flags, with the quality added in the seventh place.
    QCOMPARE(enabling(*m_editor), QStringLiteral("11111011"));

    clickSwitch(switchRow(*m_editor, "Use Screen Size"));
    // The image size gives way to the scale; the quality stays.
    QCOMPARE(enabling(*m_editor), QStringLiteral("11110111"));
    clickSwitch(switchRow(*m_editor, "Screen Capture"));
    QCOMPARE(enabling(*m_editor), QStringLiteral("10000010"));
    clickSwitch(switchRow(*m_editor, "Screen Capture"));
    // Turning capture off restores the state from before it, with the scale and not the image
    // size, because the screen size switch kept its value meanwhile.
    QCOMPARE(enabling(*m_editor), QStringLiteral("11110111"));
    clickSwitch(switchRow(*m_editor, "Use Screen Size"));
    QCOMPARE(enabling(*m_editor), QStringLiteral("11111011"));
}

// --- The file name ---------------------------------------------------------------

void tst_PrintEditor::fileNameFollowsFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected"); // "CWD/" stands for the current directory

    QTest::newRow("extension replaced") << "/tmp/pic.png" << "jpg" << "/tmp/pic.jpg";
    QTest::newRow("several dots: only the last goes") << "/tmp/run.2.final.png" << "eps" << "/tmp/run.2.final.eps";
    // The dot in the directory must not be taken for the start of an extension.
    QTest::newRow("dotted directory") << "/tmp/a.b/pic.png" << "bmp" << "/tmp/a.b/pic.bmp";
    // tiff is not one of the editor's formats, so it counts as part of the name and the new
    // extension is added after it. This row and the next choose png, which is already set, and
    // still expect the addition.
    QTest::newRow("unknown extension kept") << "/tmp/pic.tiff" << "png" << "/tmp/pic.tiff.png";
    QTest::newRow("extensions are case-sensitive") << "/tmp/pic.PNG" << "png" << "/tmp/pic.PNG.png";
    QTest::newRow("no extension") << "/tmp/pic" << "ppm" << "/tmp/pic.ppm";
    QTest::newRow("wrl is the vrml extension") << "/tmp/scene.ps" << "vrml" << "/tmp/scene.wrl";
    // The name already ends as the new format wants, so it is not even cleaned: the ".." stays and
    // the path stays relative.
    QTest::newRow("same extension: untouched") << "pics/../pic.wrl" << "vrml" << "pics/../pic.wrl";
    QTest::newRow("relative name made absolute") << "pics/pic.png" << "plv" << "CWD/pics/pic.plv";
}

void tst_PrintEditor::fileNameFollowsFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    fileRow(*m_editor)->setValue(name);
    formatRow(*m_editor)->setValue(format);
    // Filled in here because the current directory is known only at run time.
    expected.replace(QLatin1String("CWD/"), QDir::currentPath() + QLatin1Char('/'));
    QCOMPARE(fileRow(*m_editor)->getActualValue(), expected);
}

void tst_PrintEditor::emptyNameGetsTheDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("expected");

    // The default name stays relative when no save directory is set, so these rows have no "CWD/"
    // in front.
    QTest::newRow("empty, the application's name") << "" << "" << "Studio.jpg";
    QTest::newRow("blanks, the application's name") << "   " << "" << "Studio.jpg";
    QTest::newRow("empty, the case name") << "" << "pump" << "pump.jpg";
    // The case name serves only a blank name. This one keeps its base "x", changes its extension
    // and becomes absolute.
    QTest::newRow("a name is kept") << "x.png" << "pump" << "CWD/x.jpg";
}

void tst_PrintEditor::emptyNameGetsTheDefault()
{
    QFETCH(QString, name);
    QFETCH(QString, caseName);
    QFETCH(QString, expected);

    // The name is captured by value, since the source stays installed until cleanup, after this
    // function's variables are gone. An empty case name falls back to the application's name.
    zel::HardcopyDefaults::setCaseNameSource([caseName] { return caseName; });
    fileRow(*m_editor)->setValue(name);
    formatRow(*m_editor)->setValue("jpg");
    expected.replace(QLatin1String("CWD/"), QDir::currentPath() + QLatin1Char('/'));
    QCOMPARE(fileRow(*m_editor)->getActualValue(), expected);
}

void tst_PrintEditor::typedExtensionChoosesFormatOnReturn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");

    QTest::newRow("jpg") << "/tmp/shot.jpg" << "jpg" << "/tmp/shot.jpg";
    QTest::newRow("wrl gives vrml") << "/tmp/scene.wrl" << "vrml" << "/tmp/scene.wrl";
    // gif is not a known format, so png stays selected and the typed name becomes the base of the
    // new one.
    QTest::newRow("unknown: format kept, its extension added") << "/tmp/shot.gif" << "png" << "/tmp/shot.gif.png";
    QTest::newRow("none: format kept, its extension added") << "/tmp/shot" << "png" << "/tmp/shot.png";
}

void tst_PrintEditor::typedExtensionChoosesFormatOnReturn()
{
    QFETCH(QString, typed);
    QFETCH(QString, format);
    QFETCH(QString, name);

    QVERIFY(showActive(*m_editor));
    auto* field = fileRow(*m_editor)->findChild<QLineEdit*>(QStringLiteral("fileName"));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // Typing then replaces the name already in the field instead of being inserted into it.
    field->selectAll();
    QTest::keyClicks(field, typed);
    QCOMPARE(formatRow(*m_editor)->getValue(), QStringLiteral("png")); // nothing before Return
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(formatRow(*m_editor)->getValue(), format);
    QCOMPARE(fileRow(*m_editor)->getActualValue(), name);
    // The row's value and the visible text are checked separately, as the added extension must
    // also appear in the field.
    QCOMPARE(field->text(), name);
}

void tst_PrintEditor::defaultSaveDirectory()
{
    // Contains ".." on purpose: the expected directory below has it resolved and ends in one
    // slash, so the editor has to clean the path.
    const QString saveDir = m_dir.path() + QStringLiteral("/pictures/../pictures");
    QVERIFY(QDir().mkpath(saveDir));
    m_store->setSaveFileDefaultDir(saveDir, QStringLiteral("Print File"));
    const QString expectedDir = QDir(m_dir.path()).absolutePath() + QStringLiteral("/pictures/");

    // A fresh form: the default name, in the save directory.
    PrintEditor editor;
    // The editor from init got its default name while no directory was set, so a new one is needed
    // here.
    editor.defaultState();
    QCOMPARE(fileRow(editor)->getActualValue(), expectedDir + QStringLiteral("Studio.png"));

    // A name from the engine keeps its file name, in the save directory.
    m_fixture->engine->sendKSL(QStringLiteral("HARDCOPY:\n  Hardcopy Filename = /elsewhere/run.eps\n"
                                              "  Hardcopy Format = eps\nEND\n"));
    // The refresh below must not run before the engine holds the new name, or the editor would
    // take over the old one.
    QTRY_COMPARE(m_fixture->engine->getObjectParamValueByPath("/HARDCOPY", "Hardcopy Filename"),
                 QStringLiteral("/elsewhere/run.eps"));
    editor.updateKSLFrom(QStringLiteral("HARDCOPY"));
    QCOMPARE(formatRow(editor)->getValue(), QStringLiteral("eps"));
    // Only "run.eps" survives from the engine's path; "/elsewhere" gives way to the save
    // directory.
    QCOMPARE(fileRow(editor)->getActualValue(), expectedDir + QStringLiteral("run.eps"));
}

// --- Saving --------------------------------------------------------------------

void tst_PrintEditor::saveInDialogWritesThePicture()
{
    const QString picture = m_dir.path() + QStringLiteral("/saved.ppm");
    DialogWindow dialog;
    auto* editor = new PrintEditor;
    dialog.setWidget(editor);
    editor->defaultState();
    // Named .png first, so the change to ppm has to rename the file before it is saved.
    fileRow(*editor)->setValue(m_dir.path() + QStringLiteral("/saved.png"));
    formatRow(*editor)->setValue("ppm");
    QCOMPARE(fileRow(*editor)->getActualValue(), picture);
    dialog.show();

    // Requests up to here, including those made while setting up, are left out of the check below.
    const int before = m_traced->requests().size();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    // The engine's placeholder replaces the empty file the check left.
    QTRY_VERIFY(QFileInfo(picture).size() > 0);
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // P6 is the signature of a binary PPM file, so the content matches the format chosen in the
    // form and not the png the name began with.
    QVERIFY(file.readAll().startsWith("P6\n"));

    const QStringList sent = commandsBeforeSentinel(*m_traced, m_fixture->engine, before);
    // The settings and the print action must travel in one command, so the engine cannot print
    // with only part of them applied.
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent[0].startsWith(QLatin1String("HARDCOPY:")), qPrintable(sent[0]));
    QVERIFY2(sent[0].contains(QLatin1String("Hardcopy Filename = ") + picture), qPrintable(sent[0]));
    QVERIFY2(sent[0].contains(QLatin1String("Hardcopy Format = ppm")), qPrintable(sent[0]));
    QVERIFY2(sent[0].contains(QLatin1String(">print")), qPrintable(sent[0]));
}

void tst_PrintEditor::blankNameRefusedAndNothingSent()
{
    DialogWindow dialog;
    auto* editor = new PrintEditor;
    dialog.setWidget(editor);
    editor->defaultState();
    // Set after defaultState, which would otherwise replace it. No format change follows, since
    // that would fill in the default name and nothing would be refused.
    fileRow(*editor)->setValue(QStringLiteral("   "));
    dialog.show();

    const int before = m_traced->requests().size();
    BoxWatch box;
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    QVERIFY(box.answerer.answered());
    QCOMPARE(box.text, QStringLiteral("Print file name is not specified."));
    // The result alone proves little, as 0 is also its value before the dialog is answered. That
    // the dialog is still open shows that OK was refused.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    // An empty list means the check on the name comes before anything goes to the engine.
    QCOMPARE(commandsBeforeSentinel(*m_traced, m_fixture->engine, before), QStringList());
}

ZEL_TEST_MAIN(tst_PrintEditor)

#include "tst_PrintEditor.moc"
