#include "TestMain.h"
#include "UserInput.h"
#include "DemoEngineWindow.h"

// The demo's File > Save Picture... against the stand-in engine, which writes
// the picture, and the session files its file dialog offers for macros.
#include "DemoConfigStore.h"
#include "DemoFileDialog.h"
#include "DemoMainWindow.h"

#include "ChildRun.h"
#include "EngineProcess.h"
#include "ModalAnswerer.h"

#include <zel/ComboParamWgt.h>
#include <zel/FileParamWgt.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteEngineProtocol.h>
#include <zel/ZELProtocol.h>

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using DemoFixture = DemoEngineWindow;

// The File menu's entry with that text, as the user finds it.
QAction* fileMenuEntry(DemoMainWindow& window, const QString& text)
{
    for (QAction* menu : window.menuBar()->actions()) {
        if (!menu->menu() || menu->text() != QLatin1String("&File"))
            continue;
        for (QAction* entry : menu->menu()->actions())
            if (entry->text() == text)
                return entry;
    }
    return nullptr;
}

// The engine and the demo in folders of their own under a fresh root that
// holds "config", "engine" (where the engine runs), "engine/pictures", "demo"
// (where the demo runs) and "pictures".
struct SeparateFolders
{
    SeparateFolders()
        : made(makeFolders(root))
        , movedToDemo(QDir::setCurrent(path(QStringLiteral("demo")))) // once the engine runs
    {
    }

    static bool makeFolders(const QTemporaryDir& root)
    {
        QDir folders(root.path());
        for (const char* folder : {"config", "engine/pictures", "demo", "pictures"})
            if (!folders.mkpath(QLatin1String(folder)))
                return false;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.filePath(QStringLiteral("config"))));
        return QDir::setCurrent(folders.filePath(QStringLiteral("engine")));
    }

    QString path(const QString& folder) const { return QDir(root.path()).filePath(folder); }

    // Once the engine has the demo's objects, sets "/HARDCOPY"'s working directory.
    bool setWorkingDirectory(const QString& directory)
    {
        const auto hardcopy = [this] { return f.engine->countObjectsByType(QStringLiteral("HARDCOPY")) == 1; };
        if (!zel::test::waitFor(hardcopy))
            return false;
        f.engine->sendKSL("HARDCOPY:\n  Working Directory = " + directory + "\nEND\n");
        return zel::test::waitFor([&] {
            return f.engine->isIdle() &&
                   f.engine->getObjectParamValueByPath(QStringLiteral("/HARDCOPY"),
                                                       QStringLiteral("Working Directory")) == directory;
        });
    }

    bool ready() const { return root.isValid() && made && f.started && movedToDemo; }

    QTemporaryDir root;
    bool made;
    DemoFixture f; // the engine starts in "engine"
    bool movedToDemo;
};

} // namespace

class tst_DemoSavePicture : public QObject
{
    Q_OBJECT

private slots:
    void savePictureWritesThroughTheEngine();
    void relativePictureNameLandsInTheWorkingDirectory();
    void existingPictureBringsTheOverwriteQuestion_data();
    void existingPictureBringsTheOverwriteQuestion();
    void refusedPrintFileStopsEverySave();
    void sessionFilesArePickedForMacros();
};

void tst_DemoSavePicture::savePictureWritesThroughTheEngine()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QTRY_COMPARE(f.engine->countObjectsByType(QStringLiteral("HARDCOPY")), 1);

    const QString picture = dir.filePath(QStringLiteral("pump.png"));
    QString shownName;
    QString shownFormat;
    ModalAnswerer answerer(QString(), [&](QWidget* dialog) {
        auto* name = dialog->findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename"));
        auto* format = dialog->findChild<ComboParamWgt*>(QStringLiteral("Hardcopy Format"));
        if (name && format) {
            shownName = name->getActualValue();
            shownFormat = format->getValue();
            name->setValue(picture);
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    QAction* savePicture = fileMenuEntry(f.window, QStringLiteral("Save &Picture..."));
    QVERIFY(savePicture);
    savePicture->trigger();
    QVERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("Save Picture"));
    // The demo's HARDCOPY object, with its type's format.
    QVERIFY2(shownName.endsWith(QLatin1String("contour.png")), qPrintable(shownName));
    QCOMPARE(shownFormat, QStringLiteral("png"));

    // The engine's placeholder replaces the empty file the name check left.
    QTRY_VERIFY(QFileInfo(picture).size() > 0);
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("P6\n"));
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/HARDCOPY"), QStringLiteral("Hardcopy Filename")),
                 picture);
}

// A picture named without a folder is written in the HARDCOPY object's
// working directory, not where the engine was started (for the demo, the
// user's checkout). The engine and the demo run in folders of their own:
// neither the engine's writing nor the dialog's check of the name touches
// the demo's.
void tst_DemoSavePicture::relativePictureNameLandsInTheWorkingDirectory()
{
    ZEL_RUN_IN_CHILD();
    SeparateFolders folders;
    QVERIFY2(folders.ready(), qPrintable(folders.f.engineProcess.errorText()));
    DemoFixture& f = folders.f;
    const QString pictures = folders.path(QStringLiteral("pictures"));
    QVERIFY(folders.setWorkingDirectory(pictures));

    ModalAnswerer answerer(QString(), [&](QWidget* dialog) {
        if (auto* name = dialog->findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename")))
            name->setValue(QStringLiteral("pump.png"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    QAction* savePicture = fileMenuEntry(f.window, QStringLiteral("Save &Picture..."));
    QVERIFY(savePicture);
    savePicture->trigger();
    QVERIFY(answerer.answered());
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/HARDCOPY"), QStringLiteral("Hardcopy Filename")),
                 QStringLiteral("pump.png"));

    const QString picture = QDir(pictures).filePath(QStringLiteral("pump.png"));
    QTRY_VERIFY(QFileInfo(picture).size() > 0);
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("P6\n"));
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(QDir(folders.path(QStringLiteral("engine"))).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(folders.path(QStringLiteral("demo"))).entryList(QDir::Files), QStringList());
}

void tst_DemoSavePicture::existingPictureBringsTheOverwriteQuestion_data()
{
    // "ROOT" stands for a fresh folder holding "engine" (where the engine
    // runs), "engine/pictures", "demo" (where the demo runs) and "pictures".
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("folder"); // where the engine writes a relative name
    QTest::addColumn<QString>("answer");
    QTest::newRow("working directory: cancel") << "ROOT/pictures" << "pictures" << "Cancel";
    QTest::newRow("working directory: overwrite") << "ROOT/pictures" << "pictures" << "Overwrite";
    QTest::newRow("relative working directory") << "pictures" << "engine/pictures" << "Overwrite";
    QTest::newRow("no working directory: cancel") << "" << "engine" << "Cancel";
    QTest::newRow("no working directory: overwrite") << "" << "engine" << "Overwrite";
}

// The overwrite question names the picture the engine is about to replace,
// wherever the demo runs; Cancel keeps the dialog open and the picture as it
// was, and the check leaves nothing in the demo's current folder.
void tst_DemoSavePicture::existingPictureBringsTheOverwriteQuestion()
{
    QFETCH(QString, workingDirectory);
    QFETCH(QString, folder);
    QFETCH(QString, answer);
    ZEL_RUN_ROWS_IN_ONE_CHILD();
    SeparateFolders folders;
    QVERIFY2(folders.ready(), qPrintable(folders.f.engineProcess.errorText()));
    DemoFixture& f = folders.f;
    workingDirectory.replace(QLatin1String("ROOT"), folders.root.path());
    const QString picture = QDir(folders.path(folder)).filePath(QStringLiteral("pump.png"));
    QFile old(picture);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older picture");
    old.close();
    QVERIFY(folders.setWorkingDirectory(workingDirectory));

    bool asked = false;
    QString question;
    bool keptOpen = false;
    ModalAnswerer answerer(QString(), [&](QWidget* dialog) {
        if (auto* name = dialog->findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename")))
            name->setValue(QStringLiteral("pump.png"));
        ModalAnswerer overwrite(QString(), [&](QWidget* box) {
            if (const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                question = text->text();
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->text() == answer)
                    button->click();
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        asked = overwrite.answered();
        keptOpen = dialog->isVisible();
        if (keptOpen)
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    });
    QAction* savePicture = fileMenuEntry(f.window, QStringLiteral("Save &Picture..."));
    QVERIFY(savePicture);
    savePicture->trigger();
    QVERIFY(answerer.answered());
    QVERIFY(asked);
    QCOMPARE(question.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Print file already exists:"));
    QCOMPARE(QFileInfo(question.section(QLatin1Char('\n'), 1)).canonicalFilePath(),
             QFileInfo(picture).canonicalFilePath());
    QCOMPARE(keptOpen, answer == QLatin1String("Cancel"));

    const auto contents = [&picture] {
        QFile file(picture);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    if (keptOpen) {
        QTRY_VERIFY(f.engine->isIdle());
        QCOMPARE(contents(), QByteArray("an older picture"));
    } else {
        QTRY_VERIFY(contents().startsWith("P6\n"));
    }
    QTRY_VERIFY(f.engine->isIdle());
    QCOMPARE(QDir(folders.path(QStringLiteral("demo"))).entryList(QDir::Files), QStringList());
}

// A print file pasted with a line feed stays shown for mending while the row
// keeps the engine's name: Save is refused at every click, with the refusal
// told again and the focus back in the row, and never saves to the old name
// (which exists: its overwrite question would come instead).
void tst_DemoSavePicture::refusedPrintFileStopsEverySave()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    DemoFixture f;
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));
    QTRY_COMPARE(f.engine->countObjectsByType(QStringLiteral("HARDCOPY")), 1);
    const QString old = dir.filePath(QStringLiteral("contour.png"));
    f.engine->sendKSL("HARDCOPY:\n  Hardcopy Filename = " + old + "\nEND\n");
    QTRY_COMPARE(f.engine->getObjectParamValueByPath(QStringLiteral("/HARDCOPY"), QStringLiteral("Hardcopy Filename")),
                 old);
    QFile existing(old);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("an older picture");
    existing.close();

    QSignalSpy sent(f.engine, &RemoteEngineInterface::kslSent);
    QStringList refusals;
    QStringList others; // any other box: the overwrite question
    bool keptOpen = true;
    bool focusInRow = true;
    const QString pasted = QStringLiteral("/tmp/x/other/x.png\n");
    ModalAnswerer answerer(QString(), [&](QWidget* dialog) {
        auto* field = dialog->findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename"))->findChild<QLineEdit*>();
        pasteOver(field, pasted);
        for (int click = 0; click < 2; ++click) {
            ModalAnswerer refusal(QStringLiteral("ErrorMessage"),
                                  ModalAnswerer::clickButton(QStringLiteral("OK button")));
            QTimer other; // answers any other box: the overwrite question
            connect(&other, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || box->objectName() == QLatin1String("ErrorMessage"))
                    return;
                others << box->text();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == QLatin1String("Cancel"))
                        button->click();
            });
            other.start(10);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
            if (zel::test::waitFor([&] { return refusal.answered(); }))
                refusals << refusal.text();
            keptOpen = keptOpen && dialog->isVisible();
            focusInRow = focusInRow && zel::test::waitFor([&] { return field->hasFocus(); });
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    });
    QAction* savePicture = fileMenuEntry(f.window, QStringLiteral("Save &Picture..."));
    QVERIFY(savePicture);
    savePicture->trigger();
    QVERIFY(answerer.answered());
    QCOMPARE(refusals.size(), 2);
    for (const QString& refusal : refusals)
        QVERIFY2(refusal.startsWith(QStringLiteral("The value of Hardcopy Filename \"/tmp/x/other/x.png\\n\" holds"))
                     && refusal.contains(QStringLiteral("U+000A (line feed)")),
                 qPrintable(refusal));
    QCOMPARE(others, QStringList());
    QVERIFY(keptOpen);
    QVERIFY(focusInRow);
    QTRY_VERIFY(f.engine->isIdle());
    for (const QList<QVariant>& command : sent)
        QVERIFY2(!command.at(0).toString().contains(QStringLiteral("print"))
                     && !command.at(0).toString().contains(QStringLiteral("Hardcopy Filename")),
                 qPrintable(command.at(0).toString()));
    QFile kept(old);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("an older picture"));
}

// The macro runner asks the application's dialog for a "Play Session" file.
void tst_DemoSavePicture::sessionFilesArePickedForMacros()
{
    ZEL_RUN_IN_CHILD();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const QString session = dir.filePath(QStringLiteral("probe.mcr"));
    QFile file(session);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("!sub probe {\n!}\n");
    file.close();
    DemoFixture f; // the dialog's remote options ask the engine
    QVERIFY2(f.started, qPrintable(f.engineProcess.errorText()));

    QStringList filters;
    int fileMode = -1;
    ModalAnswerer answerer(QStringLiteral("demoFileDialog"), [&](QWidget* dialog) {
        auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
        filters = fileDialog->nameFilters();
        fileMode = fileDialog->fileMode();
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QSignalBlocker silent(field); // the dialog would select what the typing names
        field->setText(session);
        dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"))->clearSelection();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString chosen = f.store->getBaseFileDialog()->getFileName(DemoFileDialog::c_playSessionType, QString(), true,
                                                                   true, false);
    QVERIFY(answerer.answered());
    QCOMPARE(answerer.windowTitle(), QStringLiteral("Play Session"));
    QCOMPARE(filters, (QStringList{"Macro Files (*.mcr)", "Session Files (*.ksl)", "All Files (*)"}));
    QCOMPARE(fileMode, int(QFileDialog::ExistingFile));
    QCOMPARE(chosen, session);
}

ZEL_TEST_MAIN(tst_DemoSavePicture)
#include "tst_DemoSavePicture.moc"
