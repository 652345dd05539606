/*
 * Keeps checking one of the remote and mapping options from leaving the other on, and fits the
 * dialog to the remote one: while it is selected, the local browsing widgets are disabled and the
 * name field edits a remote path. Both options may be off.
 */
#include <zel/FileDlgExtensionWgtController.h>
#include <zel/FileEditMode.h>
#include <zel/FileSelectionModeControl.h>

#include <QAbstractButton>

namespace {

void uncheck(const zel::refcnt_ptr<zel::FileSelectionModeControl>& control)
{
    if (QAbstractButton* box = control->getWidget())
        box->setChecked(false);
}

} // namespace

FileDlgExtensionWgtController::FileDlgExtensionWgtController(
    const zel::refcnt_ptr<zel::FileEditMode>& fileEditMode,
    const zel::refcnt_ptr<zel::FileSelectionModeControl>& remoteControl,
    const zel::refcnt_ptr<zel::FileSelectionModeControl>& mappingControl, const QList<QWidget*>& localBrowsingWidgets,
    const QString& engineWorkingDirectory)
    : m_fileEditMode(fileEditMode)
    , m_remoteControl(remoteControl)
    , m_mappingControl(mappingControl)
{
    for (QWidget* widget : localBrowsingWidgets)
        m_localBrowsingWidgets << widget;
    // The root has to be set before the refresh below, which may switch the field to remote
    // editing at once and show it.
    m_fileEditMode->setRemoteRoot(engineWorkingDirectory);
    m_remoteControl->connectObserver(this);
    m_mappingControl->connectObserver(this);
    refreshSelectionMode();
}

void FileDlgExtensionWgtController::refreshSelectionMode()
{
    const bool remote = m_remoteControl->isSelected();
    for (QWidget* widget : qAsConst(m_localBrowsingWidgets))
        if (widget)
            widget->setDisabled(remote);
    m_fileEditMode->setRemoteEditing(remote);
}

void FileDlgExtensionWgtController::hideOptions(bool hide)
{
    for (const auto* control : {&m_remoteControl, &m_mappingControl}) {
        QAbstractButton* box = (*control)->getWidget();
        if (!box)
            continue;
        // A hidden option must not stay in effect, so it is unchecked first; showing it again
        // leaves it unchecked.
        if (hide)
            box->setChecked(false);
        box->setVisible(!hide);
    }
}

void FileDlgExtensionWgtController::setRemoteMode(int p_useRemoteMode)
{
    if (p_useRemoteMode != 0)
        uncheck(m_mappingControl);
    refreshSelectionMode();
}

// No refresh here, since refreshSelectionMode() reads the remote option alone.
void FileDlgExtensionWgtController::setMappingMode(int p_useMappedMode)
{
    if (p_useMappedMode != 0)
        uncheck(m_remoteControl);
}
