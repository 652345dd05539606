/*
 * Sets up the general list selection dialog for colour maps: it passes on the caller's names and
 * value, a fixed text, a 300 by 600 size and a translated default title when none is given.
 */
#include <zel/ColourMapSelectionDialog.h>

#include <zel/QUserMsg.h>

ColourMapSelectionDialog::ColourMapSelectionDialog(const QStringList& names, const QString& value, QWidget* parent,
                                                   const char* name, bool modal, bool multipleSelection,
                                                   const QString& title)
    : ListSelectionDialog(names, value, parent, name, modal, multipleSelection,
                          {QStringLiteral("All Colour Maps"),
                           title.isEmpty() ? QString(zel::QUserMsg("Color Map Selector")) : title, QSize(300, 600)})
{
}

ColourMapSelectionDialog::~ColourMapSelectionDialog() = default;
