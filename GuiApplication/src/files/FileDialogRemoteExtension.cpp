/*
 * Adds two options to the file dialog, a remote one and a mapping one, and translates their state
 * into a location mode and a list of selected files. The controller shares both controls and the
 * file name field with this class and adapts the dialog when an option changes.
 */
#include <zel/FileDialogRemoteExtension.h>
#include <zel/FileDlgExtensionWgtController.h>
#include <zel/FileLineEdit.h>
#include <zel/FileSysControl.h>
#include <zel/InternalQFileDialogWidgets.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/RemoteFileMappingControl.h>
#include <zel/ZELAssert.h>

namespace zel {

// The controller is built from the other three members, so the class has to declare these before
// it.
FileDialogRemoteExtension::FileDialogRemoteExtension(InternalQFileDialogWidgets* widgets,
                                                     const QString& engineWorkingDirectory, QWidget* parent)
    : m_remoteControl(new FileSysControl(parent))
    , m_mappingControl(new RemoteFileMappingControl(parent))
    , m_fileEditMode(widgets->getFileEditMode())
    , m_controller(new FileDlgExtensionWgtController(m_fileEditMode, m_remoteControl, m_mappingControl,
                                                     widgets->getLocalBrowsingWidgets(), engineWorkingDirectory))
{
}

FileDialogRemoteExtension::~FileDialogRemoteExtension() = default;

QAbstractButton* FileDialogRemoteExtension::getRemoteOptionButton()
{
    return m_remoteControl->getWidget();
}

QAbstractButton* FileDialogRemoteExtension::getMappingOptionButton()
{
    return m_mappingControl->getWidget();
}

bool FileDialogRemoteExtension::isExtensionSelected()
{
    return m_remoteControl->isSelected() || m_mappingControl->isSelected();
}

QStringList FileDialogRemoteExtension::getSelectedFiles(const QStringList& dialogSelection)
{
    // With mapping on, the files picked in the dialog are mapped. Otherwise the dialog's selection
    // is ignored and the text of the name field is the one entry returned, even when it is empty.
    if (m_mappingControl->isSelected())
        return mapRemoteFilePaths(dialogSelection);
    return {m_fileEditMode->currentText()};
}

FileDialogExtension::LocationMode FileDialogRemoteExtension::getLocationMode()
{
    if (m_remoteControl->isSelected())
        return RemoteServerPath;
    if (m_mappingControl->isSelected())
        return MappedLocalPath;
    return LocalFileSystem;
}

void FileDialogRemoteExtension::hideOptions(bool hide)
{
    m_controller->hideOptions(hide);
}

void FileDialogRemoteExtension::refreshSelectionMode()
{
    m_controller->refreshSelectionMode();
}

} // namespace zel

zel::FileDialogExtension* createFileDialogExtension(zel::FileDialogExtension::FileDialogExtensionID id,
                                                    InternalQFileDialogWidgets* widgets,
                                                    RemoteEngineInterface* engine, QWidget* parent)
{
    // The engine is needed for this id alone, so a null engine is accepted with any other id,
    // which gives nullptr.
    if (id != zel::FileDialogExtension::RemoteFileExtension)
        return nullptr;
    ZEL_ASSERT(engine);
    return new zel::FileDialogRemoteExtension(widgets, engine->getEngineWorkingDirectory(), parent);
}
