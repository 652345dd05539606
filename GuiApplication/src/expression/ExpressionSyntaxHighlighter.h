#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QSet>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <optional>

class ExpressionPopupsDataIF;
class MultiLineExpressionEditor;

// The words of the registered vocabulary, reduced to bare words (insert
// strings without offset, operator characters and outer blanks), by kind.
struct ZELGUIAPPLICATION_TEST_EXPORT ExpressionVocabularyWords
{
    QSet<QString> constants;
    QSet<QString> expressionNames;
    QSet<QString> functions;
    QSet<QString> variables;

    // Empty sets without a source.
    static ExpressionVocabularyWords from(const ExpressionPopupsDataIF* source);
    static QString bareWord(const QString& insertString);
};

// Colours the multi-line expression editor's text: units in square brackets,
// the location after "@", called functions, variables, constants, named
// expressions, and the parenthesis pair at the cursor. Words are looked up in
// the vocabulary of the source registered in the configuration store.
class ZELGUIAPPLICATION_TEST_EXPORT ExpressionSyntaxHighlighter : public QSyntaxHighlighter
{
public:
    explicit ExpressionSyntaxHighlighter(MultiLineExpressionEditor* editor);
    ~ExpressionSyntaxHighlighter() override;

    // Colours the whole document again, reading the vocabulary once for all blocks.
    void recolour();

protected:
    void highlightBlock(const QString& text) override;

private:
    void colourWords(const QString& text, const ExpressionVocabularyWords& words);
    void colourBracketsAtCursor(const QString& text);

    MultiLineExpressionEditor* m_editor;
    QTextCharFormat m_units;
    QTextCharFormat m_location;
    QTextCharFormat m_function;
    QTextCharFormat m_variable;
    QTextCharFormat m_constant;
    QTextCharFormat m_expressionName;
    QTextCharFormat m_bracket;
    std::optional<ExpressionVocabularyWords> m_passWords; // during recolour() only
};
