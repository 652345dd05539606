#pragma once

#include <zel/ListSelectionDialog.h>

// Picks one or several texts from a flat list. The window title defaults to
// "Select Item" or, with multiple selection, "Select Items"; the list view is
// named after the title.
class ZELGUIAPPLICATION_EXPORT GenericSelectionDialog : public ListSelectionDialog
{
    Q_OBJECT

public:
    GenericSelectionDialog(const QStringList& texts, const QString& value, QWidget* parent, const char* name,
                           bool modal, bool multipleSelection, const QString& title, const QSize& size);
    ~GenericSelectionDialog() override;
};
