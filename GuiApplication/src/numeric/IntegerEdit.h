#pragma once

class QKeyEvent;
class QSpinBox;

namespace zel {

// One edit of an integer spin box, from its first key to its end. The box's
// value follows the keys as they are typed ("1" on the way to "1,2,3"), so a
// text that is no number when the edit ends gives way to the value from
// before the first key, with a message.
class IntegerEdit
{
public:
    explicit IntegerEdit(QSpinBox& box)
        : m_box(box)
    {
    }
    ~IntegerEdit();

    // Before the box takes a key. True for Return or Enter, which end the edit
    // once the box has taken them.
    bool keyArrives(const QKeyEvent& event);
    // After the box took the key that ends the edit, or as the focus leaves.
    void end();

private:
    void refuseUnreadable();

    QSpinBox& m_box;
    bool m_typing = false;
    int m_keptValue = 0;
};

} // namespace zel
