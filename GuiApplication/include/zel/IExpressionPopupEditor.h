#pragma once

#include <QObject>
#include <QString>

// An editor into which a vocabulary entry chosen in a pop-up menu is
// inserted. Editors are never deleted through this interface.
class IExpressionPopupEditor
{
public:
    // Inserts the text at the cursor, replacing a selection; a negative offset
    // then puts the cursor that many characters before the end of the text.
    virtual void insertText(const QString& text, int offset) = 0;
    virtual void setFocus() = 0;

protected:
    IExpressionPopupEditor() = default;
    IExpressionPopupEditor(const IExpressionPopupEditor&) = default;
    IExpressionPopupEditor& operator=(const IExpressionPopupEditor&) = default;
    ~IExpressionPopupEditor() = default;
};

Q_DECLARE_INTERFACE(IExpressionPopupEditor, "IExpressionPopupEditor")
