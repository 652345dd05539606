#include "ObjectTreeView.h"

#include <zel/EngineInterface.h>
#include <zel/KSLTreeItem.h>

#include <zel/QUserMsg.h>

#include <QMenu>
#include <QScopedValueRollback>

namespace {
const QString c_visibility = QStringLiteral("Visibility");

QString parameterPath(const QString& objectPath, const QString& name)
{
    return objectPath + QLatin1Char('/') + name;
}
} // namespace

ObjectTreeView::ObjectTreeView(EngineInterface* engine, QWidget* parent)
    : zel::KSLObjectTree(parent, "objectTree")
    , HelpLink(QStringLiteral("Object Tree"))
    , m_engine(engine)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setStateFormat(changedState(), palette().color(QPalette::Text), true, false);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
        if (!m_refreshing)
            emit objectSelected(currentObjectPath());
    });
    connect(this, &KSLObjectTree::stateChanged, this, &ObjectTreeView::toggleVisibility);
    connect(this, &KSLObjectTree::deletePressed, this, &ObjectTreeView::deleteSelectedObject);
    connect(this, &KSLObjectTree::rightButtonClicked, this,
            [this](QTreeWidgetItem* item, const QPoint& globalPos, int) { showContextMenu(item, globalPos); });
    connect(this, &KSLObjectTree::returnPressed, this, [this] {
        const QString path = currentObjectPath();
        if (!path.isEmpty())
            emit editRequested(path);
    });
}

// One selection signal at most, and none when the same object stays
// selected, so its open editor is kept.
void ObjectTreeView::refresh()
{
    const QString selected = currentObjectPath();
    {
        const QScopedValueRollback<bool> refreshing(m_refreshing, true);
        QHash<QString, ParamMap> shown;
        // Depth first: every parent comes before its children.
        for (const QString& path : m_engine->getObjectsByParent(QString())) {
            const ParamMap parameters = m_engine->getObjectParamsByPath(path, EngineInterface::Cache);
            showObject(path, parameters);
            shown.insert(path, parameters);
        }
        forgetVanished(shown);
        m_shown = shown;
        selectAfterRefresh(selected);
    }
    if (currentObjectPath() != selected)
        emit objectSelected(currentObjectPath());
}

void ObjectTreeView::showObject(const QString& path, const ParamMap& parameters)
{
    const bool isNew = !m_shown.contains(path);
    addObject(path, QString());
    for (const auto& [name, value] : parameters)
        addParam(parameterPath(path, name), value);
    const auto visibility = parameters.find(c_visibility);
    if (visibility != parameters.end())
        showVisibility(path, visibility->second);
    const bool changed = isNew || m_shown.value(path) != parameters;
    setObjectState(path, changed ? changedState() : completeState());
}

// The check box shows the value; only the user's own clicks reach toggleVisibility.
void ObjectTreeView::showVisibility(const QString& path, const QString& value)
{
    makeCheckable(path, true);
    const bool wasIgnored = ignoreItemChangedSignal(true);
    find(path, true)->setCheckState(0, value == QLatin1String("On") ? Qt::Checked : Qt::Unchecked);
    ignoreItemChangedSignal(wasIgnored);
}

void ObjectTreeView::forgetVanished(const QHash<QString, ParamMap>& shown)
{
    for (auto object = m_shown.constBegin(); object != m_shown.constEnd(); ++object) {
        const auto now = shown.constFind(object.key());
        for (const auto& parameter : object.value()) {
            const QString path = parameterPath(object.key(), parameter.first);
            if ((now == shown.constEnd() || !now->count(parameter.first)) && find(path, false))
                deleteItem(path);
        }
        if (now == shown.constEnd() && find(object.key(), false)) // a deleted parent took it already otherwise
            deleteItem(object.key());
    }
}

// The object asked for once it is there, opened; otherwise the selection
// stays over a refresh; with none yet, the first object is shown, opened.
void ObjectTreeView::selectAfterRefresh(const QString& selected)
{
    QTreeWidgetItem* item = itemForPath(m_wanted);
    if (item)
        m_wanted.clear();
    else if (!currentItem())
        item = itemForPath(selected) ? itemForPath(selected) : firstItem();
    if (!item)
        return;
    recursivelyOpenOrClose(static_cast<zel::KSLTreeItem*>(item), true);
    setCurrentItem(item);
}

void ObjectTreeView::toggleVisibility(zel::KSLTreeItem* item)
{
    const QString value = item->checkState(0) == Qt::Checked ? QStringLiteral("On") : QStringLiteral("Off");
    m_engine->setParameters({{item->getPath(), {{c_visibility, value}}}}, {}, QString());
}

void ObjectTreeView::deleteSelectedObject()
{
    auto* item = dynamic_cast<zel::KSLTreeItem*>(currentItem());
    if (item && item->getName().first != paramType())
        m_engine->sendKSL(QStringLiteral("> delete ") + item->getPath() + QLatin1Char('\n'));
}

// The menu of the object under the pointer (or of its parameter's object).
void ObjectTreeView::showContextMenu(QTreeWidgetItem* item, const QPoint& globalPos)
{
    const QString path = objectPathOf(item);
    if (path.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("objectTreeMenu"));
    QAction* edit = menu.addAction(zel::QUserMsg("Edit in Command Editor"));
    connect(edit, &QAction::triggered, this, [this, path] { emit commandEditRequested(path); });
    menu.exec(globalPos);
}

QString ObjectTreeView::currentObjectPath() const
{
    return objectPathOf(currentItem());
}

QString ObjectTreeView::objectPathAt(const QPoint& viewportPos) const
{
    return objectPathOf(itemAt(viewportPos));
}

QString ObjectTreeView::objectPathOf(const QTreeWidgetItem* item) const
{
    auto* treeItem = dynamic_cast<const zel::KSLTreeItem*>(item);
    if (treeItem && treeItem->getName().first == paramType()) // a parameter item
        treeItem = dynamic_cast<const zel::KSLTreeItem*>(treeItem->parent());
    return treeItem ? treeItem->getPath() : QString();
}

QTreeWidgetItem* ObjectTreeView::itemForPath(const QString& path) const
{
    return find(path, false);
}
