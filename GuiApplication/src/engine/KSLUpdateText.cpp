/*
 * Checks an update text in one pass and records where the lines of each section lie, so they can
 * be walked again without copying. The constructor runs parse(), which measures each line with
 * scanLine(), takes the first as the id and then handles headers and section bodies. A STATE line
 * is tried with isPlainStateLine() first; checkSectionLine() gets the ones refused there and finds
 * the reason. parse() also tracks how many objects are open, which must be zero at each header and
 * at the end. The first error stops it through fail(), by which time a Reader may already have
 * received earlier lines.
 */
#include "engine/KSLUpdateText.h"

#include <zel/MemoryPages.h>

namespace {

bool sectionKindFromName(QStringView name, KSLUpdateText::SectionKind& kind)
{
    using Kind = KSLUpdateText::SectionKind;
    if (name == QLatin1String("STATE"))
        kind = Kind::State;
    else if (name == QLatin1String("DEL OBJS"))
        kind = Kind::DelObjs;
    else if (name == QLatin1String("DEL PARAMS"))
        kind = Kind::DelParams;
    else if (name == QLatin1String("RESET"))
        kind = Kind::Reset;
    else
        return false;
    return true;
}

// eq is the index of the first "=" in the line. In "a=SX;5" it is 1: the flags stand at 2 and 3,
// the ";" at 4, and the value starts at 5 and may be empty. out is written only after the checks
// have passed, so a refused line leaves it untouched.
bool decodeParameter(QStringView line, int eq, KSLUpdateText::StateLine& out, const char** reason)
{
    if (line.size() <= eq + 3) {
        *reason = "a parameter line must have two flags and \";\" after its \"=\"";
        return false;
    }
    if (line[eq + 3] != QLatin1Char(';')) {
        *reason = "the two flags of a parameter line must be followed by \";\"";
        return false;
    }
    const QChar set = line[eq + 1];
    const QChar kind = line[eq + 2];
    if (set != QLatin1Char('S') && set != QLatin1Char('N')) {
        *reason = "the first flag of a parameter line must be S or N";
        return false;
    }
    if (kind != QLatin1Char('X') && kind != QLatin1Char('I')) {
        *reason = "the second flag of a parameter line must be X or I";
        return false;
    }
    out.kind = KSLUpdateText::StateLine::Kind::Parameter;
    out.first = line.left(eq);
    out.second = line.mid(eq + 4);
    out.status.setState = set == QLatin1Char('S') ? 1 : 2;
    out.status.kind = kind == QLatin1Char('I') ? 1 : 2;
    return true;
}

} // namespace

// A large model's text is mostly ASCII: it is widened into pages filled in at
// once, instead of decoded into memory faulted in page by page.
QString KSLUpdateText::fromUtf8(const char* utf8, int size)
{
    constexpr int largeText = 1 << 20;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    // The bytes are or-ed together, so one byte of 0x80 or more anywhere shows in the result. A
    // text below the limit skips the loop and is decoded normally.
    unsigned char any = 0;
    for (int i = 0; size >= largeText && i < size; ++i)
        any |= bytes[i];
    if (size < largeText || any >= 0x80)
        return QString::fromUtf8(utf8, size);
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    zel::fillInPages(out, std::size_t(size) * sizeof(QChar));
    // An ASCII byte has the same value as its UTF-16 unit, so widening gives what decoding would,
    // one character per byte.
    for (int i = 0; i < size; ++i)
        out[i] = QChar(ushort(bytes[i]));
    return text;
}

KSLUpdateText::KSLUpdateText(const QString& text, Reader* reader)
    : m_text(text)
{
    parse(reader);
}

bool KSLUpdateText::decodeStateLine(QStringView line, StateLine& out, const char** reason)
{
    const LineMarks marks = scanLine(line.data(), 0, int(line.size()));
    return decodeStateLine(line, marks.equals, marks.colon, out, reason);
}

bool KSLUpdateText::decodeStateLine(QStringView line, int eq, int colon, StateLine& out, const char** reason)
{
    // Gives the code below somewhere to write when the caller wants no reason.
    const char* ignored = nullptr;
    if (!reason)
        reason = &ignored;
    // The "=" is tested before the ":" so that a value may hold a colon: "a=SX;b:c" is a
    // parameter. "x:y=SX;1" is refused, its colon at 1 standing before the "=" at 3.
    if (eq >= 0) {
        if (colon >= 0 && colon < eq) {
            *reason = "a \":\" stands before the \"=\" of a parameter line";
            return false;
        }
        return decodeParameter(line, eq, out, reason);
    }
    if (colon >= 0) {
        // Only the first ":" separates: "T:a:b" gives "T" and "a:b".
        out.kind = StateLine::Kind::Object;
        out.first = line.left(colon);
        out.second = line.mid(colon + 1);
        return true;
    }
    if (line == QLatin1String("END")) {
        // Only kind is set here; the other fields keep whatever out held before.
        out.kind = StateLine::Kind::End;
        return true;
    }
    *reason = line.isEmpty() ? "empty line in a section"
                             : "a STATE line must be an object, a parameter or END";
    return false;
}

bool KSLUpdateText::checkSectionLine(QStringView line, const LineMarks& marks, int& depth, const char*& reason)
{
    switch (m_sections.back().kind) {
    case SectionKind::State: {
        StateLine decoded;
        if (!decodeStateLine(line, marks.equals, marks.colon, decoded, &reason))
            return false;
        if (decoded.kind == StateLine::Kind::Object) {
            ++depth;
            ++m_objectLines;
        } else if (decoded.kind == StateLine::Kind::End) {
            // An END at depth 0 looks well formed to isPlainStateLine(), but parse() sends it here
            // because the depth would become -1.
            if (depth == 0) {
                reason = "END without an open object";
                return false;
            }
            --depth;
        }
        return true;
    }
    case SectionKind::DelObjs:
        return true; // an empty line would name the root: it is skipped when applied
    case SectionKind::DelParams:
        if (line.indexOf(QLatin1Char('/')) < 0) {
            reason = "a DEL PARAMS line must be an object path, \"/\" and a parameter name";
            return false;
        }
        return true;
    case SectionKind::Reset:
        // Even an empty line is refused here. The line end that closes the header is no such line,
        // as parse() has already stepped over it.
        reason = "a RESET section has no lines";
        return false;
    }
    return true;
}

bool KSLUpdateText::parse(Reader* reader)
{
    const QStringView text(m_text);
    m_length = int(text.size());
    if (m_length > 0 && text[m_length - 1] == QLatin1Char('\n'))
        --m_length; // a trailing line end closes the last line, it opens no new one

    int depth = 0; // objects open in the current STATE section
    int lineNumber = 0;
    StateLine decoded;
    QStringView previousLine;
    // "<=" lets an empty text still yield one empty line, which then fails as an update id. The
    // last line ends at m_length, so the next begin is m_length + 1 and the loop stops.
    for (int begin = 0; begin <= m_length; ++lineNumber) {
        const LineMarks marks = scanLine(text.data(), begin, m_length);
        const int end = marks.end;
        const QStringView line(text.data() + begin, end - begin);
        const char* reason = nullptr;

        if (marks.nul) {
            fail(lineNumber + 1, line, "the line holds a NUL character");
            return false;
        }
        if (lineNumber == 0) {
            bool ok = false;
            m_updateId = line.toInt(&ok);
            if (!ok) {
                fail(1, line, "the first line must be the update id, a decimal integer");
                return false;
            }
        } else if (line.startsWith(QLatin1Char('['))) {
            if (depth != 0) {
                fail(lineNumber, previousLine, "objects are left open at the end of a STATE section");
                return false;
            }
            const int close = int(line.indexOf(QLatin1Char(']')));
            SectionKind kind = SectionKind::State;
            if (close < 0) {
                fail(lineNumber + 1, line, "a section header must end its name with \"]\"");
                return false;
            }
            if (!sectionKindFromName(line.mid(1, close - 1), kind)) {
                fail(lineNumber + 1, line, "unknown section");
                return false;
            }
            // The range is provisional until a line follows, and after a header that ends the text
            // it lies past the last character. hasLines must be tested before using it; it also
            // tells no lines from a single empty line, where begin equals end as well.
            m_sections.push_back(Section{kind, end + 1, end + 1, false});
            if (reader)
                reader->section(kind);
        } else if (!m_sections.empty()) {
            Section& section = m_sections.back();
            if (!section.hasLines) {
                section.hasLines = true;
                section.begin = begin;
            }
            section.end = end;
            int depthChange = 0;
            // decoded and depthChange may be written even when the line is refused, so they are
            // used only inside this branch.
            if (section.kind == SectionKind::State && isPlainStateLine(line, marks, decoded, depthChange)
                && depth + depthChange >= 0) {
                depth += depthChange;
                m_objectLines += depthChange > 0 ? 1 : 0;
                if (reader)
                    reader->stateLine(decoded);
            } else if (!checkSectionLine(line, marks, depth, reason)) {
                fail(lineNumber + 1, line, reason);
                return false;
            } else if (reader && section.kind == SectionKind::State) {
                decodeStateLine(line, decoded);
                reader->stateLine(decoded);
            } else if (reader) {
                reader->line(line);
            }
        }
        previousLine = line;
        begin = end + 1;
    }
    // After the loop lineNumber is the number of lines read, which is the 1-based number of the
    // last one.
    if (depth != 0) {
        fail(lineNumber, previousLine, "objects are left open at the end of a STATE section");
        return false;
    }
    if (reader)
        reader->end();
    return true;
}

void KSLUpdateText::fail(int lineNumber, QStringView line, const char* reason)
{
    // Without sections, a caller that walks them finds nothing of a malformed text. This destroys
    // the Section that parse() refers to, so parse() must return right after calling fail().
    m_sections.clear();
    QString shown = line.toString();
    shown.replace(QChar(0), QLatin1String("\\0")); // the message may pass through C strings
    // The line is inserted last, together with the reason in a single call, so a "%1" inside it is
    // shown as it stands and not taken for a placeholder.
    m_error = QStringLiteral("Malformed update text, line %1: %2: \"%3\"")
                  .arg(lineNumber)
                  .arg(QLatin1String(reason), shown);
}
