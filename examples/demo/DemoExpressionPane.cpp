/*
 * Puts a label above an expression editor of fixed height and fills it with a sample expression.
 * When the vocabulary changes, the text is set again unchanged, which makes the document's
 * contents new to whatever colours them.
 */
#include "DemoExpressionPane.h"

#include <zel/MultiLineExpressionEditor.h>
#include <zel/QUserMsg.h>

#include <QVBoxLayout>
#include <QLabel>
#include <QTextCursor>

DemoExpressionPane::DemoExpressionPane(QWidget* parent)
    : QWidget(parent), m_editor(new MultiLineExpressionEditor(this, "expressionEditor"))
{
    setObjectName(QStringLiteral("expressionPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(zel::QUserMsg("Expression"), this));
    layout->addWidget(m_editor);
    m_editor->setFixedHeight(80);
    m_editor->setPlainText(QStringLiteral("max(Pressure@Pressure Contour, p0 * ramp(Temperature [K], 2, 3))\n"
                                          "+ Velocity_u * sqrt(pi) / 2 [m s^-1]"));
}

void DemoExpressionPane::vocabularyChanged()
{
    // Read first, because setPlainText moves the cursor to the start. The text is the same, so the
    // position is still valid afterwards; a selection is not kept.
    const int position = m_editor->textCursor().position();
    m_editor->setPlainText(m_editor->toPlainText());
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(position);
    m_editor->setTextCursor(cursor);
}
