/*
 * Colours an expression editor's text by comparing its words with the vocabulary of the registered
 * data source. Each block is split at operators and the parts are matched as locations, units,
 * expression names, constants, functions or variables; then the bracket before the cursor is
 * marked with its partner. recolour reads the vocabulary once for a whole pass, while a block
 * highlighted outside such a pass reads it for itself.
 */
#include "expression/ExpressionSyntaxHighlighter.h"

#include "core/StoreExpressionPopups.h"

#include <zel/ExpressionPopupsDataBaseHelper.h>
#include <zel/ExpressionPopupsDataIF.h>
#include <zel/ExpressionTokens.h>
#include <zel/MultiLineExpressionEditor.h>

#include <QTextBlock>
#include <QTextCursor>

#include <vector>

using ExpressionTokens::holdsOperator;
using ExpressionTokens::splitAtOperators;

namespace {

void addBareWords(QSet<QString>& words, const ExpressionPopupsDataIF::EntrySet& entries)
{
    // Takes the insert string, not the label, since a label may hold " = " and a value.
    for (const auto& entry : entries)
        words.insert(ExpressionVocabularyWords::bareWord(entry.second));
}

// The components of a name that may hold dots, last component first.
std::vector<QString> componentsLastFirst(QString name)
{
    std::vector<QString> components;
    for (int dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0; dot = name.lastIndexOf(QLatin1Char('.'))) {
        components.push_back(name.mid(dot + 1).trimmed());
        name.truncate(dot);
    }
    components.push_back(name);
    return components;
}

QTextCharFormat makeFormat(const QFont& font, bool italic, int weight, const QFont& sizeFrom, const QColor& colour)
{
    QTextCharFormat format;
    // setFont comes first because it would overwrite the italic, weight and size set after it.
    format.setFont(font);
    format.setFontItalic(italic);
    format.setFontWeight(weight);
    // pointSizeF() is -1 for a font sized in pixels. The size is copied in whichever unit sizeFrom
    // uses and the other property removed, so that the format holds just one size.
    if (sizeFrom.pointSizeF() > 0) {
        format.clearProperty(QTextFormat::FontPixelSize);
        format.setFontPointSize(sizeFrom.pointSizeF());
    } else {
        format.clearProperty(QTextFormat::FontPointSize);
        format.setProperty(QTextFormat::FontPixelSize, sizeFrom.pixelSize());
    }
    format.setForeground(QBrush(colour));
    return format;
}

} // namespace

ExpressionVocabularyWords ExpressionVocabularyWords::from(const ExpressionPopupsDataIF* source)
{
    ExpressionVocabularyWords words;
    if (!source)
        return words;
    addBareWords(words.constants, source->getConstants());
    addBareWords(words.expressionNames, source->getExpressionNames(0));
    addBareWords(words.functions, source->getLocatorFuncNames());
    addBareWords(words.functions, source->getHxlFuncNames());
    addBareWords(words.functions, source->getUserFunctions());
    addBareWords(words.variables, source->getAvailableVariables(true));
    addBareWords(words.variables, source->getAvailableVariables(false));
    if (words.variables.isEmpty()) {
        for (const int level : source->getAllVariableLevels())
            addBareWords(words.variables, source->getVariables(level));
    }
    return words;
}

QString ExpressionVocabularyWords::bareWord(const QString& insertString)
{
    QString text;
    int offset = 0;
    // "max(,,):-3" first loses its offset and becomes "max(,,)", then its operators.
    ExpressionPopupsDataBaseHelper::decodeInsertString(insertString, text, offset);
    return ExpressionTokens::withoutOperators(text).trimmed();
}

ExpressionSyntaxHighlighter::ExpressionSyntaxHighlighter(MultiLineExpressionEditor* editor)
    : QSyntaxHighlighter(static_cast<QObject*>(editor)), m_editor(editor)
{
    const QFont editorFont = editor->font();
    // Constants and expression names are drawn in Courier; in a Courier editor the other words
    // switch to Arial so that the two groups still differ.
    const QFont ordinary = editorFont.family() == QLatin1String("Courier") ? QFont(QStringLiteral("Arial")) : editorFont;
    const QFont fixed(QStringLiteral("Courier"));
    const QColor text = editor->palette().color(QPalette::Text);
    m_units = makeFormat(ordinary, true, QFont::Normal, editorFont, text);
    m_location = makeFormat(ordinary, false, QFont::Bold, editorFont, text);
    m_function = makeFormat(ordinary, false, QFont::Bold, editorFont, text);
    m_variable = makeFormat(ordinary, true, QFont::Normal, editorFont, text);
    m_constant = makeFormat(fixed, false, QFont::Normal, editorFont, text);
    m_expressionName = makeFormat(fixed, false, QFont::Normal, editorFont, text);
    m_bracket = makeFormat(ordinary, false, QFont::Bold, editorFont, QColor(Qt::darkBlue));
}

ExpressionSyntaxHighlighter::~ExpressionSyntaxHighlighter() = default;

void ExpressionSyntaxHighlighter::recolour()
{
    // rehighlight() runs highlightBlock for each block before it returns, so the words are needed
    // only until then; the reset lets later edits see a changed vocabulary.
    m_passWords = ExpressionVocabularyWords::from(zel::StoreExpressionPopups::dataSource());
    rehighlight();
    m_passWords.reset();
}

void ExpressionSyntaxHighlighter::highlightBlock(const QString& text)
{
    if (m_passWords) {
        colourWords(text, *m_passWords);
    } else {
        colourWords(text,
                    ExpressionVocabularyWords::from(zel::StoreExpressionPopups::dataSource()));
    }
    // Comes last because setFormat replaces the format that earlier calls gave the same
    // characters.
    colourBracketsAtCursor(text);
}

void ExpressionSyntaxHighlighter::colourWords(const QString& text, const ExpressionVocabularyWords& words)
{
    const std::vector<QString> parts = splitAtOperators(text);
    int partStart = 0;
    bool afterAt = false;
    int unitStart = -1;
    // The start position moves on in the loop header, so that each continue keeps it right; this
    // needs parts that together make up the whole text.
    for (std::size_t i = 0; i < parts.size(); partStart += parts[i].size(), ++i) {
        const QString& part = parts[i];
        const QString token = part.trimmed();
        const int tokenStart = partStart + part.indexOf(token);
        const bool operatorPart = holdsOperator(part);
        if (afterAt) {
            if (!operatorPart)
                setFormat(tokenStart, token.size(), m_location);
            afterAt = false;
            continue;
        }
        if (operatorPart) {
            if (token.endsWith(QLatin1Char('['))) {
                unitStart = tokenStart;
            } else if (token.startsWith(QLatin1Char(']'))) {
                // Covers both brackets and overrides formats given to words between them: "[" at 2
                // and "]" at 4 make 3 characters.
                if (unitStart >= 0)
                    setFormat(unitStart, tokenStart - unitStart + 1, m_units);
                unitStart = -1;
            } else if (token.endsWith(QLatin1Char('@'))) {
                afterAt = true;
            }
            continue;
        }
        if (words.expressionNames.contains(token)) {
            setFormat(tokenStart, token.size(), m_expressionName);
            continue;
        }
        if (words.constants.contains(token)) {
            setFormat(tokenStart, token.size(), m_constant);
            continue;
        }
        // Only the text before the first underscore is looked up, but the whole token is coloured.
        // A function name counts only if the next part starts with "("; the last matching
        // component decides.
        const int underscore = token.indexOf(QLatin1Char('_'));
        const QString name = underscore >= 0 ? token.left(underscore) : token;
        const bool call = i + 1 < parts.size() && parts[i + 1].trimmed().startsWith(QLatin1Char('('));
        for (const QString& component : componentsLastFirst(name)) {
            if (call && words.functions.contains(component)) {
                setFormat(tokenStart, token.size(), m_function);
                break;
            }
            if (words.variables.contains(component)) {
                setFormat(tokenStart, token.size(), m_variable);
                break;
            }
        }
    }
}

void ExpressionSyntaxHighlighter::colourBracketsAtCursor(const QString& text)
{
    // Turns the document position into one within this block; a cursor in another block falls
    // outside the range and marks nothing.
    const int cursor = m_editor->textCursor().position() - currentBlock().position();
    if (cursor <= 0 || cursor > text.size())
        return;
    const int before = cursor - 1;
    const QChar at = text[before];
    if (at != QLatin1Char(')') && at != QLatin1Char('('))
        return;
    const bool backwards = at == QLatin1Char(')');
    const QChar deeper = at;
    const int step = backwards ? -1 : 1;
    // The starting bracket counts itself, so depth is 1 after the first step. In "f(a(b))" with
    // the cursor at the end, the walk from 6 reaches depth 2 at 5, 1 at 3 and 0 at 1, marking 1
    // and 6.
    int depth = 0;
    for (int i = before; i >= 0 && i < text.size(); i += step) {
        if (text[i] == deeper) {
            ++depth;
        } else if (text[i] == QLatin1Char('(') || text[i] == QLatin1Char(')')) {
            if (--depth == 0) {
                setFormat(i, 1, m_bracket);
                setFormat(before, 1, m_bracket);
                return;
            }
        }
    }
}
