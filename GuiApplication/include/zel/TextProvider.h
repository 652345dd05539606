#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <cstdint>
#include <string>
#include <utility>

// A source of lines for the text viewer, which never holds the whole text:
// it asks for the line count, the text of a few lines, and search matches.
// Text is bytes; lines are numbered from 0 and end at newline bytes, which
// are not part of a line; a column is a byte offset in its line. Counts and
// positions are 64-bit, so texts past 2 GiB work like any other. The text
// may change under the viewer between two updates (a file rewritten by
// another process): getText, getTextBounded and search then answer with what
// is there, or empty, and never throw.
class ZELGUIAPPLICATION_EXPORT TextProvider
{
public:
    using Line = std::int64_t;
    using Position = std::pair<Line, std::int64_t>; // (line, column); (-1, -1) for none

    virtual ~TextProvider();

    // Lines first to last inclusive, last -1 meaning the last line; empty for a
    // range outside the text.
    virtual std::string getText(Line first, Line last) const = 0;
    virtual Line getLineCount() const = 0;
    // The byte length of what getText gives for the one line; 0 outside the text.
    virtual std::int64_t getLineLength(Line line) const;
    // Like getText, with each line cut after its first maxLineBytes bytes; a
    // cut line keeps its newline unless it is the last one asked for. A viewer
    // that shows only the start of very long lines reads no more than that.
    virtual std::string getTextBounded(Line first, Line last, std::int64_t maxLineBytes) const;
    // Takes in new text; true when the text changed since the last call.
    virtual bool update() = 0;
    // Whether the last update() found the text replaced (rewritten, cut or
    // emptied) rather than only grown: the lines it gave before may now read
    // otherwise. An update that finds new lines only after them answers false.
    virtual bool wasReplaced() const;
    virtual void reset() = 0;
    // The first match from (line, column) on, or before it when backward; a
    // column of -1 stands for the whole start line. No wrap-around.
    virtual Position search(const std::string& text, bool caseSensitive, Line startLine, std::int64_t startColumn,
                            bool forward) = 0;
    // Whether the viewer may offer to clear the text.
    virtual bool isClearable() const = 0;
    // Whether text is known that update() has not taken in yet: a large text is
    // taken in over several calls, each of them short.
    virtual bool hasPendingText() const;
    // Why text that the last update() counted could not all be read since (the
    // file became unreadable, went away or shrank under the reader), for the
    // user; empty while every read gave what was asked. update() starts anew.
    virtual std::string readFailure() const;

    static Position noMatch() { return {-1, -1}; }
};
