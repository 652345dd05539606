#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QStringList>

namespace zel {

// A most-recently-used list of files, newest first, held by the caller.
class ZELGUIAPPLICATION_EXPORT RecentFileList
{
public:
    RecentFileList() = delete;

    // Puts an existing file first, once, and keeps at most maximum entries.
    static void addFileToMruList(const QString& file, int maximum, QStringList& list);
    // Removes the file and pads the list with empty entries to at least length.
    static void removeFileFromMruList(const QString& file, int length, QStringList& list);
};

} // namespace zel
