#pragma once

#include <zel/StringParamWgt.h>

// A free text row whose texts pass a check. Return or leaving the field with
// a text the check refuses puts the last taken text back and shows why in a
// message box (see zel::tellRefusedEdit); meanwhile the row's value stays
// that text, so Apply sends no other.
class DemoCheckedTextRow : public StringParamWgt
{
    Q_OBJECT

public:
    using Check = QString (*)(const QString& text); // why the text is refused; empty when it is taken

    DemoCheckedTextRow(QWidget* parent, const QString& objectPath, Check check);

    QString getValue() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    bool doSetValue(const QString& value) override;

private:
    void refuse(const QString& reason);

    Check m_check;
    QString m_taken; // the engine's value, or the last text the check took
    bool m_refusing = false; // the message box takes the focus: no second check meanwhile
};
