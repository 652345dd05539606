/*
 * Offers five vocabulary menus and fills each from the data source registered with the
 * configuration store. The source gives pairs of a label and an encoded insert string; each pair
 * is decoded into the text to insert and an offset, and becomes one action of the menu.
 */
#include "DemoExpressionPopups.h"

#include <zel/ConfigStoreBase.h>
#include <zel/ExpressionPopupsDataBaseHelper.h>
#include <zel/ExpressionPopupsDataIF.h>

#include <QMenu>

DemoExpressionPopups::DemoExpressionPopups(QWidget* parent) : ExpressionPopupsBase(parent, "demoExpressionPopups") {}

void DemoExpressionPopups::getAvailableMenusImpl(std::vector<EPMenuType>& types)
{
    // Appended, so types already in the list stay in front.
    types.insert(types.end(), {EPFunctions, EPExpressions, EPVariables, EPLocations, EPConstants});
}

void DemoExpressionPopups::populateMenu(EPMenuType type)
{
    QMenu* menu = getMenuForType(type);
    const ExpressionPopupsDataIF* source = ConfigStoreBase::baseInstance()->getExpressionPopupsDataSource();
    // Checked before the menu is cleared: without a source it keeps the entries it has.
    if (!menu || !source)
        return;
    // Without this, each further filling would add the same entries again below the old ones.
    menu->clear();
    const auto add = [this, menu](const ExpressionPopupsDataIF::EntrySet& entries) {
        for (const auto& [label, insertString] : entries) {
            QString text;
            int offset = 0;
            ExpressionPopupsDataBaseHelper::decodeInsertString(insertString, text, offset);
            menu->addAction(createExpressionPopupAction(menu, label, text, offset));
        }
    };
    switch (type) {
    case EPFunctions:
        add(source->getHxlFuncNames());
        add(source->getUserFunctions());
        break;
    case EPExpressions:
        add(source->getExpressionNames(0));
        break;
    case EPVariables:
        // A level or location type without entries adds nothing, and the entries of all of them
        // follow one another in the one menu.
        for (const int level : source->getAllVariableLevels())
            add(source->getVariables(level));
        break;
    case EPLocations:
        for (const QString& locationType : source->getAllLocationTypes())
            add(source->getLocations(locationType));
        break;
    case EPConstants:
        add(source->getConstants());
        break;
    default:
        break;
    }
}
