#include <zel/FileTextProvider.h>

#include "text/OrOnFailure.h"
#include "text/TextSearch.h"

#include <zel/ZELFile.h>
#include <zel/ZELStream.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

const std::int64_t c_pieceBytes = std::int64_t(1) << 22;  // one read while indexing or searching
const std::int64_t c_sliceBytes = std::int64_t(1) << 23;  // indexed per update(), a few ms
const std::int64_t c_scanBytes = std::int64_t(1) << 16;   // one read while walking a few lines
const std::size_t c_sampleBytes = 4096;                    // kept of the first and of the last indexed bytes

const std::ios::openmode c_readMode = std::ios::in | std::ios::binary;

const char* const c_shrank = "the file became shorter while it was read";
const char* const c_changed = "the file changed while it was read";

// Why a stream made with errno cleared before did not open.
std::string whyNotOpen()
{
    return errno == 0 ? std::string("it is no regular file") : std::string(std::strerror(errno));
}

} // namespace

FileTextProvider::FileTextProvider(const std::string& fileName)
    : m_fileName(fileName)
{
}

void FileTextProvider::reset()
{
    m_chunkStarts.clear();
    m_bytesIndexed = 0;
    m_lineCount = 0;
    m_lastLineOpen = false;
    m_firstBytes.clear();
    m_lastBytes.clear();
}

// The indexed bytes are still the file's when their first and last few
// thousand are: a file rewritten from its start, or one rewritten at the
// end of what was indexed, differs there. Two short reads, whatever the
// file's size.
bool FileTextProvider::indexStillHolds(zel::ZELStream& stream) const
{
    if (m_bytesIndexed == 0)
        return true;
    const auto holds = [&stream](std::int64_t offset, const std::string& sample) {
        std::string read(sample.size(), '\0');
        stream.seekg(offset);
        return stream.read(read.data(), std::int64_t(read.size())) == std::int64_t(read.size()) && read == sample;
    };
    if (!holds(0, m_firstBytes))
        return false;
    return std::int64_t(m_firstBytes.size()) >= m_bytesIndexed
        || holds(m_bytesIndexed - std::int64_t(m_lastBytes.size()), m_lastBytes);
}

// Keeps the first and the last bytes indexed, from a piece read at offset.
void FileTextProvider::keepSamples(const char* data, std::int64_t size, std::int64_t offset)
{
    if (offset < std::int64_t(c_sampleBytes))
        m_firstBytes.append(data, std::size_t(std::min<std::int64_t>(size, std::int64_t(c_sampleBytes) - offset)));
    if (size >= std::int64_t(c_sampleBytes)) {
        m_lastBytes.assign(data + size - std::int64_t(c_sampleBytes), c_sampleBytes);
        return;
    }
    m_lastBytes.append(data, std::size_t(size));
    if (m_lastBytes.size() > c_sampleBytes)
        m_lastBytes.erase(0, m_lastBytes.size() - c_sampleBytes);
}

void FileTextProvider::readFailed(const std::string& why) const
{
    if (m_readFailure.empty())
        m_readFailure = "Cannot read \"" + m_fileName + "\": " + why;
}

bool FileTextProvider::update()
{
    m_readFailure.clear();
    if (m_fileName.empty() || !zel::ZELFile::exists(m_fileName)) {
        m_knownSize = 0;
        m_replaced = false;
        if (m_bytesIndexed == 0)
            return false;
        reset();
        m_replaced = true;
        return true;
    }
    errno = 0;
    zel::ZELStream stream(m_fileName, c_readMode);
    if (!stream.isOpen()) {
        m_knownSize = 0; // nothing to come until it opens again
        m_replaced = false;
        readFailed(whyNotOpen()); // the text is there, but cannot be read
        return false;
    }
    const std::int64_t size = stream.size();
    m_knownSize = std::max<std::int64_t>(size, 0);
    m_replaced = false;
    // A file that is no longer what was indexed (truncated, or rewritten to
    // any size) is indexed anew; otherwise it only grew, or is as it was.
    const bool holds = size >= m_bytesIndexed && indexStillHolds(stream);
    if (holds && size == m_bytesIndexed)
        return false;
    if (!holds) {
        reset();
        m_replaced = true;
        if (size <= 0)
            return true;
    }
    const std::int64_t before = m_bytesIndexed;
    const std::int64_t end = std::min(size, m_bytesIndexed + c_sliceBytes);
    const std::size_t pieceBytes = std::size_t(std::min(c_pieceBytes, end - m_bytesIndexed));
    if (m_readBuffer.size() < pieceBytes)
        m_readBuffer.resize(pieceBytes);
    char* const piece = m_readBuffer.data();
    stream.seekg(m_bytesIndexed);
    while (m_bytesIndexed < end) {
        const std::int64_t position = stream.tellg();
        if (position < 0)
            break;
        const std::int64_t got = stream.read(piece, std::min<std::int64_t>(end - m_bytesIndexed, std::int64_t(pieceBytes)));
        if (got <= 0) {
            // The file shrank meanwhile, or gives fewer bytes than its size
            // says: the next update tries again, no pending text spins meanwhile.
            m_knownSize = m_bytesIndexed;
            break;
        }
        indexPiece(piece, got, position);
        keepSamples(piece, got, position);
        m_bytesIndexed += got;
    }
    if (!hasPendingText())
        std::vector<char>().swap(m_readBuffer); // caught up: a growing file's next bytes are few
    return m_replaced || m_bytesIndexed > before; // an update that read nothing changed nothing
}

void FileTextProvider::indexPiece(const char* data, std::int64_t size, std::int64_t offset)
{
    if (m_chunkStarts.empty()) {
        m_chunkStarts.push_back(0);
        m_lineCount = 1;
        m_lastLineOpen = true;
    }
    const char* const end = data + size;
    const char* next = data;
    while (next < end) {
        const auto* newline = static_cast<const char*>(std::memchr(next, '\n', std::size_t(end - next)));
        if (!newline)
            break;
        if (m_lastLineOpen)
            m_lastLineOpen = false;
        else
            ++m_lineCount;
        if (m_lineCount % m_linesPerChunk == 0) // the line just ended closes a chunk
            m_chunkStarts.push_back(offset + (newline - data) + 1);
        next = newline + 1;
    }
    if (next < end && !m_lastLineOpen) {
        ++m_lineCount;
        m_lastLineOpen = true;
    }
}

std::int64_t FileTextProvider::getChunkNumber(Line line) const
{
    if (m_chunkStarts.empty() || line < 0 || line > m_lineCount - 1)
        return -1;
    return line / m_linesPerChunk;
}

std::int64_t FileTextProvider::getChunkStartPos(std::int64_t chunk) const
{
    if (chunk < 0 || chunk >= chunkCount())
        return -1;
    return m_chunkStarts[std::size_t(chunk)];
}

std::int64_t FileTextProvider::getChunkEndPos(std::int64_t chunk) const
{
    if (chunk < 0 || chunk >= chunkCount())
        return -1;
    if (chunk == chunkCount() - 1)
        return m_bytesIndexed - 1;
    return m_chunkStarts[std::size_t(chunk + 1)] - 1;
}

TextProvider::Line FileTextProvider::getFirstLineForChunk(std::int64_t chunk) const
{
    if (chunk < 0 || chunk >= chunkCount())
        return -1;
    return chunk * m_linesPerChunk;
}

TextProvider::Line FileTextProvider::getLastLineForChunk(std::int64_t chunk) const
{
    if (chunk < 0 || chunk >= chunkCount())
        return -1;
    if (chunk == chunkCount() - 1)
        return m_lineCount - 1;
    return m_linesPerChunk * (chunk + 1) - 1;
}

// The file may have been rewritten since the last update: the text is then
// whatever bytes lie at the indexed positions, or empty, and nothing throws.
std::string FileTextProvider::getText(Line first, Line last) const
{
    return zel::orOnFailure(std::string(), [&] { return readText(first, last); });
}

std::string FileTextProvider::getTextBounded(Line first, Line last, std::int64_t maxLineBytes) const
{
    return zel::orOnFailure(std::string(), [&] { return readTextBounded(first, last, maxLineBytes); });
}

// The lines before the first asked in its block are only stepped over, and
// nothing after the newline of the last is read: a very long line beside the
// asked ones costs a scan, never memory.
std::string FileTextProvider::readText(Line first, Line last) const
{
    if (last == -1)
        last = m_lineCount - 1;
    if (first < 0 || first > m_lineCount - 1 || last > m_lineCount - 1 || last < first)
        return std::string();
    const std::int64_t end = getChunkEndPos(getChunkNumber(last)); // inclusive
    if (end < getChunkStartPos(getChunkNumber(first)))
        return std::string();
    errno = 0;
    zel::ZELStream stream(m_fileName, c_readMode);
    if (!stream.isOpen()) {
        readFailed(whyNotOpen());
        return std::string();
    }
    if (stream.size() <= end) {
        readFailed(c_shrank);
        return std::string();
    }
    // A rewritten file can put the first line's start past the window.
    const std::int64_t from = lineStart(stream, first);
    if (from < 0 || from > end) {
        readFailed(c_changed);
        return std::string();
    }
    // Up to and including the newline of the last line; an open last line has none.
    const std::int64_t after = skipLines(stream, from, last - first + 1);
    const std::int64_t to = after < 0 ? end + 1 : std::min(after, end + 1);
    std::string text(std::size_t(to - from), '\0');
    stream.seekg(from);
    if (stream.read(text.data(), std::int64_t(text.size())) != std::int64_t(text.size())) {
        readFailed(c_changed);
        return std::string();
    }
    return text;
}

// Line by line from the first line's start, each read bounded: the part of a
// long line past the bound is only scanned for its newline, and not at all
// for the last line asked for.
std::string FileTextProvider::readTextBounded(Line first, Line last, std::int64_t maxLineBytes) const
{
    if (last == -1)
        last = m_lineCount - 1;
    if (first < 0 || first > m_lineCount - 1 || last > m_lineCount - 1 || last < first)
        return std::string();
    maxLineBytes = std::max<std::int64_t>(maxLineBytes, 0);
    zel::ZELStream stream(m_fileName, c_readMode);
    std::int64_t start = stream.isOpen() ? lineStart(stream, first) : -1;
    std::string text;
    std::string piece;
    for (Line line = first; line <= last; ++line) {
        const std::int64_t size = std::min(maxLineBytes + 1, m_bytesIndexed - start);
        if (start < 0 || size <= 0)
            return std::string(); // the file shrank or vanished
        piece.resize(std::size_t(size));
        stream.seekg(start);
        if (stream.read(piece.data(), size) != size)
            return std::string();
        const std::size_t newline = piece.find('\n');
        if (newline != std::string::npos) {
            text.append(piece, 0, newline + 1);
            start += std::int64_t(newline) + 1;
            continue;
        }
        text.append(piece, 0, std::size_t(std::min(size, maxLineBytes)));
        if (line < last) {
            text += '\n';
            start = lineEnd(stream, start + maxLineBytes) + 1;
        }
    }
    return text;
}

std::int64_t FileTextProvider::skipLines(zel::ZELStream& stream, std::int64_t start, std::int64_t count) const
{
    // No larger than what is left to read: a short file's lines cost no 64 KiB buffer each.
    std::vector<char> piece(std::size_t(std::clamp<std::int64_t>(m_bytesIndexed - start, 1, c_scanBytes)));
    for (std::int64_t position = start; count > 0 && position < m_bytesIndexed;) {
        stream.seekg(position);
        const std::int64_t got =
            stream.read(piece.data(), std::min(std::int64_t(piece.size()), m_bytesIndexed - position));
        if (got <= 0)
            return -1;
        const char* next = piece.data();
        const char* const end = piece.data() + got;
        while (count > 0) {
            const auto* newline = static_cast<const char*>(std::memchr(next, '\n', std::size_t(end - next)));
            if (!newline)
                break;
            next = newline + 1;
            --count;
        }
        if (count == 0)
            return position + (next - piece.data());
        position += got;
    }
    return count == 0 ? start : -1;
}

std::int64_t FileTextProvider::lineStart(zel::ZELStream& stream, Line line) const
{
    const std::int64_t chunkStart = getChunkStartPos(getChunkNumber(line));
    if (chunkStart < 0)
        return -1;
    const Line skip = line % m_linesPerChunk;
    return skip == 0 ? chunkStart : skipLines(stream, chunkStart, skip);
}

std::int64_t FileTextProvider::lineEnd(zel::ZELStream& stream, std::int64_t start) const
{
    const std::int64_t after = skipLines(stream, start, 1);
    return after < 0 ? m_bytesIndexed : after - 1;
}

TextProvider::Position FileTextProvider::positionOf(zel::ZELStream& stream, std::int64_t offset) const
{
    const auto next = std::upper_bound(m_chunkStarts.begin(), m_chunkStarts.end(), offset);
    const std::int64_t chunk = std::int64_t(next - m_chunkStarts.begin()) - 1;
    Line line = chunk * m_linesPerChunk;
    std::int64_t start = m_chunkStarts[std::size_t(chunk)];
    for (;;) {
        const std::int64_t after = skipLines(stream, start, 1);
        if (after < 0 || after > offset)
            return {line, offset - start};
        start = after;
        ++line;
    }
}

std::int64_t FileTextProvider::findForward(zel::ZELStream& stream, const std::string& pattern, bool caseSensitive,
                                           std::int64_t from) const
{
    const std::int64_t overlap = std::int64_t(pattern.size()) - 1;
    // Pieces overlap by the pattern's length less one; a piece of what is left suffices.
    const std::int64_t pieceBytes = std::min(c_pieceBytes, m_bytesIndexed - from);
    std::vector<char> piece(std::size_t(std::max(pieceBytes, 2 * std::int64_t(pattern.size()))));
    for (std::int64_t position = from; position < m_bytesIndexed;) {
        const std::int64_t size = std::min<std::int64_t>(std::int64_t(piece.size()), m_bytesIndexed - position);
        stream.seekg(position);
        if (stream.read(piece.data(), size) != size)
            return -1;
        if (!caseSensitive)
            zel::textsearch::foldCase(piece.data(), std::size_t(size));
        const std::int64_t found = zel::textsearch::findFirst(piece.data(), std::size_t(size), pattern);
        if (found >= 0)
            return position + found;
        if (position + size >= m_bytesIndexed)
            break;
        position += size - overlap;
    }
    return -1;
}

std::int64_t FileTextProvider::findBackward(zel::ZELStream& stream, const std::string& pattern, bool caseSensitive,
                                            std::int64_t lastStart) const
{
    const std::int64_t length = std::int64_t(pattern.size());
    std::int64_t end = std::min(lastStart + length, m_bytesIndexed); // exclusive
    std::vector<char> piece(std::size_t(std::max(std::min(c_pieceBytes, end), 2 * length)));
    while (end >= length) {
        const std::int64_t begin = std::max<std::int64_t>(0, end - std::int64_t(piece.size()));
        const std::int64_t size = end - begin;
        stream.seekg(begin);
        if (stream.read(piece.data(), size) != size)
            return -1;
        if (!caseSensitive)
            zel::textsearch::foldCase(piece.data(), std::size_t(size));
        const std::int64_t found =
            zel::textsearch::findLast(piece.data(), std::size_t(size), pattern, lastStart - begin);
        if (found >= 0)
            return begin + found;
        if (begin == 0)
            break;
        end = begin + length - 1;
    }
    return -1;
}

// Whole reads through one open stream; a match never spans a newline, since
// the lines are searched one by one.
TextProvider::Position FileTextProvider::search(const std::string& text, bool caseSensitive, Line startLine,
                                                std::int64_t startColumn, bool forward)
{
    return zel::orOnFailure(noMatch(), [&] { return find(text, caseSensitive, startLine, startColumn, forward); });
}

TextProvider::Position FileTextProvider::find(const std::string& text, bool caseSensitive, Line startLine,
                                              std::int64_t startColumn, bool forward) const
{
    if (text.empty() || text.find('\n') != std::string::npos || startLine < 0 || startLine > m_lineCount - 1)
        return noMatch();
    zel::ZELStream stream(m_fileName, c_readMode);
    if (!stream.isOpen())
        return noMatch();
    const std::int64_t start = lineStart(stream, startLine);
    if (start < 0)
        return noMatch();
    const std::int64_t end = lineEnd(stream, start);
    const std::string pattern = caseSensitive ? text : zel::textsearch::foldedCopy(text);
    std::int64_t found = -1;
    if (forward) {
        found = findForward(stream, pattern, caseSensitive, std::min(start + std::max<std::int64_t>(startColumn, 0), end));
    } else {
        // The last position a match may begin at: before the column, anywhere
        // in the line for -1, only in earlier lines for 0.
        const std::int64_t lastStart = startColumn < 0 ? end : std::min(start + startColumn, end) - 1;
        found = lastStart < 0 ? -1 : findBackward(stream, pattern, caseSensitive, lastStart);
    }
    return found < 0 ? noMatch() : positionOf(stream, found);
}
