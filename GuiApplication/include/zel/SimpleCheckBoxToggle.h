#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QCheckBox>

// A check box that remembers which mouse button used it last: the left and the
// right button both toggle it, and Space toggles it as the last mouse button
// did, so a listener can tell a left click from a right one.
class ZELGUIAPPLICATION_EXPORT SimpleCheckBoxToggle : public QCheckBox
{
    Q_OBJECT

public:
    explicit SimpleCheckBoxToggle(QWidget* parent = nullptr);
    ~SimpleCheckBoxToggle() override;

    bool pressed(Qt::MouseButton button) const { return m_button == button; }

Q_SIGNALS:
    void checkBoxClicked(Qt::MouseButton button); // after every toggle by the user

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private Q_SLOTS:
    void toggleCheckBox();

private:
    Qt::MouseButton m_button = Qt::NoButton; // of the last mouse press or release
};
