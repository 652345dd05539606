#pragma once

// The records by which a save knows what it leaves behind if its process
// ends before the save does: the copy of a file's old content that a save in
// place keeps, or a draft. A record lies in the user's own state folder,
// which no one else may write, is written before the save makes anything it
// names, and is closed when the save ends. A file is the library's only while
// a record names it and it is still the same file (device and inode): no
// file is ever taken for one by its name.

#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace zel {
namespace SaveRecord {

// A file or folder as a record names it.
struct Item
{
    std::string path;
    uint64_t device = 0;
    uint64_t inode = 0;
};

Item itemOf(const std::string& path, const struct stat& status);

// Whether `item.path` still names that very file or folder (never through a
// symbolic link).
bool stillNames(const Item& item);

struct Record
{
    enum class Kind { Copy, Draft };
    Kind kind = Kind::Copy;
    Item file;            // Copy: the file saved in place
    Item kept;            // Copy: the copy of its old content; Draft: the draft, a file or a folder
    std::string name;     // the record's own file, once written or read
    int64_t writtenNs = 0; // when the record was written, for their order
};

// The user's own folder for the state of this family of applications:
// $XDG_STATE_HOME/Tarvo, else ~/.local/state/Tarvo, the home folder taken
// from the account when HOME is unset. Empty when there is none.
std::string userStateFolder();

// The folder the records lie in ("<state folder>/saves"), made for the user
// alone when missing; empty with *error when it cannot be.
std::string recordsFolder(int* error);

// Writes the record for this process, whole or not at all; sets
// record->name. The errno of a failure, or 0.
int write(Record* record);

// Removes the record: true when this call removed it, false when it was
// already gone (another process of the user closed it first).
bool close(const Record& record);

// The user's records that a process which no longer runs left, oldest
// first. Files in the records folder that are not whole records are left
// alone.
std::vector<Record> stranded();

} // namespace SaveRecord
} // namespace zel
