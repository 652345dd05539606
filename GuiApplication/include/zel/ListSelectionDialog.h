#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class QListView;
class QModelIndex;
class QPushButton;

// The list dialog shared by the selection dialogs: a list view over a flat
// list of texts, OK and Cancel. The value is the selected texts joined with
// "," in the order they were selected; a double click accepts.
class ZELGUIAPPLICATION_EXPORT ListSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    ~ListSelectionDialog() override;

    // The chosen row's text; with several rows chosen, their list (its
    // writer joins them with ",").
    QString getValue() const;
    // Selects the row each ","-separated part names: the row equal to it, else
    // the first equal ignoring case, else the first that begins with it
    // ignoring case. Empty parts select nothing.
    void setValue(const QString& value);

protected:
    // How a dialog of this kind looks: the list view's object name, the window
    // title (already defaulted) and the size (0 by 0 keeps the toolkit's).
    struct Look
    {
        QString listName;
        QString title;
        QSize size;
    };

    ListSelectionDialog(const QStringList& texts, const QString& value, QWidget* parent, const char* name,
                        bool modal, bool multipleSelection, const Look& look);

private Q_SLOTS:
    void itemDoubleClicked(const QModelIndex& p_index);
    // With several rows chosen each is an item of a list: a row the list
    // cannot carry is refused with a message, and the dialog stays open.
    void acceptChoice();

private:
    QStringList chosenTexts() const;

    QPointer<QPushButton> m_okButton;
    QPointer<QListView> m_listView;
};
