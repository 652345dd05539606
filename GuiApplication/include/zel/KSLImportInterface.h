#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

namespace zel {

// What an application hands to the command editor to offer "Import...":
// the source of the text (a file, the clipboard, a generator) is its own.
class ZELGUIAPPLICATION_EXPORT KSLImportInterface
{
public:
    virtual ~KSLImportInterface();

    // The text to import; empty when nothing was imported (the user cancelled).
    virtual QString getImportText() = 0;

protected:
    KSLImportInterface() = default;
    KSLImportInterface(const KSLImportInterface&) = default;
    KSLImportInterface& operator=(const KSLImportInterface&) = default;
};

} // namespace zel
