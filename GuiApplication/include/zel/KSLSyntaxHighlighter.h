#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QFont>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTextEdit;

// Formats KSL object text line by line in a text edit: "!" lines bold, "$"
// words bold, object headers dark cyan up to their last ":" and dark red
// after it, "END" dark cyan, and "#" comments italic. It belongs to the edit
// (its Qt parent) and follows the edit's document from construction on.
class ZELGUIAPPLICATION_EXPORT KSLSyntaxHighlighter : public QSyntaxHighlighter
{
public:
    explicit KSLSyntaxHighlighter(QTextEdit* edit);

protected:
    void highlightBlock(const QString& text) override;

private:
    void scanLine(const QString& text, int start);
    void updateFormats(); // follows the application's font

    // The formats every line is built from, made once per application font:
    // a font format carries no colour and a colour format no font.
    QFont m_appFont;
    QTextCharFormat m_base;
    QTextCharFormat m_bold;
    QTextCharFormat m_italic;
    QTextCharFormat m_cyan;
    QTextCharFormat m_red;
};
