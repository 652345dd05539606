#pragma once

#include <zel/FileSelectionModeObserver.h>
#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace zel {
class FileEditMode;
class FileSelectionModeControl;
} // namespace zel

// Makes the two remote options of the file dialog exclude each other, and
// while "Specifying Remote Server Path" is checked disables the widgets that
// browse the local file system and lets the user type a remote path.
class ZELGUIAPPLICATION_EXPORT FileDlgExtensionWgtController : public FileSelectionModeObserver
{
    Q_OBJECT

public:
    FileDlgExtensionWgtController(const zel::refcnt_ptr<zel::FileEditMode>& fileEditMode,
                                  const zel::refcnt_ptr<zel::FileSelectionModeControl>& remoteControl,
                                  const zel::refcnt_ptr<zel::FileSelectionModeControl>& mappingControl,
                                  const QList<QWidget*>& localBrowsingWidgets, const QString& engineWorkingDirectory);

    // Applies the remote-path box's state to the browsing widgets and the field.
    void refreshSelectionMode();
    // Hiding unchecks both boxes first, with the signals of a user's click.
    void hideOptions(bool hide);

public Q_SLOTS:
    void setRemoteMode(int p_useRemoteMode) override;
    void setMappingMode(int p_useMappedMode) override;

private:
    zel::refcnt_ptr<zel::FileEditMode> m_fileEditMode;
    zel::refcnt_ptr<zel::FileSelectionModeControl> m_remoteControl;
    zel::refcnt_ptr<zel::FileSelectionModeControl> m_mappingControl;
    QList<QPointer<QWidget>> m_localBrowsingWidgets; // the dialog's, not owned
};
