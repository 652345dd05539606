/*
 * Puts the slider into its home on construction, then again from an event filter on the row. Both
 * moveIn and the destructor use the QPointer to notice a slider that is already destroyed.
 */
#include "params/RowSliderHome.h"

#include <QEvent>
#include <QWidget>

RowSliderHome::RowSliderHome(QWidget* row, QWidget* slider)
    : QObject(row)
    , m_row(row)
    , m_slider(slider)
{
    moveIn();
    row->installEventFilter(this);
}

RowSliderHome::~RowSliderHome()
{
    // A slider inside the row is left to Qt, which deletes child widgets with their parent.
    if (m_slider && !m_row->isAncestorOf(m_slider))
        delete m_slider;
}

QWidget* RowSliderHome::homeFor(QWidget* row)
{
    return row->parentWidget() ? row->parentWidget() : row;
}

bool RowSliderHome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        moveIn();
    return QObject::eventFilter(watched, event);
}

void RowSliderHome::moveIn()
{
    QWidget* home = homeFor(m_row);
    if (!m_slider || m_slider->parentWidget() == home)
        return;
    // A moved widget is hidden; the editor shows the slider again when it takes the focus.
    m_slider->setParent(home);
}
