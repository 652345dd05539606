#include <zel/PanelComboBox.h>

#include <QWheelEvent>

PanelComboBox::PanelComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus); // Qt's default would let the wheel take the focus
}

PanelComboBox::~PanelComboBox() = default;

void PanelComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore(); // the enclosing panel scrolls instead
}
