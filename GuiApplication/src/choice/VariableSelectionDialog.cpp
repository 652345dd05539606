/*
 * Sets up the base list dialog for choosing variables, handing on the caller's names and value
 * together with fixed texts and a 300 by 600 size.
 */
#include <zel/VariableSelectionDialog.h>

#include <zel/QUserMsg.h>

// A null title counts as empty too, so both give "Variable Selector".
VariableSelectionDialog::VariableSelectionDialog(const QStringList& names, const QString& value, QWidget* parent,
                                                 const char* name, bool modal, bool multipleSelection,
                                                 const QString& title)
    : ListSelectionDialog(names, value, parent, name, modal, multipleSelection,
                          {QStringLiteral("All Variables"),
                           title.isEmpty() ? QString(zel::QUserMsg("Variable Selector")) : title, QSize(300, 600)})
{
}

VariableSelectionDialog::~VariableSelectionDialog() = default;
