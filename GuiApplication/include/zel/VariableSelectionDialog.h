#pragma once

#include <zel/ListSelectionDialog.h>

// Picks one or several variable names, in a 300 by 600 dialog titled
// "Variable Selector" unless a title is given. It knows nothing of the engine.
class ZELGUIAPPLICATION_EXPORT VariableSelectionDialog : public ListSelectionDialog
{
    Q_OBJECT

public:
    VariableSelectionDialog(const QStringList& names, const QString& value, QWidget* parent, const char* name,
                            bool modal, bool multipleSelection, const QString& title);
    ~VariableSelectionDialog() override;
};
