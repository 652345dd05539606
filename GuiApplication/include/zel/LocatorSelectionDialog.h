#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QDialog>
#include <QPointer>

class QAbstractItemModel;
class QAbstractItemView;
class QPushButton;
class QStandardItemModel;

// Chooses one or several entries from a flat list (entries given as one
// ","-separated text) or from a tree (a QStandardItemModel, whose
// LocatorSelectionDialogItem rows are sorted and expanded at every show).
// The choice comes back as one ","-joined text; a text of the same form
// preselects entries by their text or by their user value.
class ZELGUIAPPLICATION_EXPORT LocatorSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    // The last flag has no effect. Models given stay the caller's.
    LocatorSelectionDialog(const QString& entries, const QString& currentValue, QWidget* parent, const char* name,
                           bool modal, bool multiSelect, bool unused);
    // The entries as they are, one row each, whatever they hold.
    LocatorSelectionDialog(const QStringList& entries, const QString& currentValue, QWidget* parent, const char* name,
                           bool modal, bool multiSelect);
    LocatorSelectionDialog(QStandardItemModel* model, const QString& currentValue, QWidget* parent, const char* name,
                           bool modal, bool multiSelect, bool unused);
    LocatorSelectionDialog(QAbstractItemModel* model, const QString& currentValue, QWidget* parent, const char* name,
                           bool modal, bool multiSelect, bool unused);
    ~LocatorSelectionDialog() override;

    // The chosen entry; several chosen entries as their list, joined with ","
    // by its writer; blanks at both ends removed: a null text when nothing
    // is chosen, never null when something is (even "").
    QString getValue();
    void setValue(const QString& value); // selects the entries the parts name

Q_SIGNALS:
    void itemSelectionChanged();

private Q_SLOTS:
    void emitSelectionChanged();
    // Several chosen entries are the items of a list: an entry the list
    // cannot carry is refused with a message, and the dialog stays open.
    void acceptChoice();

private:
    QStringList chosenTexts() const;
    void setUp(QAbstractItemModel* model, const QString& currentValue, const char* name, bool modal, bool multiSelect);

    QPointer<QPushButton> m_okButton;
    QAbstractItemView* m_view = nullptr;
};
