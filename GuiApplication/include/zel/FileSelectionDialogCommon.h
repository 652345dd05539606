#pragma once

#include <zel/FileSelectionDialogBase.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QTableWidget;

// The file dialog the applications derive theirs from: the framework's
// standard types ("Import", "Print File", "Export", "Temporary Directory",
// "Local Directory") registered, a "Text File" type for the text viewer's
// saving that the application's own "Text File" replaces, and a ready-made
// selector of the engine objects a state file is to hold, for the
// application's state-file type.
class ZELGUIAPPLICATION_EXPORT FileSelectionDialogCommon : public FileSelectionDialogBase
{
    Q_OBJECT

public:
    ~FileSelectionDialogCommon() override;

    // Object paths separated by commas; empty for all objects. Rebuilds the
    // selector from the engine's objects with these rows chosen.
    void setSaveStateSelection(const QString& selection);
    // The chosen paths joined by ", " ("/LIBRARY" standing for the
    // expressions), or empty for all objects.
    QString getSaveStateSelection() const;

    void saveObjectState(zel::ObjectStateUser& user) const override;
    void restoreObjectState(const zel::ObjectStateProvider& provider) override;

protected:
    FileSelectionDialogCommon(FileDialogOptionsInterface* options, QWidget* parent, const char* name, bool modal,
                              zel::FileDialogExtension::FileDialogExtensionID extensionId);

    // The selector's frame, for the state-file type's addFileType; built once per dialog.
    QFrame* createSaveStateOptions();

private Q_SLOTS:
    void setDisabledStateSelector(bool p_setting);

private:
    void registerStandardTypes();
    void updateSaveStateObjectList();

    QPointer<QTableWidget> m_stateObjects;
    QPointer<QCheckBox> m_saveAllObjects;
    QStringList m_selection;
};
