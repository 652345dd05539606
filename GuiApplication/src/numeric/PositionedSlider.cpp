/*
 * A slider from 0 to 1000 that lays itself along the lower edge of an anchor widget. Its place is
 * worked out as it is shown, so the anchor must be set before that. Once tied to a row, it watches
 * for the row's change of parent to move along with it, and is deleted when the row is destroyed.
 */
#include <zel/PositionedSlider.h>

#include <QEvent>

namespace {

constexpr int kHeight = 11;
constexpr int kOverlap = 4; // pixels the slider covers of the anchor's lower edge

} // namespace

PositionedSlider::PositionedSlider(QWidget* parent, const char* name)
    : QSlider(parent)
{
    setObjectName(QString::fromLatin1(name));
    setRange(0, 1000);
    setFocusPolicy(Qt::ClickFocus);
}

void PositionedSlider::setAnchorWidget(QWidget* anchor)
{
    m_anchor = anchor;
}

void PositionedSlider::keepWithRow(QWidget* row)
{
    if (m_row)
        m_row->removeEventFilter(this);
    m_row = row;
    if (!row)
        return;
    row->installEventFilter(this);
    connect(row, &QObject::destroyed, this, &QObject::deleteLater, Qt::UniqueConnection);
    moveToRowParent();
}

bool PositionedSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row && event->type() == QEvent::ParentChange)
        moveToRowParent();
    return QSlider::eventFilter(watched, event);
}

void PositionedSlider::moveToRowParent()
{
    // A row without a parent becomes the slider's parent itself.
    QWidget* home = m_row->parentWidget() ? m_row->parentWidget() : m_row.data();
    if (parentWidget() == home)
        return;
    const bool wasVisible = isVisible();
    setParent(home); // hides the slider
    if (wasVisible)
        show();
}

void PositionedSlider::showEvent(QShowEvent* event)
{
    if (m_anchor) {
        setOrientation(Qt::Horizontal);
        // Beside an anchor 24 pixels high, the slider starts at 20 and ends at 31, so 7 pixels
        // hang below.
        resize(m_anchor->width(), kHeight);
        // Through global coordinates: the parent need not be an ancestor of the anchor.
        const QPoint global = m_anchor->mapToGlobal(QPoint(0, m_anchor->height() - kOverlap));
        move(parentWidget() ? parentWidget()->mapFromGlobal(global) : global);
    }
    QSlider::showEvent(event);
}
