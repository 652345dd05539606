#include <zel/Pattern.h>

#include <QStringView>

namespace zel {

namespace {
const QChar c_star = QLatin1Char('*');
} // namespace

Pattern::Pattern(const QString& text, bool caseSensitive)
    : m_text(caseSensitive ? text : text.toLower())
    , m_caseSensitive(caseSensitive)
{
    for (int start = 0; start < m_text.size();) {
        if (m_text.at(start) == c_star) {
            m_pieces << QString(c_star);
            ++start;
            continue;
        }
        int end = m_text.indexOf(c_star, start);
        if (end < 0)
            end = m_text.size();
        m_pieces << m_text.mid(start, end - start);
        start = end;
    }
}

// Lower case of ASCII text is the same character by character: written into
// a buffer on the stack, it costs no allocation per candidate, which matters
// when a find walks every item of a large tree. Other text is lowered whole,
// as QString does it (a character may become two).
bool Pattern::match(const QString& candidate) const
{
    return match(QStringView(candidate));
}

bool Pattern::match(QStringView candidate) const
{
    if (m_caseSensitive)
        return matchLowered(candidate);
    constexpr int c_onStack = 256;
    if (candidate.size() <= c_onStack) {
        QChar lowered[c_onStack];
        bool ascii = true;
        for (int i = 0; i < candidate.size() && ascii; ++i) {
            const ushort code = candidate[i].unicode();
            ascii = code < 0x80;
            lowered[i] = QChar(code >= 'A' && code <= 'Z' ? ushort(code + ('a' - 'A')) : code);
        }
        if (ascii)
            return matchLowered(QStringView(lowered, candidate.size()));
    }
    return matchLowered(candidate.toString().toLower());
}

// A literal after a star binds to its first occurrence, which never loses a
// match the later pieces could make; the last literal, with no star after
// it, must end the candidate.
bool Pattern::matchLowered(QStringView text) const
{
    if (m_text.isEmpty())
        return text.isEmpty();

    int position = 0; // start of the text not matched yet
    bool afterStar = false;
    for (int i = 0; i < m_pieces.size(); ++i) {
        const QString& piece = m_pieces.at(i);
        if (piece.at(0) == c_star) {
            afterStar = true;
            continue;
        }
        const QStringView rest = text.mid(position);
        if (i + 1 == m_pieces.size())
            return afterStar ? rest.endsWith(piece) : rest.size() == piece.size() && rest.startsWith(piece);
        if (afterStar) {
            const int found = int(rest.indexOf(piece));
            if (found < 0)
                return false;
            position += found + piece.size();
        } else {
            if (!rest.startsWith(piece))
                return false;
            position += piece.size();
        }
        afterStar = false;
    }
    return true; // the last piece is a star: it takes whatever remains
}

} // namespace zel
