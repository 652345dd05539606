/*
 * Joins a plain dialog to a help link whose topic is helpId.
 */
#include <zel/SimpleHelpLinkedDialog.h>

SimpleHelpLinkedDialog::SimpleHelpLinkedDialog(QWidget* parent, const QString& helpId, bool modal,
                                               Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , HelpLink(helpId)
{
    setModal(modal);
}
