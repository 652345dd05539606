#pragma once

// What a save needs so that a file stays what it was to its other users:
// the same extended attributes (the access-control list among them), one
// save at a time, a folder of the user's own for copies and drafts, and the
// copy of the old content that a save in place keeps until it is done.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <zel/SaveRecord.h>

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

// Makes the folder and those above it, the new ones for the user alone; the
// last one must be a folder of the user's own that no one else may write.
// The errno of a failure, or 0.
int makeOwnFolder(const std::string& folder);

// Writes all bytes at the file's position; the first failure's errno, or 0.
// `done`, when given, counts what reached the file, a short write's part too.
int writeAll(int fd, const char* data, int64_t size, int64_t* done = nullptr);

// Copies `size` bytes from the start of one file to the start of another;
// the errno of a failure, or 0. The kernel copies where it can.
int copyStart(int from, int to, int64_t size);

// The user's reason when the write lock on the open file cannot be had
// within `waitMs` (see lockForWriting): "The file is being saved by another
// program" while another holds a write lock, "The file is locked by another
// program" while a reader holds it; empty once the lock is held.
std::string lockWithReason(int fd, int waitMs);

// How long a save waits for another one of the same file, in milliseconds.
const int c_saveLockWaitMs = 2000;

// Opens the existing file `name` with `flags` (for writing) and takes the
// write lock on it as lockWithReason does; the file must still be the one of
// that name once locked (a save that replaced it is waited for, and the new
// file locked instead). *status is the locked file's. The fd, or -1 with
// *reason (the system's, or the lock's).
int openLocked(const std::string& name, int flags, struct stat* status, std::string* reason);

// A copy of a file's old content while the file is written in place: beside
// it as "<name>.old.XXXXXX" (six random letters or digits), else in the
// user's cache folder ("<cache>/kept/<whole path, each / as %>.old.XXXXXX",
// the path's start left off where it is too long), else in the temporary
// folder under the same name. The copy is known by the record of the save
// (see SaveRecord), never by its name.
struct KeptCopy
{
    int fd = -1;              // open for reading and writing
    std::string name;         // empty while the copy has none yet
    SaveRecord::Record record; // of the save, until it ends
};

// Makes a whole copy of the first `size` bytes of `source` (the file open
// for reading) for the file `name`, whose status is `status`, and records
// the save before the copy is named: in the first of the places above that
// takes it, which shows it under its name only once whole where the file
// system allows. Beside the file the copy has exactly the file's readers
// (see CopyReaders); in the user's folders it is the user's alone. A file
// of another owner is kept only beside it: the other places are out of the
// owner's reach. Empty with *copy, or the reason naming each place tried
// and why it did not take the copy, and what the user can do instead.
std::string keepCopy(const std::string& name, const struct stat& status, int source, int64_t size,
                     KeptCopy* copy);

// The save has ended with the new content whole, or the old content put
// back: the copy goes (while its name is still the copy), then the record.
void dropCopy(KeptCopy* copy);

// The save has ended with the old content in the copy alone, which the
// user is told: the copy stays, the record goes.
void leaveCopy(KeptCopy* copy);

// Under the write lock on the file whose status is `file`: a save of it
// that the user's process which no longer runs left unended is told, once,
// naming where the old content is, and its record is closed. Empty when
// there is none. Only the user's own records are read.
std::string tellStrandedSaves(const struct stat& file);

} // namespace SharedFile
} // namespace zel
