/*
 * Builds a short-lived context menu from the provider's menus and runs it through the caller's
 * callback. Without a provider the callback gets the standard menu directly and no editor is
 * registered.
 */
#include "expression/ExpressionContextMenu.h"

#include "core/StoreExpressionPopups.h"

#include <zel/ExpressionPopupsIF.h>
#include <zel/QUserMsg.h>

#include <QMenu>

#include <memory>
#include <vector>

namespace ExpressionContextMenu {

void run(QWidget* editor, IExpressionPopupEditor* target, QMenu* standardMenu, const QPoint& globalPos,
         const std::function<void(QMenu*, const QPoint&)>& execPopup)
{
    ExpressionPopupsIF* provider = zel::StoreExpressionPopups::provider();
    if (!provider) {
        execPopup(standardMenu, globalPos);
        return;
    }
    // The vocabulary menus are only added to this one: deleting it leaves them to the provider.
    const std::unique_ptr<QMenu> menu(new QMenu(editor));
    std::vector<ExpressionPopupsIF::EPMenuType> types;
    provider->getTopLevelMenuTypes(types);
    for (const ExpressionPopupsIF::EPMenuType type : types)
        provider->addPopupToMenu(type, menu.get());
    menu->addSeparator();
    provider->addOtherMenu(zel::QUserMsg("Edit"), menu.get(), standardMenu);
    provider->registerEditor(target);
    // Has to block until the menu closes: right after it the provider is told to unregister an
    // editor and the menu is destroyed.
    execPopup(menu.get(), globalPos);
    provider->unregisterLastEditor();
}

} // namespace ExpressionContextMenu
