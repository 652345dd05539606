#pragma once

// What a save needs so that a file stays what it was to its other users:
// the same extended attributes (the access-control list among them), one
// writer at a time, and a folder of the user's own for copies and drafts.

#include <string>

namespace zel {
namespace SharedFile {

// Gives the open file `to` exactly the extended attributes of the file named
// `from`: its access-control list (which also sets the group bits of the mode
// from its mask), its user attributes, and none that a folder's default list
// gave the new file. An attribute `to` already has with the same value is
// left alone. The errno of the first that cannot be copied, or 0.
int copyAttributes(const char* from, int to);

// A write lock on the whole file, held by this open file description until
// it is closed. Waits up to `waitMs` for another holder: EAGAIN when it still
// holds it. A file system that takes no locks is written without one (0).
int lockForWriting(int fd, int waitMs);

// The user's own cache folder for this family of applications:
// $XDG_CACHE_HOME/Tarvo, else ~/.cache/Tarvo, the home folder taken from the
// account when HOME is unset. Never a relative name or the root folder;
// empty when there is none. The folder may not exist yet.
std::string userCacheFolder();

} // namespace SharedFile
} // namespace zel
