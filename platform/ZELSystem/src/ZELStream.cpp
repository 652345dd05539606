/*
 * Reads regular files through a descriptor and a read position kept in the object. read() passes
 * that position to pread() and advances it, seekg() sets it, and the whole-file readers are built
 * on both. After a failed open or a close(), the descriptor is -1: size() and tellg() then give -1
 * and reads give no bytes.
 */
#include <zel/ZELStream.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

ZELStream::ZELStream(const std::string& path, std::ios::openmode mode)
{
    if ((mode & std::ios::out) || !(mode & std::ios::in))
        return; // a reading stream only
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    // A pipe, socket or device has no size to read up to, and a folder no
    // bytes: only regular files are streams.
    struct stat status = {};
    // fstat() looks at the file actually opened, so a path replaced in the meantime cannot mislead
    // the check.
    if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)))
        close();
}

ZELStream::~ZELStream()
{
    close();
}

void ZELStream::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // The reset makes a second close() harmless, such as the destructor's; otherwise it could
    // close a reused descriptor number.
    m_fd = -1;
}

std::string ZELStream::getFileAsString()
{
    std::string text;
    char buffer[65536];
    // Reading starts at the beginning wherever the position was, and leaves it after the last byte
    // read.
    seekg(0);
    std::int64_t got = 0;
    while ((got = read(buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

std::vector<std::string> ZELStream::getFileAsVector()
{
    const std::string text = getFileAsString();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The text "a\r\n\nb\n" gives "a", "" and "b": a final newline adds no empty line, and an
    // empty file gives no lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

std::int64_t ZELStream::size() const
{
    struct stat status = {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0)
        return -1;
    return static_cast<std::int64_t>(status.st_size);
}

void ZELStream::seekg(std::int64_t position)
{
    m_position = position < 0 ? 0 : position;
}

std::int64_t ZELStream::tellg() const
{
    return m_fd < 0 ? -1 : m_position;
}

std::int64_t ZELStream::read(char* data, std::int64_t size)
{
    std::int64_t total = 0;
    while (m_fd >= 0 && total < size) {
        // pread() may deliver fewer bytes than asked for, so the loop goes on until the buffer is
        // full, the file ends or an error occurs.
        const ssize_t got = ::pread(m_fd, data + total, static_cast<size_t>(size - total),
                                    static_cast<off_t>(m_position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
        m_position += got;
    }
    return total;
}

} // namespace zel
