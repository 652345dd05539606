/*
 * Sets up the list selection dialog for arbitrary texts, with the caller's size and title.
 */
#include <zel/GenericSelectionDialog.h>

#include <zel/QUserMsg.h>

namespace {

QString titleOrDefault(const QString& title, bool multipleSelection)
{
    // An empty title becomes "Select Items" or "Select Item", by whether several may be chosen.
    if (!title.isEmpty())
        return title;
    return multipleSelection ? zel::QUserMsg("Select Items") : zel::QUserMsg("Select Item");
}

} // namespace

// The title goes in twice, as given and with the default filled in.
GenericSelectionDialog::GenericSelectionDialog(const QStringList& texts, const QString& value, QWidget* parent,
                                               const char* name, bool modal, bool multipleSelection,
                                               const QString& title, const QSize& size)
    : ListSelectionDialog(texts, value, parent, name, modal, multipleSelection,
                          {title, titleOrDefault(title, multipleSelection), size})
{
}

GenericSelectionDialog::~GenericSelectionDialog() = default;
