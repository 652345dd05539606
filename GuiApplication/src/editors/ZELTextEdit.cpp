/*
 * Text editor that turns its search keys and extra context menu entries into signals and leaves
 * the searching and importing to whoever connects to them. Both Ctrl+F and the Find entry end in
 * searchPressed.
 */
#include <zel/QUserMsg.h>
#include <zel/ZELTextEdit.h>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

namespace zel {

ZELTextEdit::ZELTextEdit(QWidget* parent, const char* name, bool canImport)
    : QTextEdit(parent)
    , m_canImport(canImport)
{
    setObjectName(QString::fromLatin1(name));
}

void ZELTextEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F:
        // Without Ctrl this is an ordinary letter F, typed by the base class call below.
        if (event->modifiers() & Qt::ControlModifier)
            emit searchPressed();
        break;
    case Qt::Key_F3:
        if (event->modifiers() & Qt::ShiftModifier)
            emit prevPressed();
        else
            emit nextPressed();
        break;
    case Qt::Key_Escape:
        emit hidePressed();
        break;
    default:
        break;
    }
    QTextEdit::keyPressEvent(event); // the keys keep their usual editing meaning
}

void ZELTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // createStandardContextMenu passes ownership to the caller; exec below blocks until the menu
    // closes, so the menu can be deleted when this method ends.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->addSeparator();
    QAction* find = menu->addAction(QUserMsg("Find"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, &ZELTextEdit::searchPressed);
    if (m_canImport) {
        menu->addSeparator();
        QAction* import = menu->addAction(QUserMsg("Import..."));
        connect(import, &QAction::triggered, this, &ZELTextEdit::importPressed);
    }
    menu->exec(event->globalPos());
}

} // namespace zel
