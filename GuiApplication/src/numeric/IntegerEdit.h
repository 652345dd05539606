#pragma once

#include <functional>

class QKeyEvent;
class QLineEdit;
class QSpinBox;

namespace zel {

// One edit of an integer spin box, from its first key (or paste) to its end.
// The box's value follows the keys as they are typed ("1" on the way to
// "1,2,3"), so a text that is no number when the edit ends, or when a step
// would start from it, gives way to the value from before the first key, with
// a message.
class IntegerEdit
{
public:
    explicit IntegerEdit(QSpinBox& box);
    ~IntegerEdit();

    // Before the box takes a key. True for Return or Enter, which end the edit
    // once the box has taken them.
    bool keyArrives(const QKeyEvent& event);
    // After the box took the key that ends the edit, or as the focus leaves
    // (see focusLossEndsEdit: another window's activation and a pop-up of the
    // box leave the edit under way).
    void end();
    // A value from outside (the engine): shown as usual when nothing is typed;
    // a typed text stays as it is, unjudged, and the value becomes what a
    // refusal of it gives way to.
    void follow(int value);
    void follow(const std::function<void()>& set); // set changes the box's value
    // The typed text gives way to the value kept, without a message.
    void drop();
    // Before the box steps (arrow keys and buttons, page keys, the wheel): the
    // typed text is judged as the end of the edit judges it. False when it is
    // refused, and the box must not step; otherwise the number typed is the
    // box's value, for the step to start from.
    bool stepArrives();
    // True while a typed text is not yet the box's value: a step must then be
    // taken, to judge it, wherever the value stands in the range.
    bool awaitsReading() const;

private:
    void start();
    bool refuseUnreadable();
    QLineEdit* text() const;

    QSpinBox& m_box;
    bool m_typing = false;
    int m_keptValue = 0;
};

} // namespace zel
