#pragma once

#include <zel/CheckBoxModeControl.h>
#include <zel/ZELGuiApplicationExport.h>

// The option "Specifying Remote Server Path": the user types a path on the
// engine's machine. Tells the observer's setRemoteMode(int).
class ZELGUIAPPLICATION_EXPORT FileSysControl : public zel::CheckBoxModeControl
{
    Q_OBJECT

public:
    explicit FileSysControl(QWidget* parent);
};
