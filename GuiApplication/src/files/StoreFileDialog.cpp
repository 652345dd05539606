/*
 * Keeps one process-wide pair of callbacks and forwards dialog requests and releases to them.
 */
#include "files/StoreFileDialog.h"

#include <utility>

namespace zel::StoreFileDialog {

namespace {
struct Sources
{
    DialogSource dialog;
    DialogRelease release;
};

Sources& sources()
{
    // Built on first use, so no initialisation order matters.
    static Sources registered;
    return registered;
}
} // namespace

void setSources(DialogSource dialog, DialogRelease release)
{
    sources() = {std::move(dialog), std::move(release)};
}

FileSelectionDialogBase* dialog()
{
    // An empty source yields null.
    return sources().dialog ? sources().dialog() : nullptr;
}

void release()
{
    if (sources().release)
        sources().release();
}

} // namespace zel::StoreFileDialog
