#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QSyntaxHighlighter>

class QFont;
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
    void scanLine(const QString& text, int start, const QFont& base, const QFont& bold);
};
