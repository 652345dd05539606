#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QStringList>

class InternalQFileDialogWidgets;
class QAbstractButton;
class QWidget;
class RemoteEngineInterface;

namespace zel {

// What the file dialog asks of its extension: the option boxes to place and
// save, where the user's choice lives, and the choice itself.
class ZELGUIAPPLICATION_EXPORT FileDialogExtension
{
public:
    enum LocationMode {
        LocalFileSystem = 0, // no option checked
        RemoteServerPath = 1, // "Specifying Remote Server Path" checked
        MappedLocalPath = 2, // "Use Directory Mappings in Options" checked
    };
    enum FileDialogExtensionID : int {
        RemoteFileExtension = 0,
        NoExtension = 1,
    };

    virtual ~FileDialogExtension() = default;

    virtual QAbstractButton* getRemoteOptionButton() = 0;
    virtual QAbstractButton* getMappingOptionButton() = 0;
    virtual bool isExtensionSelected() = 0; // either option checked
    // The paths to hand back for what the dialog itself selected.
    virtual QStringList getSelectedFiles(const QStringList& dialogSelection) = 0;
    virtual LocationMode getLocationMode() = 0;
    virtual void hideOptions(bool hide) = 0;
    virtual void refreshSelectionMode() = 0; // before each run of the dialog
};

} // namespace zel

// The extension of that id for a file dialog, owned by the caller: the remote
// extension (which asks the engine for its working directory, once, here) or
// null for any other id.
ZELGUIAPPLICATION_EXPORT zel::FileDialogExtension* createFileDialogExtension(
    zel::FileDialogExtension::FileDialogExtensionID id, InternalQFileDialogWidgets* widgets,
    RemoteEngineInterface* engine, QWidget* parent);
