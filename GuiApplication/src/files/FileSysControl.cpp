/*
 * Hands the base control its label and the setRemoteMode(int) slot.
 */
#include <zel/FileSysControl.h>
#include <zel/QUserMsg.h>

FileSysControl::FileSysControl(QWidget* parent)
    : CheckBoxModeControl(parent, zel::QUserMsg("Specifying Remote Server Path"), SLOT(setRemoteMode(int)))
{
}
