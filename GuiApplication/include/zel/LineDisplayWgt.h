#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QLineEdit>

// The line that shows a formatted float value while it is not being edited and
// asks for the editor when clicked or tabbed into.
class ZELGUIAPPLICATION_EXPORT LineDisplayWgt : public QLineEdit
{
    Q_OBJECT

public:
    LineDisplayWgt(QWidget* parent, const char* name);

    // Whether the last focus came by Shift+Tab.
    bool enteredBackward() const { return m_enteredBackward; }

Q_SIGNALS:
    void editDisplay(); // once per left click (on release) and per Tab or Backtab into it

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_enteredBackward = false;
};
