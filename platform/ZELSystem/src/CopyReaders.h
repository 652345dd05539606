#pragma once

// Who may read a copy of a file's old content: exactly who may read the file.

#include <sys/stat.h>

namespace zel {
namespace CopyReaders {

// Gives the copy `copy` (of this process's user, open for writing) the
// readers of the file open as `file`, whose status is `status`: its group
// where the user may give it, the read rights of its access-control list or
// of its mode bits, and no entry a folder's default list gave the copy. The
// copy's owner (the saver) may read and write it; no one else may write it.
// Where the file's owner would read the copy otherwise than the file (the
// copy has another owner, and the owner is not in its group), the copy
// carries an entry for the file's owner. The errno of a failure, or 0:
// EOPNOTSUPP where the copy needs a list that its file system takes none of.
int giveFilesReaders(int copy, int file, const struct stat& status);

// Makes the copy readable by its owner alone, without a list.
int giveOwnerAlone(int copy);

} // namespace CopyReaders
} // namespace zel
