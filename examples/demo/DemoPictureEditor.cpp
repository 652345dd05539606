/*
 * Shows the picture settings in a modal dialog and, before they are applied, checks the file the
 * engine will write. run fills the editor from the engine's object or with defaults, and
 * isReadyToApply has enginePath work out the full file name from the engine's directories.
 */
#include "DemoPictureEditor.h"

#include "DemoConfigStore.h"

#include <zel/AppWindowBase.h>
#include <zel/DialogWindow.h>
#include <zel/EngineInterface.h>
#include <zel/FileChecker.h>
#include <zel/FileParamWgt.h>
#include <zel/FullParamWgt.h>
#include <zel/HorizontalParamWgtGroup.h>
#include <zel/QUserMsg.h>

#include <QDir>
#include <QStatusBar>

namespace {
const QString c_hardcopy = QStringLiteral("HARDCOPY");
const int c_savingMessageMs = 2000;
} // namespace

DemoPictureEditor::DemoPictureEditor(QWidget* parent)
    : PrintEditor(parent)
{
    // The width and height rows keep a label column of their own, a few
    // characters wide: wide enough for their labels in this font.
    if (auto* size = findChild<HorizontalParamWgtGroup*>(QStringLiteral("Image Size"))) {
        for (FullParamWgt* row : size->findChildren<FullParamWgt*>())
            row->setLabelWidth(DemoConfigStore::charsToShow({row->label()}, row->font()));
    }
}

void DemoPictureEditor::run(AppWindowBase& window)
{
    // Made without a parent, because the dialog takes it over in setWidget below.
    auto* editor = new DemoPictureEditor;
    if (EngineInterface::instance()->countObjectsByType(c_hardcopy) != 0)
        editor->updateKSLFrom(c_hardcopy);
    else
        editor->defaultState();

    DialogWindow dialog(&window, zel::QUserMsg("Save Picture"), true);
    dialog.setOkText(zel::QUserMsg("Save"));
    dialog.setWidget(editor); // the dialog deletes it
    if (dialog.exec() == QDialog::Accepted)
        window.statusBar()->showMessage(zel::QUserMsg("Saving graphics data to file... "), c_savingMessageMs);
}

// An absolute name ignores both directories, and an absolute working directory ignores the
// engine's. For "a.png", "../out" and "/data/run", the path goes from "../out/a.png" to
// "/data/run/../out/a.png" and is cleaned to "/data/out/a.png". With no engine directory a
// relative path stays relative.
QString DemoPictureEditor::enginePath(const QString& name, const QString& workingDirectory,
                                      const QString& engineDirectory)
{
    const QString trimmed = name.trimmed();
    const QString directory = workingDirectory.trimmed();
    QString path = directory.isEmpty() ? trimmed : QDir(directory).filePath(trimmed);
    if (QDir::isRelativePath(path) && !engineDirectory.isEmpty())
        path = QDir(engineDirectory).filePath(path);
    return QDir::cleanPath(path);
}

bool DemoPictureEditor::isReadyToApply()
{
    QString name = findChild<FileParamWgt*>(QStringLiteral("Hardcopy Filename"))->getActualValue();
    // A blank name goes to the check as it is; enginePath would turn it into the path of the
    // working directory itself.
    if (!name.trimmed().isEmpty()) {
        EngineInterface* engine = EngineInterface::instance();
        name = enginePath(name, engine->getObjectParamValueByPath(getPath(), QStringLiteral("Working Directory")),
                          engine->getEngineWorkingDirectory());
    }
    // The check makes the file when it is new: the engine then writes over it.
    return FileChecker::isGoodForWriting(name, zel::QUserMsg("Print file"), this);
}
