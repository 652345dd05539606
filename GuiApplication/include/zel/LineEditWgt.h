#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QLineEdit>

class QFocusEvent;
class QKeyEvent;

// A single-line editor that reports a finished edit once (Return on a changed
// text, or focus loss through its validator) and its focus gain and loss.
class ZELGUIAPPLICATION_EXPORT LineEditWgt : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEditWgt(QWidget* parent = nullptr, const char* name = nullptr);

signals:
    void stringChange(const QString& text);
    void gainFocus();
    void loseFocus(QFocusEvent* p_event); // not when the focus goes to a pop-up

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_lastText; // the text last reported by stringChange
};
