#pragma once

#include <cstdint>
#include <ios>
#include <string>
#include <vector>

namespace zel {

// A file opened for binary reading, with 64-bit positions, so that files
// past 2 GiB are read like any other. Reads go straight to the file: callers
// read in large pieces. Only a regular file opens: a named pipe, socket,
// device or folder gives a stream that is not open, at once.
class ZELStream
{
public:
    // path is UTF-8; only std::ios::in | std::ios::binary is supported.
    ZELStream(const std::string& path, std::ios::openmode mode);
    ~ZELStream();
    ZELStream(const ZELStream&) = delete;
    ZELStream& operator=(const ZELStream&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The file's size now, or -1 when it cannot be told.
    std::int64_t size() const;
    void seekg(std::int64_t position);
    // The read position, or -1 when the stream is not open.
    std::int64_t tellg() const;
    // Reads up to size bytes at the read position and moves past them;
    // returns how many were read (0 at the end of the file or on an error).
    std::int64_t read(char* data, std::int64_t size);

    // The whole file from its start, as bytes; empty when the stream is not open.
    std::string getFileAsString();
    // The file's lines without their line ends ("\n" or "\r\n"); a last line
    // without a line end counts too.
    std::vector<std::string> getFileAsVector();
    // Closes the file; the stream reads nothing afterwards.
    void close();

private:
    int m_fd = -1;
    std::int64_t m_position = 0;
};

} // namespace zel
