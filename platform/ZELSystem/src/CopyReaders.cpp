/*
 * Works out who may read a copy of a file, from the file's access-control list or mode bits, and
 * sets that on the copy. giveFilesReaders first tries to give the copy the file's group, since the
 * entries depend on the group the copy ends up with. listOf then reads the file's rights, copyList
 * turns them into the copy's, and they are written as plain mode bits or as a list. Failures
 * travel as errno, so nothing may overwrite it before it is returned.
 */
#include "CopyReaders.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace zel {
namespace CopyReaders {

namespace {

// The kernel's form of an access-control list in its extended attribute:
// a little-endian version, then entries of tag, rights and id.
const char c_accessList[] = "system.posix_acl_access";
const uint32_t c_version = 2;
const uint32_t c_noId = 0xffffffffu;
enum Tag : uint16_t { UserObj = 0x01, User = 0x02, GroupObj = 0x04, Group = 0x08, Mask = 0x10, Other = 0x20 };
const uint16_t c_read = 4;

struct Entry
{
    uint16_t tag = 0;
    uint16_t rights = 0;
    uint32_t id = c_noId;
};

uint32_t readLittle(const unsigned char* bytes, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

void appendLittle(std::string* bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        *bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The file's list, or the one its mode bits stand for when it has none.
bool listOf(int fd, const struct stat& status, std::vector<Entry>* list)
{
    // Room for 511 entries of 8 bytes after the 4-byte version; a longer list fails with ERANGE
    // and is never cut short.
    std::string bytes(4096, '\0');
    const ssize_t size = ::fgetxattr(fd, c_accessList, &bytes[0], bytes.size());
    // Having no list, or no support for one, is not a failure: the mode bits stand in. Another
    // errno is left for the caller to return.
    if (size < 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    if (size >= 4 && (size - 4) % 8 == 0
        && readLittle(reinterpret_cast<const unsigned char*>(bytes.data()), 4) == c_version) {
        const auto* at = reinterpret_cast<const unsigned char*>(bytes.data()) + 4;
        for (ssize_t left = size - 4; left > 0; left -= 8, at += 8)
            list->push_back(Entry{uint16_t(readLittle(at, 2)), uint16_t(readLittle(at + 2, 2)), readLittle(at + 4, 4)});
        return true;
    }
    // Mode 0640 becomes owner 6, group 4, others 0.
    list->push_back(Entry{UserObj, uint16_t((status.st_mode >> 6) & 7), c_noId});
    list->push_back(Entry{GroupObj, uint16_t((status.st_mode >> 3) & 7), c_noId});
    list->push_back(Entry{Other, uint16_t(status.st_mode & 7), c_noId});
    return true;
}

// Whether the entry lets its users read, the mask applied.
bool reads(const Entry& entry, const std::vector<Entry>& list)
{
    uint16_t rights = entry.rights;
    if (entry.tag == User || entry.tag == Group || entry.tag == GroupObj) {
        // Only a Mask entry takes rights away; the 7 leaves the three bits as they are. Group
        // rights 6 under a mask of 2 become 2, so that group does not read.
        for (const Entry& mask : list)
            rights &= mask.tag == Mask ? mask.rights : 7;
    }
    return (rights & c_read) != 0;
}

bool readsBy(const std::vector<Entry>& list, uint16_t tag)
{
    return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.tag == tag && reads(e, list); });
}

// The groups of a user; empty when the user has no account here.
std::vector<gid_t> groupsOf(uid_t user)
{
    std::vector<gid_t> groups;
    const passwd* account = ::getpwuid(user);
    if (!account)
        return groups;
    int count = 64;
    groups.resize(std::size_t(count));
    // A negative result means the array was too small; count then holds the number needed for a
    // second try.
    if (::getgrouplist(account->pw_name, account->pw_gid, groups.data(), &count) < 0) {
        groups.resize(std::size_t(count));
        if (::getgrouplist(account->pw_name, account->pw_gid, groups.data(), &count) < 0)
            count = 0;
    }
    groups.resize(std::size_t(std::max(count, 0)));
    return groups;
}

// Whether `user`, neither the copy's owner nor named in its list, reads the
// copy: through the groups it is in, else through the others' rights.
bool userReads(const std::vector<Entry>& copy, uid_t user, gid_t copyGroup)
{
    const std::vector<gid_t> groups = groupsOf(user);
    const auto isIn = [&](gid_t group) { return std::find(groups.begin(), groups.end(), group) != groups.end(); };
    bool matched = false;
    for (const Entry& entry : copy) {
        const bool member = (entry.tag == GroupObj && isIn(copyGroup)) || (entry.tag == Group && isIn(entry.id));
        if (member && reads(entry, copy))
            return true;
        matched = matched || member;
    }
    // A matching group without the read right shuts the user out even when others may read; the
    // others' rights count only when no group matched.
    return !matched && readsBy(copy, Other);
}

// The copy's list: the file's read rights, its owner's rights given to the
// saver, who owns the copy.
std::vector<Entry> copyList(const std::vector<Entry>& file, const struct stat& status, gid_t copyGroup)
{
    const uid_t saver = ::geteuid();
    const bool otherReads = readsBy(file, Other);
    std::vector<Entry> copy{Entry{UserObj, 6, c_noId}, Entry{Other, uint16_t(otherReads ? c_read : 0), c_noId}};
    for (const Entry& entry : file) {
        if (entry.tag == User && entry.id != saver && entry.id != status.st_uid)
            copy.push_back(Entry{User, uint16_t(reads(entry, file) ? c_read : 0), entry.id});
        // When the copy has another group, the file's group gets an entry from GroupObj further
        // down, so a named one is left out here to keep the id from appearing twice.
        if (entry.tag == Group && entry.id != copyGroup && (entry.id != status.st_gid || copyGroup == status.st_gid))
            copy.push_back(Entry{Group, uint16_t(reads(entry, file) ? c_read : 0), entry.id});
    }
    // The copy's own group reads where each of its members reads the file.
    bool groupReads = readsBy(file, GroupObj);
    if (copyGroup != status.st_gid) {
        copy.push_back(Entry{Group, uint16_t(groupReads ? c_read : 0), status.st_gid});
        const auto named = std::find_if(file.begin(), file.end(),
                                        [&](const Entry& e) { return e.tag == Group && e.id == copyGroup; });
        const bool everyGroupReads = std::all_of(file.begin(), file.end(), [&](const Entry& e) {
            return (e.tag != Group && e.tag != GroupObj) || reads(e, file);
        });
        // A named entry for the copy's group decides alone. Without one its members read the file
        // as others do, unless they are also in a group that is shut out. Memberships are not
        // looked up, so the group reads only when others and every listed group do.
        groupReads = named != file.end() ? reads(*named, file) : otherReads && everyGroupReads;
    }
    copy.push_back(Entry{GroupObj, uint16_t(groupReads ? c_read : 0), c_noId});
    const bool ownerReadsFile = readsBy(file, UserObj);
    // The mask is not in the list yet, which does not alter the answer, as it will cover all
    // rights given. The owner's entry is added only when needed, because a named entry rules out
    // plain mode bits.
    if (status.st_uid != saver && userReads(copy, status.st_uid, copyGroup) != ownerReadsFile)
        copy.push_back(Entry{User, uint16_t(ownerReadsFile ? c_read : 0), status.st_uid});
    const bool named = std::any_of(copy.begin(), copy.end(), [](const Entry& e) { return e.tag == User || e.tag == Group; });
    if (named) {
        // A list with named users or groups must have a mask. The union of their rights takes
        // nothing away: entries of 4 and 0 give 4.
        uint16_t mask = 0;
        for (const Entry& entry : copy)
            mask |= entry.tag == User || entry.tag == Group || entry.tag == GroupObj ? entry.rights : 0;
        copy.push_back(Entry{Mask, mask, c_noId});
    }
    // The kernel takes a list only in tag order, which the values of Tag follow.
    std::sort(copy.begin(), copy.end(),
              [](const Entry& a, const Entry& b) { return a.tag != b.tag ? a.tag < b.tag : a.id < b.id; });
    return copy;
}

int removeList(int copy)
{
    if (::fremovexattr(copy, c_accessList) != 0 && errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP)
        return errno;
    return 0;
}

} // namespace

int giveOwnerAlone(int copy)
{
    // The list goes first: while it stands, the mode's group bits set its mask instead of the
    // group's rights.
    if (const int error = removeList(copy))
        return error;
    return ::fchmod(copy, 0600) == 0 ? 0 : errno;
}

int giveFilesReaders(int copy, int file, const struct stat& status)
{
    struct stat made = {};
    if (::fstat(copy, &made) != 0)
        return errno;
    // The group change may be refused; the copy then keeps its own group and copyList makes up for
    // that with entries.
    if (made.st_gid != status.st_gid && ::fchown(copy, uid_t(-1), status.st_gid) == 0)
        made.st_gid = status.st_gid;
    std::vector<Entry> list;
    if (!listOf(file, status, &list))
        return errno;
    const std::vector<Entry> entries = copyList(list, status, made.st_gid);
    // copyList always returns owner, group and others; a named entry brings a mask with it, so the
    // next possible size is 5.
    if (entries.size() == 3) { // the mode bits say it all
        if (const int error = removeList(copy))
            return error;
        mode_t mode = 0600;
        for (const Entry& entry : entries)
            mode |= entry.tag == GroupObj ? mode_t(entry.rights) << 3 : entry.tag == Other ? mode_t(entry.rights) : 0;
        return ::fchmod(copy, mode) == 0 ? 0 : errno;
    }
    std::string bytes;
    appendLittle(&bytes, c_version, 4);
    for (const Entry& entry : entries) {
        appendLittle(&bytes, entry.tag, 2);
        appendLittle(&bytes, entry.rights, 2);
        appendLittle(&bytes, entry.id, 4);
    }
    if (::fsetxattr(copy, c_accessList, bytes.data(), bytes.size(), 0) == 0)
        return 0;
    return errno == ENOTSUP ? EOPNOTSUPP : errno;
}

} // namespace CopyReaders
} // namespace zel
