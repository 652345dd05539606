#pragma once

#include <zel/PrintEditor.h>

class AppWindowBase;

// The hardcopy editor of File > Save Picture... The engine writes a relative
// picture name in "/HARDCOPY"'s "Working Directory", or in its own current
// directory when that is empty, so the check before saving (whether the file
// may be written, and whether to replace it) is made on that file, not on a
// name in the demo's current folder. The image size's labels show whole.
class DemoPictureEditor : public PrintEditor
{
    Q_OBJECT

public:
    explicit DemoPictureEditor(QWidget* parent = nullptr);

    // The "Save Picture" dialog over the window, filled from the engine's
    // "HARDCOPY" object when it has one; Save sends the settings with ">print".
    static void run(AppWindowBase& window);

    // The file the engine writes for the picture name (trimmed, as the engine
    // reads it), given the working directory and the engine's own directory.
    static QString enginePath(const QString& name, const QString& workingDirectory, const QString& engineDirectory);

    bool isReadyToApply() override;
};
