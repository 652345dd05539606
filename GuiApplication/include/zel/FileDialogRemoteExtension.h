#pragma once

#include <zel/FileDialogExtension.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <QString>

class FileDlgExtensionWgtController;

namespace zel {

class FileLineEdit;
class FileSelectionModeControl;

// The file dialog's remote options: a path typed for the engine's machine, or
// local paths translated through the preferences' directory mappings.
class ZELGUIAPPLICATION_EXPORT FileDialogRemoteExtension : public FileDialogExtension
{
public:
    // The option boxes become children of the parent.
    FileDialogRemoteExtension(InternalQFileDialogWidgets* widgets, const QString& engineWorkingDirectory,
                              QWidget* parent);
    ~FileDialogRemoteExtension() override;

    QAbstractButton* getRemoteOptionButton() override;
    QAbstractButton* getMappingOptionButton() override;
    bool isExtensionSelected() override;
    // Mapped: the selection's remote paths; otherwise the typed text.
    QStringList getSelectedFiles(const QStringList& dialogSelection) override;
    LocationMode getLocationMode() override;
    void hideOptions(bool hide) override;
    void refreshSelectionMode() override;

private:
    refcnt_ptr<FileSelectionModeControl> m_remoteControl;
    refcnt_ptr<FileSelectionModeControl> m_mappingControl;
    refcnt_ptr<FileLineEdit> m_fileEditMode;
    refcnt_ptr<FileDlgExtensionWgtController> m_controller;
};

} // namespace zel
