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

    // The object paths to choose; empty for all objects. Rebuilds the
    // selector from the engine's objects with these rows chosen.
    void setSaveStateSelection(const QStringList& selection);
    // The chosen paths ("/LIBRARY" standing for the expressions), or empty
    // for all objects.
    QStringList getSaveStateSelection() const;
    // The chosen objects of the next runs are items of a KSL list: the
    // selector marks a row the list cannot carry (its tool tip says why), and
    // accepting a choice that holds one tells the refusal, naming the object
    // as what ("saved object"), and keeps the dialog open.
    void refuseSaveStateObjectsAs(const QString& what);

    void saveObjectState(zel::ObjectStateUser& user) const override;
    void restoreObjectState(const zel::ObjectStateProvider& provider) override;

protected:
    void accept() override;

    FileSelectionDialogCommon(FileDialogOptionsInterface* options, QWidget* parent, const char* name, bool modal,
                              zel::FileDialogExtension::FileDialogExtensionID extensionId);

    // The selector's frame, for the state-file type's addFileType; built once per dialog.
    QFrame* createSaveStateOptions();

private Q_SLOTS:
    void setDisabledStateSelector(bool p_setting);

private:
    void registerStandardTypes();
    void updateSaveStateObjectList();
    void markRefusedObject(int row, const QString& path);

    QPointer<QTableWidget> m_stateObjects;
    QPointer<QCheckBox> m_saveAllObjects;
    QStringList m_selection;
    QString m_objectWhat; // empty: the chosen objects are not judged
};
