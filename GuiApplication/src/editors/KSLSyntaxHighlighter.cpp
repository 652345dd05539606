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
    setDocument(edit->document());
}

// Every setFormat replaces what the range had: a font format carries no
// colour, and a colour format no font.
void KSLSyntaxHighlighter::highlightBlock(const QString& text)
{
    const int start = firstNonSpace(text);
    if (start == text.size())
        return;

    QFont base = QApplication::font();
    base.setItalic(false);
    base.setWeight(QFont::Normal);
    QFont bold = base;
    bold.setWeight(QFont::Bold);

    if (text.at(start) == QLatin1Char('!'))
        setFormat(0, text.size(), bold);
    else
        scanLine(text, start, base, bold);

    const int comment = text.indexOf(QLatin1Char('#'));
    if (comment >= 0) {
        QFont italic = base;
        italic.setItalic(true);
        setFormat(comment, text.size() - comment, italic);
    }
}

void KSLSyntaxHighlighter::scanLine(const QString& text, int start, const QFont& base, const QFont& bold)
{
    const int length = text.size();
    setFormat(0, length, base);
    const std::vector<Range> dollars = dollarWords(text);
    for (const Range& word : dollars)
        setFormat(word.first, word.second, bold);
    // A line that ends in a "$" word ends there: no header or END colours.
    if (text.endsWith(QLatin1Char('$')))
        return;
    if (text.contains(QLatin1Char('=')))
        return;

    // Each ":" in turn recolours the whole header, so only the last one shows.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        setFormat(start, colon - start + 1, QColor(Qt::darkCyan));
        setFormat(colon + 1, length - colon - 1, QColor(Qt::darkRed));
        if (colon != length - 1) {
            for (const Range& word : dollars)
                setFormat(word.first, word.second, bold);
        }
        return;
    }
    if (text.midRef(start).startsWith(QLatin1String("END")))
        setFormat(start, 3, QColor(Qt::darkCyan));
}
