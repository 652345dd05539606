#pragma once

#include <zel/ListSelectionDialog.h>

// Picks one or several colour map names, in a 300 by 600 dialog titled
// "Color Map Selector" unless a title is given.
class ZELGUIAPPLICATION_EXPORT ColourMapSelectionDialog : public ListSelectionDialog
{
    Q_OBJECT

public:
    ColourMapSelectionDialog(const QStringList& names, const QString& value, QWidget* parent, const char* name,
                             bool modal, bool multipleSelection, const QString& title);
    ~ColourMapSelectionDialog() override;
};
