#pragma once

#include <zel/FileEditMode.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QPointer>
#include <QString>

class QCompleter;
class QLineEdit;

namespace zel {

// Wraps the file dialog's file-name field. Remote editing fills the field with
// the remote root and takes its completer away (local completion would
// propose local names); ending it empties the field and gives the completer back.
class ZELGUIAPPLICATION_EXPORT FileLineEdit : public FileEditMode
{
public:
    explicit FileLineEdit(QLineEdit* lineEdit); // not owned; must not be null

    // Stored with forward slashes and a trailing "/".
    void setRemoteRoot(const QString& root) override;
    // Switching off when it was not on leaves the field's text alone.
    void setRemoteEditing(bool on) override;

    QLineEdit* getLineEdit() const { return m_lineEdit; }
    QString currentText() const;
    void setText(const QString& text);
    void clearText(); // not while remote editing
    void giveFocus(bool selectAll);

private:
    QString m_remoteRoot;
    QLineEdit* m_lineEdit;
    QPointer<QCompleter> m_savedCompleter; // the field's own while remote editing has taken it
    bool m_remoteEditing = false;
};

} // namespace zel
