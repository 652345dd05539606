/*
 * Opens the picture dialog through printGraphics and answers it from a callback, since the call
 * returns after the dialog has closed. The engine process, its interface and the store are made in
 * initTestCase and shared, while the window is new for each row. A test first brings the engine's
 * HARDCOPY object to a known state with setHardcopyObject, then takes requestCount as a mark, runs
 * the dialog and compares the commands that arrived behind the mark. The engine keeps its objects
 * from row to row, so the first step must not be left out.
 */
#include "TestMain.h"

#include <zel/AppWindowBase.h>
#include <zel/ComboParamWgt.h>
#include <zel/DialogWindow.h>
#include <zel/FileParamWgt.h>
#include <zel/PrintEditor.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "EngineInterfaceFixture.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"
#include "TestApplication.h"

namespace {

// The engine's picture settings: a new HARDCOPY object starts with these.
const QByteArray c_model = "[TYPE HARDCOPY]\n"
                           "Hardcopy Format=SX;jpg\n"
                           "Screen Capture=SX;Off\n"
                           "White Background=SX;Off\n"
                           "Antialiasing=SX;On\n"
                           "Use Screen Size=SX;Off\n"
                           "Image Width=SX;640\n"
                           "Image Height=SX;480\n"
                           "Image Scale=SX;100\n"
                           "JPEG Image Quality=SX;80\n"
                           "Hardcopy Tolerance=SX;0.5\n";

// The name shows up in the default file name: Studio and the model's default format jpg make the
// Studio.jpg that the first data row expects.
class NamedStore : public TestStore
{
public:
    QString getAppName() override { return QStringLiteral("Studio"); }
};

// Finds the row by the name of its engine parameter, which serves as the object name. The callers
// use the result at once, so the row has to exist in the dialog.
FileParamWgt* fileRow(QWidget* dialog)
{
    return dialog->findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename"));
}

ComboParamWgt* formatRow(QWidget* dialog)
{
    return dialog->findChild<ComboParamWgt*>(QStringLiteral("Hardcopy Format"));
}

// Sends a real mouse click and returns after its handlers have run, including a message box that
// they open and wait for.
void click(QWidget* dialog, const char* buttonName)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(buttonName)), Qt::LeftButton);
}

// What the "Save Picture" dialog showed when it opened, before the test's answer.
struct SeenDialog
{
    // The texts are copied out while the dialog is open, because the tests compare them after it
    // has gone.
    QString title;
    bool modal = false;
    QString okText;
    QString fileName;
    QString format;
    // Guarded pointers turn null when their widget is deleted, which lets the save test see that
    // the dialog and its editor are gone.
    QPointer<QWidget> dialog;
    QPointer<PrintEditor> editor;
};

// Answers the next modal dialog, the picture dialog: records what it shows, then runs `answer` on it.
std::unique_ptr<ModalAnswerer> answerPictureDialog(SeenDialog& seen, std::function<void(QWidget*)> answer)
{
    // Keeps a reference to seen, so seen must outlive the answerer; the callers declare it first.
    // The answer is copied, because it runs later, inside printGraphics.
    return std::make_unique<ModalAnswerer>(QString(), [&seen, answer](QWidget* dialog) {
        seen.title = dialog->windowTitle();
        seen.modal = dialog->isModal();
        seen.okText = dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->text();
        seen.fileName = fileRow(dialog)->getActualValue();
        seen.format = formatRow(dialog)->getValue();
        seen.dialog = dialog;
        seen.editor = dialog->findChild<PrintEditor*>();
        // Comes last, so that seen holds the opening state before the answer edits the rows or
        // closes the dialog.
        answer(dialog);
    });
}

} // namespace

// The main window's picture saving against the stand-in engine: the hardcopy
// editor in a modal dialog, filled from the engine's HARDCOPY object or the
// type's defaults, saving through the engine's ">print" once the name is good.
class tst_AppWindowPrintGraphics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogFilledFromTheEngineOrTheDefaults_data();
    void dialogFilledFromTheEngineOrTheDefaults();
    void saveMakesTheEngineWriteThePicture();
    void badNameRefusedAndNothingSent_data();
    void badNameRefusedAndNothingSent();

private:
    bool setHardcopyObject(const QString& ksl, int expectedCount);
    // Gives the commands behind the first `from` requests. The mark from requestCount includes its
    // own sentinel: with 4 requests received before it, the mark is 5, and the next list starts
    // past that sentinel.
    QStringList commandsSince(int from) { return commandsBeforeSentinel(*m_traced, m_engine, from); }
    // How many requests the engine has received: all the library sent so far, and the sentinel that shows it.
    int requestCount() { return requestsBeforeSentinel(*m_traced, m_engine, 0).size() + 1; }

    // Members are destroyed in reverse order, so the window goes before the store, and the engine
    // process goes last.
    std::unique_ptr<TracedEngine> m_traced;
    RecordingObserver m_observer;
    RemoteEngineInterface* m_engine = nullptr; // lives as long as the process, like the application's
    std::unique_ptr<NamedStore> m_store;
    std::unique_ptr<TestWindow> m_window;
    QTemporaryDir m_dir;
};

void tst_AppWindowPrintGraphics::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The process comes first because the protocol below needs its port. If it does not start,
    // initTestCase fails and QTest runs none of the tests.
    m_traced = std::make_unique<TracedEngine>(c_model, QByteArray());
    QVERIFY2(m_traced->started, qPrintable(m_traced->process.errorText()));
    m_engine = new RemoteEngineInterface(&m_observer);
    m_engine->initialize(
        new RemoteEngineProtocol(std::make_unique<zel::ZELProtocol>("127.0.0.1", m_traced->process.port(), 10)));
    m_store = std::make_unique<NamedStore>();
    m_store->setSaveFileDefaultDir(QString(), QStringLiteral("Print File")); // names stay where they are
}

void tst_AppWindowPrintGraphics::init()
{
    // Runs before each data row. A new window has an empty status bar, which the cancelled and
    // refused cases check at their end.
    m_window = std::make_unique<TestWindow>();
}

void tst_AppWindowPrintGraphics::cleanup()
{
    m_window.reset();
}

// Sends the text and waits until the engine has it and the library's cache
// counts that many HARDCOPY objects.
bool tst_AppWindowPrintGraphics::setHardcopyObject(const QString& ksl, int expectedCount)
{
    // The engine's log shows a command as SKSL and the text, with a line feed written as a
    // backslash and an n, so the text is brought into that form. It is copied first, because
    // replace works in place and ksl itself is still to be sent.
    const QString request = QStringLiteral("SKSL ") + QString(ksl).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // An earlier row may have sent the same text, so the wait is for one more than this count and
    // not for its mere presence.
    const int earlier = m_traced->requests().count(request);
    m_engine->sendKSL(ksl);
    // Neither condition is enough alone. The request can arrive before the cache is updated, and a
    // count of 1 may still stem from the previous row's object.
    return zel::test::waitFor([&] {
        return m_traced->requests().count(request) > earlier
               && m_engine->countObjectsByType(QStringLiteral("HARDCOPY")) == expectedCount;
    });
}

void tst_AppWindowPrintGraphics::dialogFilledFromTheEngineOrTheDefaults_data()
{
    QTest::addColumn<QString>("ksl");
    QTest::addColumn<int>("objects");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("format");

    // An earlier row may have left an object in the engine, so this one deletes it first and
    // expects a count of 0.
    QTest::newRow("no HARDCOPY object: the type's defaults") << ">delete /HARDCOPY\n" << 0 << "Studio.jpg" << "jpg";
    QTest::newRow("the engine's HARDCOPY object")
        << "HARDCOPY:\n  Hardcopy Filename = /pictures/run.eps\n  Hardcopy Format = eps\nEND\n" << 1
        << "/pictures/run.eps"
        << "eps";
}

void tst_AppWindowPrintGraphics::dialogFilledFromTheEngineOrTheDefaults()
{
    QFETCH(QString, ksl);
    QFETCH(int, objects);
    QFETCH(QString, fileName);
    QFETCH(QString, format);

    QVERIFY(setHardcopyObject(ksl, objects));
    // Taken after the set-up, so its commands lie before the mark and commandsSince reports just
    // what the dialog has caused.
    const int before = requestCount();
    SeenDialog seen;
    auto answerer = answerPictureDialog(seen, [](QWidget* dialog) { click(dialog, "cancelButton"); });
    m_window->printGraphics();

    QVERIFY(answerer->answered());
    QCOMPARE(seen.title, QStringLiteral("Save Picture"));
    QVERIFY(seen.modal);
    QCOMPARE(seen.okText, QStringLiteral("Save"));
    QCOMPARE(seen.fileName, fileName);
    QCOMPARE(seen.format, format);
    // Cancelled: nothing sent, nothing announced.
    QCOMPARE(commandsSince(before), QStringList());
    QCOMPARE(m_window->getStatusBar()->currentMessage(), QString());
}

void tst_AppWindowPrintGraphics::saveMakesTheEngineWriteThePicture()
{
    QVERIFY(setHardcopyObject(QStringLiteral("HARDCOPY:\n  Hardcopy Format = png\nEND\n"), 1));
    // Ends in ppm although the callback enters shot.png. The name is set first and the format
    // changed from png to ppm second, which shows that the change rewrites the extension.
    const QString picture = m_dir.filePath(QStringLiteral("shot.ppm"));
    const int before = requestCount();
    SeenDialog seen;
    auto answerer = answerPictureDialog(seen, [this](QWidget* dialog) {
        fileRow(dialog)->setValue(m_dir.filePath(QStringLiteral("shot.png")));
        formatRow(dialog)->setValue(QStringLiteral("ppm")); // the name follows the format
        click(dialog, "okButton");
    });
    m_window->printGraphics();

    QVERIFY(answerer->answered());
    QVERIFY(!seen.dialog); // deleted once closed, and the editor with it
    QVERIFY(!seen.editor);
    QCOMPARE(m_window->getStatusBar()->currentMessage(), QStringLiteral("Saving graphics data to file... "));

    // The engine's placeholder replaces the empty file the name check left.
    QTRY_VERIFY(QFileInfo(picture).size() > 0);
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // P6 opens a binary PPM file, so the picture was written in the format chosen in the dialog
    // and not in the engine's earlier png.
    QVERIFY(file.readAll().startsWith("P6\n"));
    // The engine's update after the command reaches the cache.
    QTRY_COMPARE(m_engine->getObjectParamValueByPath(QStringLiteral("/HARDCOPY"), QStringLiteral("Hardcopy Filename")),
                 picture);

    const QStringList sent = commandsSince(before);
    // A single command carries both steps: the HARDCOPY block up to END, then >print, so the
    // settings are in place before the engine prints.
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent[0].startsWith(QLatin1String("HARDCOPY:\n")), qPrintable(sent[0]));
    QVERIFY2(sent[0].contains(QLatin1String("Hardcopy Filename = ") + picture + QLatin1Char('\n')), qPrintable(sent[0]));
    QVERIFY2(sent[0].contains(QLatin1String("Hardcopy Format = ppm\n")), qPrintable(sent[0]));
    QVERIFY2(sent[0].trimmed().endsWith(QLatin1String("END\n>print")), qPrintable(sent[0]));
}

void tst_AppWindowPrintGraphics::badNameRefusedAndNothingSent_data()
{
    QTest::addColumn<QString>("name"); // "DIR/" stands for the temporary directory
    QTest::addColumn<QString>("message");

    QTest::newRow("blank") << "   " << "Print file name is not specified.";
    QTest::newRow("missing directory") << "DIR/missing/shot.png" << "Invalid path to Print file.";
    QTest::newRow("existing file, overwrite declined")
        << "DIR/kept.png"
        << "Print file already exists:\nDIR/kept.png";
}

void tst_AppWindowPrintGraphics::badNameRefusedAndNothingSent()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The rows are written without knowing the temporary directory. The message needs the same
    // replacement, because the overwrite question quotes the path.
    name.replace(QLatin1String("DIR/"), m_dir.path() + QLatin1Char('/'));
    message.replace(QLatin1String("DIR/"), m_dir.path() + QLatin1Char('/'));
    {
        // Written anew for each row, and closed at the end of the block so that its content is on
        // disk before the dialog opens.
        QFile kept(m_dir.filePath(QStringLiteral("kept.png")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("old picture");
    }

    QVERIFY(setHardcopyObject(QStringLiteral("HARDCOPY:\n  Hardcopy Format = png\nEND\n"), 1));
    const int before = requestCount();
    SeenDialog seen;
    QString boxText;
    bool boxAnswered = false;
    bool stayedOpen = false;
    auto answerer = answerPictureDialog(seen, [&](QWidget* dialog) {
        fileRow(dialog)->setValue(name);
        // The checker's message box opens inside the click: declined, or acknowledged.
        ModalAnswerer box(QString(), [&boxText](QWidget* widget) {
            auto* messageBox = qobject_cast<QMessageBox*>(widget);
            // With another kind of dialog boxText stays empty, and the comparison with the
            // expected message fails.
            if (!messageBox)
                return;
            boxText = messageBox->text();
            // The overwrite question has a Cancel button, while a plain refusal has just Ok.
            // button() gives null for a missing one, so Cancel is tried first.
            QAbstractButton* cancel = messageBox->button(QMessageBox::Cancel);
            (cancel ? cancel : messageBox->button(QMessageBox::Ok))->click();
        });
        click(dialog, "okButton");
        boxAnswered = box.answered();
        stayedOpen = dialog->isVisible();
        // A refused name leaves the dialog open, so it has to be cancelled here; otherwise
        // printGraphics would not return.
        click(dialog, "cancelButton");
    });
    m_window->printGraphics();

    QVERIFY(answerer->answered());
    QVERIFY(boxAnswered);
    QCOMPARE(boxText, message);
    QVERIFY(stayedOpen);
    QCOMPARE(commandsSince(before), QStringList());
    QCOMPARE(m_window->getStatusBar()->currentMessage(), QString());
    // The old content shows that the declined overwrite, like the other refusals, left the file as
    // it was.
    QFile kept(m_dir.filePath(QStringLiteral("kept.png")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old picture"));
}

ZEL_TEST_MAIN(tst_AppWindowPrintGraphics)
#include "tst_AppWindowPrintGraphics.moc"
