#pragma once

#include <QWidget>

class MultiLineExpressionEditor;

// A multi-line expression over the model's words, coloured by the
// highlighter; its context menu offers the vocabulary.
class DemoExpressionPane : public QWidget
{
    Q_OBJECT

public:
    explicit DemoExpressionPane(QWidget* parent = nullptr);

    MultiLineExpressionEditor* editor() const { return m_editor; }
    // Colours the text again with the refreshed vocabulary.
    void vocabularyChanged();

private:
    MultiLineExpressionEditor* m_editor;
};
