#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QLineEdit>

// A line editor that reports a finished edit once, on Return or Enter, and
// reports gaining and losing the focus. With a validator, losing the focus
// also finishes the edit with the validator's repaired text.
class ZELGUIAPPLICATION_EXPORT LineEditWgt : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEditWgt(QWidget* parent = nullptr, const char* name = nullptr);
    ~LineEditWgt() override;

Q_SIGNALS:
    void stringChange(const QString& text);
    void gainFocus();
    void loseFocus(QFocusEvent* p_event); // not when the focus goes to a pop-up

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_lastText; // as last reported by stringChange
};
