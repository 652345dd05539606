#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QString>

namespace zel {

// Why the path cannot be read as a file, for the user: empty for a regular
// file that opens for reading; otherwise a message that names the path and
// what it is ("... is a folder, not a file") or, when it cannot be opened,
// the system's reason. A named pipe, socket, device or folder is refused
// before any open; the check itself never waits for a writer or a device.
ZELGUIAPPLICATION_EXPORT QString whyNotReadable(const QString& path);

// What the path is when it exists and is no regular file ("... is a named
// pipe (FIFO), not a file."); empty for a regular file or no file at all.
ZELGUIAPPLICATION_EXPORT QString whatIsNoFile(const QString& path);

} // namespace zel
