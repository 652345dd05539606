#include <zel/KSLSyntaxHighlighter.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QTextEdit>

#include <utility>
#include <vector>

namespace {

using Range = std::pair<int, int>; // start, length

int firstNonSpace(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// Every run from a "$" up to the next blank after it, or to the line's end.
// One pass from the right keeps it linear however many "$" a line holds.
std::vector<Range> dollarWords(const QString& text)
{
    std::vector<Range> words;
    int nextBlank = text.size();
    for (int i = text.size() - 1; i >= 0; --i) {
        if (text.at(i) == QLatin1Char(' '))
            nextBlank = i;
        else if (text.at(i) == QLatin1Char('$'))
            words.emplace_back(i, nextBlank - i);
    }
    return words;
}

} // namespace

KSLSyntaxHighlighter::KSLSyntaxHighlighter(QTextEdit* edit)
    : QSyntaxHighlighter(edit)
{
    m_cyan.setForeground(QColor(Qt::darkCyan));
    m_red.setForeground(QColor(Qt::darkRed));
    updateFormats();
    setDocument(edit->document());
}

void KSLSyntaxHighlighter::updateFormats()
{
    m_appFont = QApplication::font();
    QFont base = m_appFont;
    base.setItalic(false);
    base.setWeight(QFont::Normal);
    m_base = QTextCharFormat();
    m_base.setFont(base);
    QFont bold = base;
    bold.setWeight(QFont::Bold);
    m_bold = QTextCharFormat();
    m_bold.setFont(bold);
    QFont italic = base;
    italic.setItalic(true);
    m_italic = QTextCharFormat();
    m_italic.setFont(italic);
}

// Every setFormat replaces what the range had.
void KSLSyntaxHighlighter::highlightBlock(const QString& text)
{
    const int start = firstNonSpace(text);
    if (start == text.size())
        return;

    if (QApplication::font() != m_appFont)
        updateFormats();

    if (text.at(start) == QLatin1Char('!'))
        setFormat(0, text.size(), m_bold);
    else
        scanLine(text, start);

    const int comment = text.indexOf(QLatin1Char('#'));
    if (comment >= 0)
        setFormat(comment, text.size() - comment, m_italic);
}

void KSLSyntaxHighlighter::scanLine(const QString& text, int start)
{
    const int length = text.size();
    setFormat(0, length, m_base);
    const std::vector<Range> dollars = dollarWords(text);
    for (const Range& word : dollars)
        setFormat(word.first, word.second, m_bold);
    // A line that ends in a "$" word ends there: no header or END colours.
    if (text.endsWith(QLatin1Char('$')))
        return;
    if (text.contains(QLatin1Char('=')))
        return;

    // Each ":" in turn recolours the whole header, so only the last one shows.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        setFormat(start, colon - start + 1, m_cyan);
        setFormat(colon + 1, length - colon - 1, m_red);
        if (colon != length - 1) {
            for (const Range& word : dollars)
                setFormat(word.first, word.second, m_bold);
        }
        return;
    }
    if (text.midRef(start).startsWith(QLatin1String("END")))
        setFormat(start, 3, m_cyan);
}
