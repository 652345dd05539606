#pragma once

#include <zel/KSLQueryInterface.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QString>
#include <QStringView>

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Reads the engine's update text (the answer to a change request): an update
// id line, then sections "[STATE]", "[DEL OBJS]", "[DEL PARAMS]" and "[RESET]".
// The whole text is checked on construction, so that a caller can apply it all
// or nothing; the sections then point into the text, which must outlive this.
enum class KSLUpdateSectionKind { State, DelObjs, DelParams, Reset };

// The lines of one section body: [begin, end) of the text, lines separated by "\n".
struct KSLUpdateSection
{
    KSLUpdateSectionKind kind;
    int begin = 0;
    int end = 0;
    bool hasLines = false;
};

class ZELGUIAPPLICATION_TEST_EXPORT KSLUpdateText
{
public:
    using SectionKind = KSLUpdateSectionKind;
    using Section = KSLUpdateSection;

    // One decoded line of a STATE section.
    struct StateLine
    {
        enum class Kind { Object, Parameter, End };
        Kind kind = Kind::End;
        QStringView first;  // object type, or parameter name
        QStringView second; // object name (empty for a singleton), or parameter value
        KSLQueryInterface::ParamStatus status; // parameters only
    };

    // Where a line ends ("\n" or the limit), and where its first "=" and ":"
    // stand (-1 for none), found in one pass.
    struct LineMarks
    {
        int end;
        int equals;
        int colon;
        bool nul;
    };

    // Told of each section and each line as soon as they are checked, for
    // applying a text in the same pass: it may still turn out malformed.
    class Reader
    {
    public:
        virtual void section(SectionKind kind) = 0;
        virtual void stateLine(const StateLine& line) = 0;
        virtual void line(QStringView line) = 0; // of a DEL OBJS or DEL PARAMS section
        virtual void end() = 0; // of the text

    protected:
        ~Reader() = default;
    };

    explicit KSLUpdateText(const QString& text, Reader* reader = nullptr);
    explicit KSLUpdateText(QString&&, Reader* = nullptr) = delete; // the sections would point into a destroyed text

    // The text as the engine sends it, in UTF-8, decoded whole (a NUL inside
    // stays, and makes the text malformed).
    static QString fromUtf8(const char* utf8, int size);

    bool isValid() const { return m_error.isEmpty(); }
    const QString& errorText() const { return m_error; } // names the line and what is wrong with it
    int updateId() const { return m_updateId; }
    int objectLines() const { return m_objectLines; } // of the STATE sections
    const std::vector<Section>& sections() const { return m_sections; }

    // Calls function(QStringView line) for each line of the section, in order.
    template<typename Function>
    void forEachLine(const Section& section, Function function) const;
    // Calls function(const StateLine&) for each line of a STATE section, in order.
    template<typename Function>
    void forEachStateLine(const Section& section, Function function) const;

    // Decodes a STATE line; on failure returns false and sets reason.
    static bool decodeStateLine(QStringView line, StateLine& out, const char** reason = nullptr);
    static LineMarks scanLine(const QChar* text, int begin, int limit);

private:
    bool parse(Reader* reader);
    static bool decodeStateLine(QStringView line, int equals, int colon, StateLine& out, const char** reason);
    bool checkSectionLine(QStringView line, const LineMarks& marks, int& depth, const char*& reason);
    static bool isPlainStateLine(QStringView line, const LineMarks& marks, StateLine& decoded, int& depthChange);
    void fail(int lineNumber, QStringView line, const char* reason);

    const QString& m_text;
    int m_length = 0; // without a trailing line end
    int m_updateId = 0;
    int m_objectLines = 0;
    std::vector<Section> m_sections;
    QString m_error;
};

template<typename Function>
void KSLUpdateText::forEachLine(const Section& section, Function function) const
{
    if (!section.hasLines)
        return;
    const QStringView text(m_text);
    int begin = section.begin;
    for (;;) {
        int end = text.indexOf(QLatin1Char('\n'), begin);
        if (end < 0 || end > section.end)
            end = section.end;
        function(text.mid(begin, end - begin));
        if (end >= section.end)
            return;
        begin = end + 1;
    }
}

// Most characters of a line are none of the few that matter: they are passed
// over eight at a time where the processor allows.
inline KSLUpdateText::LineMarks KSLUpdateText::scanLine(const QChar* text, int begin, int limit)
{
    LineMarks marks{limit, -1, -1, false};
    const auto* chars = reinterpret_cast<const char16_t*>(text);
    // Returns true at the line's end.
    const auto mark = [&](int i) {
        switch (chars[i]) {
        case u'\n':
            marks.end = i;
            return true;
        case u'=':
            if (marks.equals < 0)
                marks.equals = i - begin;
            break;
        case u':':
            if (marks.colon < 0)
                marks.colon = i - begin;
            break;
        case 0:
            marks.nul = true;
            break;
        default:
            break;
        }
        return false;
    };
    int i = begin;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi16(u'\n');
    const __m128i equals = _mm_set1_epi16(u'=');
    const __m128i colon = _mm_set1_epi16(u':');
    const __m128i nul = _mm_setzero_si128();
    for (; i + 8 <= limit; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, lineFeed), _mm_cmpeq_epi16(block, equals)),
                                           _mm_or_si128(_mm_cmpeq_epi16(block, colon), _mm_cmpeq_epi16(block, nul)));
        for (unsigned bits = unsigned(_mm_movemask_epi8(found)); bits != 0; bits &= bits - 1) {
            const int at = i + __builtin_ctz(bits) / 2;
            bits &= bits - 1; // each character sets two bits
            if (mark(at))
                return marks;
        }
    }
#endif
    for (; i < limit; ++i) {
        if (chars[i] <= u'=' && mark(i))
            return marks;
    }
    return marks;
}

// The usual STATE line, checked and decoded at once; for any other line the
// full check says what is wrong with it.
inline bool KSLUpdateText::isPlainStateLine(QStringView line, const LineMarks& marks, StateLine& decoded, int& depthChange)
{
    const auto* chars = reinterpret_cast<const char16_t*>(line.data());
    const int eq = marks.equals;
    if (eq >= 0) {
        if ((marks.colon >= 0 && marks.colon < eq) || line.size() <= eq + 3 || chars[eq + 3] != u';')
            return false;
        const char16_t set = chars[eq + 1];
        const char16_t kind = chars[eq + 2];
        depthChange = 0;
        decoded.kind = StateLine::Kind::Parameter;
        decoded.first = QStringView(line.data(), eq);
        decoded.second = QStringView(line.data() + eq + 4, line.size() - eq - 4);
        decoded.status.setState = set == u'S' ? 1 : 2;
        decoded.status.kind = kind == u'I' ? 1 : 2;
        return (set == u'S' || set == u'N') && (kind == u'X' || kind == u'I');
    }
    if (marks.colon >= 0) {
        depthChange = 1;
        decoded.kind = StateLine::Kind::Object;
        decoded.first = QStringView(line.data(), marks.colon);
        decoded.second = QStringView(line.data() + marks.colon + 1, line.size() - marks.colon - 1);
        return true;
    }
    depthChange = -1;
    decoded.kind = StateLine::Kind::End;
    return line.size() == 3 && chars[0] == u'E' && chars[1] == u'N' && chars[2] == u'D';
}

template<typename Function>
void KSLUpdateText::forEachStateLine(const Section& section, Function function) const
{
    if (!section.hasLines)
        return;
    const QChar* text = m_text.constData();
    StateLine decoded;
    for (int begin = section.begin;;) {
        const LineMarks marks = scanLine(text, begin, section.end);
        int depthChange = 0;
        isPlainStateLine(QStringView(text + begin, marks.end - begin), marks, decoded, depthChange); // checked before
        function(decoded);
        if (marks.end >= section.end)
            return;
        begin = marks.end + 1;
    }
}
