#pragma once

#include <zel/TextProvider.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace zel {
class ZELStream;
} // namespace zel

// The lines of a text file that may keep growing while it is shown. Only a
// sparse index is held, the file offset of every 8th line; lines are read from
// the file when asked for. New bytes are indexed incrementally, in bounded
// slices per update(); a file that shrinks, vanishes or no longer holds the
// indexed bytes at their start and end (rewritten in place) is indexed anew.
// NUL bytes are ordinary bytes.
class ZELGUIAPPLICATION_EXPORT FileTextProvider : public TextProvider
{
public:
    explicit FileTextProvider(const std::string& fileName = std::string());

    std::string getText(Line first, Line last) const override;
    std::string getTextBounded(Line first, Line last, std::int64_t maxLineBytes) const override;
    Line getLineCount() const override { return m_lineCount; }
    bool update() override;
    void reset() override;
    Position search(const std::string& text, bool caseSensitive, Line startLine, std::int64_t startColumn,
                    bool forward) override;
    bool isClearable() const override { return false; }
    bool hasPendingText() const override { return m_knownSize > m_bytesIndexed; }
    bool wasReplaced() const override { return m_replaced; }
    std::string readFailure() const override { return m_readFailure; }

    // Chunks of 8 lines; each query answers -1 for an argument out of range.
    std::int64_t getChunkNumber(Line line) const;
    std::int64_t getChunkStartPos(std::int64_t chunk) const;
    std::int64_t getChunkEndPos(std::int64_t chunk) const;
    Line getFirstLineForChunk(std::int64_t chunk) const;
    Line getLastLineForChunk(std::int64_t chunk) const;

    const std::string& fileName() const { return m_fileName; }
    std::int64_t bytesIndexed() const { return m_bytesIndexed; }
    std::int64_t chunkCount() const { return std::int64_t(m_chunkStarts.size()); }

private:
    std::string readText(Line first, Line last) const;
    std::string readTextBounded(Line first, Line last, std::int64_t maxLineBytes) const;
    Position find(const std::string& text, bool caseSensitive, Line startLine, std::int64_t startColumn,
                  bool forward) const;
    void indexPiece(const char* data, std::int64_t size, std::int64_t offset);
    void keepSamples(const char* data, std::int64_t size, std::int64_t offset);
    // Notes the first read since the last update that could not give what was asked.
    void readFailed(const std::string& why) const;
    // Whether the file still holds the first and last indexed bytes where they were.
    bool indexStillHolds(zel::ZELStream& stream) const;
    // The file offset where the line begins; -1 when it cannot be read.
    std::int64_t lineStart(zel::ZELStream& stream, Line line) const;
    // The offset of the newline that ends the line begun at start, or the end
    // of the indexed bytes.
    std::int64_t lineEnd(zel::ZELStream& stream, std::int64_t start) const;
    // The (line, column) of a byte offset inside the indexed bytes.
    Position positionOf(zel::ZELStream& stream, std::int64_t offset) const;
    // The offset after the count-th newline from start on, or -1 when there are fewer.
    std::int64_t skipLines(zel::ZELStream& stream, std::int64_t start, std::int64_t count) const;
    std::int64_t findForward(zel::ZELStream& stream, const std::string& pattern, bool caseSensitive,
                             std::int64_t from) const;
    std::int64_t findBackward(zel::ZELStream& stream, const std::string& pattern, bool caseSensitive,
                              std::int64_t lastStart) const;

    // Entry k: the offset of line 8k. Grown in small blocks, never by doubling,
    // so the index stays at one byte per line.
    std::deque<std::int64_t> m_chunkStarts;
    int m_linesPerChunk = 8;
    std::string m_fileName;
    std::int64_t m_bytesIndexed = 0;
    Line m_lineCount = 0;
    bool m_lastLineOpen = false; // the file ends inside the last counted line
    std::int64_t m_knownSize = 0; // the file's size at the last update
    bool m_replaced = false;       // the last update indexed the file anew
    std::string m_firstBytes;      // the first indexed bytes, a few thousand at most
    std::string m_lastBytes;       // the last indexed bytes, as many
    // What update() reads into, kept while the indexing catches up with the
    // file: a large file is read through one buffer, not a new one per update.
    std::vector<char> m_readBuffer;
    mutable std::string m_readFailure;
};
