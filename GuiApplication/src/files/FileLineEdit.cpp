/*
 * Lets one line edit serve local and remote file names, with the remote root as starting text and
 * no completer in remote mode.
 */
#include <zel/FileLineEdit.h>
#include <zel/RemoteFileMappingControl.h>
#include <zel/ZELAssert.h>

#include <QCompleter>
#include <QLineEdit>

namespace zel {

FileLineEdit::FileLineEdit(QLineEdit* lineEdit)
    : m_lineEdit(lineEdit)
{
    ZEL_ASSERT(m_lineEdit);
}

void FileLineEdit::setRemoteRoot(const QString& root)
{
    m_remoteRoot = toUnixSlashPath(root);
    if (!m_remoteRoot.endsWith(QLatin1Char('/')))
        m_remoteRoot += QLatin1Char('/');
}

void FileLineEdit::setRemoteEditing(bool on)
{
    const bool wasOn = m_remoteEditing;
    m_remoteEditing = on;
    if (on) {
        m_lineEdit->setText(m_remoteRoot);
        // Saved only on the change from off to on, since a repeated call would replace the saved
        // completer with the null set here.
        if (!wasOn) {
            m_savedCompleter = m_lineEdit->completer();
            m_lineEdit->setCompleter(nullptr);
        }
    } else if (wasOn) {
        // Reached only when remote mode was on, so repeated calls in local mode keep the typed
        // name.
        m_lineEdit->clear();
        if (m_savedCompleter)
            m_lineEdit->setCompleter(m_savedCompleter);
        m_savedCompleter = nullptr;
    }
    m_lineEdit->setFocus(Qt::OtherFocusReason);
}

QString FileLineEdit::currentText() const
{
    return m_lineEdit->text();
}

void FileLineEdit::setText(const QString& text)
{
    m_lineEdit->setText(text);
}

void FileLineEdit::clearText()
{
    // In remote mode the text stays, so the root is not lost.
    if (!m_remoteEditing)
        m_lineEdit->clear();
}

void FileLineEdit::giveFocus(bool selectAll)
{
    m_lineEdit->setFocus(Qt::OtherFocusReason);
    if (selectAll)
        m_lineEdit->selectAll();
}

} // namespace zel
