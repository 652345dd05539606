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

// A literal after a star binds to its first occurrence, which never loses a
// match the later pieces could make; the last literal, with no star after
// it, must end the candidate.
bool Pattern::match(const QString& candidate) const
{
    const QString text = m_caseSensitive ? candidate : candidate.toLower();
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
        const QStringView rest = QStringView(text).mid(position);
        if (i + 1 == m_pieces.size())
            return afterStar ? rest.endsWith(piece) : rest.size() == piece.size() && rest.startsWith(piece);
        if (afterStar) {
            const int found = rest.indexOf(piece);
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
