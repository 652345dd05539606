/*
 * Turns mouse presses, drags and releases on the list into selection changes, and tells the owner
 * through signals whether the popup may close. In extended mode a plain press selects one item,
 * while Shift or Control changes the selection and asks for the popup to stay. Otherwise the
 * standard view handles the mouse.
 */
#include <zel/ComboBoxWgtListView.h>

#include <QItemSelectionModel>
#include <QMouseEvent>

ComboBoxWgtListView::ComboBoxWgtListView(QWidget* parent)
    : QListView(parent)
{
}

ComboBoxWgtListView::~ComboBoxWgtListView() = default;

void ComboBoxWgtListView::mousePressEvent(QMouseEvent* event)
{
    if (!isExtended()) {
        emit dontHidePopup(false);
        QAbstractItemView::mousePressEvent(event);
        emit selectionExtended();
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::NoModifier) {
        emit dontHidePopup(false);
        // Clearing first means that a plain press on empty space leaves nothing selected.
        selectionModel()->clearSelection();
        if (index.isValid())
            selectionModel()->select(index, QItemSelectionModel::SelectCurrent);
        event->accept();
        emit selectionExtended();
    } else if (modifiers & Qt::ShiftModifier) {
        emit dontHidePopup(true);
        // Shift adds just the item pressed, not the range up to it; it is tested before Control,
        // so both keys together add.
        if (index.isValid())
            selectionModel()->select(index, QItemSelectionModel::Select);
        event->accept();
    } else if (modifiers & Qt::ControlModifier) {
        emit dontHidePopup(true);
        if (index.isValid())
            selectionModel()->select(index, QItemSelectionModel::Toggle);
        event->accept();
    } else {
        QAbstractItemView::mousePressEvent(event);
    }
}

// A drag over the extended list adds every item it passes.
void ComboBoxWgtListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!isExtended()) {
        QListView::mouseMoveEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        selectionModel()->select(index, QItemSelectionModel::Select);
}

void ComboBoxWgtListView::mouseReleaseEvent(QMouseEvent* event)
{
    // No signal leaves here, so a selection built with modifier keys goes on after the button is
    // released.
    if (isExtended() && event->modifiers() != Qt::NoModifier) {
        event->accept();
        return;
    }
    emit selectionExtended();
    QListView::mouseReleaseEvent(event);
}
