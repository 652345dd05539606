/*
 * Flips between collapsed and expanded on each click; setCollapsed stores the state before it
 * emits the matching signal.
 */
#include <zel/SimpleRollButtonToggle.h>

#include <zel/QUserMsg.h>

SimpleRollButtonToggle::SimpleRollButtonToggle(QWidget* parent)
    : QToolButton(parent)
{
    connect(this, SIGNAL(clicked()), this, SLOT(toggleRollButton()));
}

SimpleRollButtonToggle::~SimpleRollButtonToggle() = default;

void SimpleRollButtonToggle::toggleRollButton()
{
    setCollapsed(!m_collapsed);
}

void SimpleRollButtonToggle::setCollapsed(bool collapsed)
{
    setToolTip(collapsed ? zel::QUserMsg("Roll Down") : zel::QUserMsg("Roll Up"));
    m_collapsed = collapsed;
    update();
    // The parameter hides the signal of the same name, so the emit needs this->.
    if (collapsed)
        emit this->collapsed();
    else
        emit expanded();
}
