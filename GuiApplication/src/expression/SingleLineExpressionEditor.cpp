#include <zel/SingleLineExpressionEditor.h>

#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

SingleLineExpressionEditor::SingleLineExpressionEditor(QWidget* parent, const char* name)
    : LineEditWgt(parent, name)
{
}

SingleLineExpressionEditor::~SingleLineExpressionEditor() = default;

void SingleLineExpressionEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    emit popupActive(true);
    menu->exec(event->globalPos());
    emit popupActive(false);
}
