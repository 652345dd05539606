/*
 * Takes a command line apart in one pass over its characters and puts words together so that the
 * same pass gives them back. The state of split is the open quote and whether a word has begun; it
 * collects into a local list and hands that over only on success, so a failure leaves the caller's
 * list as it was. What join leaves unquoted must hold nothing that split treats specially, which
 * needsQuotes decides.
 */
#include "ShellWords.h"

namespace ShellWords {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// The characters a backslash escapes inside double quotes.
bool escapesInDoubleQuotes(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('`');
}

bool needsQuotes(const QString& word)
{
    static const QString c_special = QStringLiteral("'\"\\$`;&|<>()*?[]{}#~!");
    if (word.isEmpty())
        return true;
    // isSpace knows more blanks than isSeparator does; the surplus only causes quotes that split
    // takes off again.
    for (const QChar c : word) {
        if (c.isSpace() || c_special.contains(c))
            return true;
    }
    return false;
}

} // namespace

bool split(const QString& text, QStringList* words, QString* error)
{
    enum class Quote { None, Single, Double };
    QStringList result;
    QString word;
    // Without this flag, '' could not be told from no word at all, since both leave word empty.
    bool inWord = false; // also for a word that stays empty, as ''
    Quote quote = Quote::None;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quote == Quote::Single) {
            if (c == QLatin1Char('\''))
                quote = Quote::None;
            else
                word += c;
        } else if (quote == Quote::Double) {
            // A backslash before another character falls to the last branch and is kept: "a\b"
            // gives a\b, while "a\\b" gives a\b too.
            if (c == QLatin1Char('"'))
                quote = Quote::None;
            else if (c == QLatin1Char('\\') && i + 1 < text.size() && escapesInDoubleQuotes(text.at(i + 1)))
                word += text.at(++i);
            else
                word += c;
        } else if (isSeparator(c)) {
            // A run of separators adds no empty words, because inWord is already false after the
            // first.
            if (inWord)
                result << word;
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == QLatin1Char('\''))
                quote = Quote::Single;
            else if (c == QLatin1Char('"'))
                quote = Quote::Double;
            else if (c != QLatin1Char('\\'))
                word += c;
            else if (i + 1 < text.size())
                word += text.at(++i);
            else {
                *error = QStringLiteral("ends with a lone backslash");
                return false;
            }
        }
    }
    if (quote != Quote::None) {
        *error = quote == Quote::Single ? QStringLiteral("has an unclosed single quote")
                                        : QStringLiteral("has an unclosed double quote");
        return false;
    }
    if (inWord)
        result << word;
    *words = result;
    return true;
}

QString join(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words) {
        // A single quote cannot be escaped inside single quotes, so the quotes are closed, \' is
        // added and they are opened again: it's becomes 'it'\''s', which split reads as one word
        // since no separator lies between the parts.
        if (needsQuotes(word))
            quoted << QLatin1Char('\'') + QString(word).replace(QLatin1Char('\''), QStringLiteral("'\\''"))
                          + QLatin1Char('\'');
        else
            quoted << word;
    }
    return quoted.join(QLatin1Char(' '));
}

} // namespace ShellWords
