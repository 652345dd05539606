#pragma once

#include <zel/ZELGuiApplicationExport.h>
#include <zel/refcnt_ptr.h>

#include <QList>
#include <QString>

class QFileDialog;
class QLineEdit;
class QWidget;

namespace zel {
class FileLineEdit;
}

// The inner widgets of a widget-based (non-native) QFileDialog that the remote
// extension drives: the file-name field and the widgets that browse the local file system.
class ZELGUIAPPLICATION_EXPORT InternalQFileDialogWidgets
{
public:
    // The dialog is not owned, must not be null and must have a file-name field.
    explicit InternalQFileDialogWidgets(QFileDialog* dialog);

    QLineEdit* getLineEdit() const;
    zel::refcnt_ptr<zel::FileLineEdit> getFileEditMode() const { return m_fileLineEdit; }

    // The name in the field, focused and selected.
    void setFileName(const QString& name);
    // No entry of the file list selected, and an empty field unless a remote path is being typed.
    void resetSelection();
    // The list views, then the tree views, tool buttons and combo boxes of the dialog.
    QList<QWidget*> getLocalBrowsingWidgets() const;

private:
    QFileDialog* m_fileDialog;
    zel::refcnt_ptr<zel::FileLineEdit> m_fileLineEdit;
};
