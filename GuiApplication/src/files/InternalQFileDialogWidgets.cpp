#include <zel/FileLineEdit.h>
#include <zel/FindChildren.h>
#include <zel/InternalQFileDialogWidgets.h>
#include <zel/ZELAssert.h>

#include <QComboBox>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <QTreeView>

namespace {

// The dialog's own widget of that type and name, else its first of that type
// (the sidebar is a list view too, and may come before the file list).
template<class Widget>
Widget* namedOrFirst(const QFileDialog* dialog, const QString& name)
{
    if (auto* widget = dialog->findChild<Widget*>(name))
        return widget;
    return dialog->findChild<Widget*>(QString());
}

} // namespace

InternalQFileDialogWidgets::InternalQFileDialogWidgets(QFileDialog* dialog)
    : m_fileDialog(dialog)
{
    ZEL_ASSERT(m_fileDialog);
    auto* field = namedOrFirst<QLineEdit>(m_fileDialog, QStringLiteral("fileNameEdit"));
    m_fileLineEdit = zel::refcnt_ptr<zel::FileLineEdit>(new zel::FileLineEdit(field));
}

QLineEdit* InternalQFileDialogWidgets::getLineEdit() const
{
    return m_fileLineEdit->getLineEdit();
}

void InternalQFileDialogWidgets::setFileName(const QString& name)
{
    m_fileLineEdit->setText(name);
    m_fileLineEdit->giveFocus(true);
}

void InternalQFileDialogWidgets::resetSelection()
{
    // The field first: the dialog answers a changed field by selecting what it
    // names, and an empty field names the current directory.
    m_fileLineEdit->clearText();
    if (auto* list = namedOrFirst<QListView>(m_fileDialog, QStringLiteral("listView")))
        if (QItemSelectionModel* selection = list->selectionModel())
            selection->clear();
}

QList<QWidget*> InternalQFileDialogWidgets::getLocalBrowsingWidgets() const
{
    QList<QWidget*> widgets;
    zel::FindChildren<QListView, QTreeView, QToolButton, QComboBox>::append(m_fileDialog, widgets);
    return widgets;
}
