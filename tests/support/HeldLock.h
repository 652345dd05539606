#pragma once

// Another program's lock on a whole file, as a reader or a writer takes it,
// held until the object goes: a process's own record lock (F_SETLK), as most
// programs take one, or one of its open file (F_OFD_SETLK), as a save does.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

class HeldLock
{
public:
    enum Kind { Reader, Writer };

    HeldLock(const QString& path, Kind kind, int command = F_SETLK)
        : m_fd(::open(QFile::encodeName(path).constData(), (kind == Reader ? O_RDONLY : O_RDWR) | O_CLOEXEC))
    {
        struct flock whole = {};
        whole.l_type = kind == Reader ? F_RDLCK : F_WRLCK;
        whole.l_whence = SEEK_SET;
        m_held = m_fd >= 0 && ::fcntl(m_fd, command, &whole) == 0;
    }
    ~HeldLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool isHeld() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};
