#pragma once

// The tests run as root, whom file permissions stop from nothing: what a user
// may or may not do to a file is tried in a child process that has become an
// ordinary user. Files are given owners, groups and modes by the (root)
// parent before the child runs, and checked by it afterwards.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OtherUser {

const uid_t c_user = 65534;        // nobody
const gid_t c_group = 65534;       // nogroup, the user's own group
const uid_t c_otherUser = 1001;    // another user of the shared folders
const gid_t c_sharedGroup = 4242;  // a group the user belongs to besides its own

inline bool canSwitch()
{
    return ::geteuid() == 0;
}

// From now on this process is `user` of `group` and of the shared group
// (become: the user c_user of its group). It cannot be undone: for a child only.
inline bool becomeUser(uid_t user, gid_t group)
{
    const gid_t groups[] = {c_sharedGroup};
    if (::setgroups(1, groups) != 0 || ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
        return false;
    // A change of user makes the process undumpable, which the leak check at exit needs it to be.
    return ::prctl(PR_SET_DUMPABLE, 1) == 0;
}

inline bool become()
{
    return becomeUser(c_user, c_group);
}

// From now on this process is the other user of the shared folders, of a
// group of its own and of the shared group.
inline bool becomeUser(uid_t user)
{
    return becomeUser(user, gid_t(user));
}

inline bool setOwner(const QString& path, uid_t owner, gid_t group, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), owner, group) == 0 && ::chmod(name.constData(), mode) == 0;
}

struct Status
{
    uid_t owner = uid_t(-1);
    gid_t group = gid_t(-1);
    mode_t mode = 0; // the permission bits
    nlink_t links = 0;
};

inline Status statusOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return Status();
    return Status{status.st_uid, status.st_gid, mode_t(status.st_mode & 07777), status.st_nlink};
}

} // namespace OtherUser
