/*
 * Shows the objects of one category as list rows and turns the row's buttons into engine commands
 * or a tree selection. Rows carry only names, so editing and deleting first look up the path in
 * the engine's current object list. Creating and deleting only send KSL and leave the rows
 * untouched.
 */
#include "DemoObjectListRow.h"

#include "ObjectTreeView.h"

#include <zel/EngineInterface.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ListWidget.h>
#include <zel/QStringUtils.h>

#include <QTreeWidgetItem>

DemoObjectListRow::DemoObjectListRow(QWidget* parent, const QString& objectPath, const QString& category)
    : ListParamWgt(parent, nullptr, objectPath, NewButton | EditButton | DeleteButton)
    , m_category(category)
{
    getListView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    getListView()->setHeaderHidden(true);
    connect(this, &ListParamWgt::newActivated, this, &DemoObjectListRow::createObject);
    connect(this, &ListParamWgt::editActivated, this, &DemoObjectListRow::editObject);
    connect(this, &ListParamWgt::deleteActivated, this, &DemoObjectListRow::deleteObjects);
    connect(this, &ListParamWgt::doubleClicked, this, &DemoObjectListRow::editObject);
}

bool DemoObjectListRow::doSetValue(const QString& value)
{
    setValue(m_category, value);
    return true;
}

QString DemoObjectListRow::pathOf(const QString& name) const
{
    // Reads the engine's list on every call, so no path is kept that an update could make stale;
    // an empty result means no such object.
    for (const QString& path : EngineInterface::instance()->getObjectPathsByCategory(m_category))
        if (QStringUtils::getNameFromPath(path) == name)
            return path;
    return QString();
}

void DemoObjectListRow::createObject()
{
    EngineInterface* engine = EngineInterface::instance();
    const std::set<QString>& types = engine->getTypesByCategory(m_category);
    if (types.empty())
        return;
    // Takes the lowest free number across the whole category, whatever the type: with "New 1" and
    // "New 3" present, the new object is "New 2".
    int number = 1;
    while (!pathOf(QStringLiteral("New %1").arg(number)).isEmpty())
        ++number;
    engine->sendKSL(QStringLiteral("%1:New %2\nEND\n").arg(*types.begin()).arg(number));
}

void DemoObjectListRow::editObject()
{
    const QStringList selection = getSelection();
    auto* tree = window()->findChild<ObjectTreeView*>();
    if (selection.isEmpty() || !tree)
        return;
    // Only the first selected name is opened, even when several rows are selected.
    if (QTreeWidgetItem* item = tree->itemForPath(pathOf(selection.first())))
        tree->view()->setCurrentItem(item);
}

void DemoObjectListRow::deleteObjects()
{
    QStringList paths;
    for (const QString& name : getSelection()) {
        const QString path = pathOf(name);
        if (!path.isEmpty())
            paths << path;
    }
    const auto deleted = zel::makeKSLList(paths, QStringLiteral("deleted path"));
    // The refusal test must come first, since the list is dereferenced after it. One refused path
    // stops the whole deletion, so no command is sent for the others.
    if (zel::refuseKSL(deleted) || deleted->empty())
        return;
    QString commands;
    for (const std::string& path : deleted->items())
        commands += QStringLiteral("> delete ") + QString::fromStdString(path) + QLatin1Char('\n');
    EngineInterface::instance()->sendKSL(commands);
}
