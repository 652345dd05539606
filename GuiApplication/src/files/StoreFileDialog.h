#pragma once

#include <functional>

class FileSelectionDialogBase;

// The application's file dialog, for the areas below the configuration store
// that runs it. The store registers how it hands the dialog out while it exists.
namespace zel::StoreFileDialog {

using DialogSource = std::function<FileSelectionDialogBase*()>;
using DialogRelease = std::function<void()>;

void setSources(DialogSource dialog, DialogRelease release); // empty functions: no store

FileSelectionDialogBase* dialog(); // null without a store or without a dialog
void release(); // after a request: the store may let the dialog go

} // namespace zel::StoreFileDialog
