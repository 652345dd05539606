/*
 * Lets the left and right mouse buttons and the space key toggle a check box, leaving other input
 * to QCheckBox. These toggles use setChecked directly, so clicked() is not emitted for them;
 * toggleCheckBox must follow the state change because it reads the new state.
 */
#include <zel/SimpleCheckBoxToggle.h>

#include <zel/QUserMsg.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool togglesBox(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton;
}

} // namespace

SimpleCheckBoxToggle::SimpleCheckBoxToggle(QWidget* parent)
    : QCheckBox(parent)
{
}

SimpleCheckBoxToggle::~SimpleCheckBoxToggle() = default;

void SimpleCheckBoxToggle::mousePressEvent(QMouseEvent* event)
{
    m_button = event->button();
    if (!togglesBox(m_button)) {
        QCheckBox::mousePressEvent(event);
        return;
    }
    setDown(true);
}

void SimpleCheckBoxToggle::mouseReleaseEvent(QMouseEvent* event)
{
    m_button = event->button();
    if (!togglesBox(m_button)) {
        QCheckBox::mouseReleaseEvent(event);
        return;
    }
    // Releasing outside the box cancels the click: only the pressed look is undone.
    if (hitButton(event->pos())) {
        setChecked(!isChecked());
        toggleCheckBox();
    }
    setDown(false);
}

void SimpleCheckBoxToggle::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        QCheckBox::keyReleaseEvent(event);
        return;
    }
    setDown(false); // the key press showed it pressed
    setChecked(!isChecked());
    toggleCheckBox();
}

void SimpleCheckBoxToggle::toggleCheckBox()
{
    // The tooltip names what the next toggle does, so a checked box offers "Disable".
    setToolTip(isChecked() ? zel::QUserMsg("Disable") : zel::QUserMsg("Enable"));
    setFocus(Qt::OtherFocusReason);
    emit checkBoxClicked(m_button);
}
