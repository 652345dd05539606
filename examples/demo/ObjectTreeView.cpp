#include "ObjectTreeView.h"

#include <zel/EngineInterface.h>

#include <QHeaderView>
#include <QSignalBlocker>

namespace {
// "/A:a/B:b" -> "/A:a"; top-level objects have the empty parent path.
QString parentPath(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// "TYPE:name" -> "TYPE: name"; a singleton element is its type alone.
QString objectLabel(const QString& path)
{
    const QString element = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int colon = element.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return element;
    const QString type = element.left(colon);
    const QString name = element.mid(colon + 1);
    return name.isEmpty() || name == type ? type : type + QLatin1String(": ") + name;
}
} // namespace

ObjectTreeView::ObjectTreeView(EngineInterface* engine, QWidget* parent)
    : QTreeWidget(parent)
    , HelpLink(QStringLiteral("Object Tree"))
    , m_engine(engine)
{
    setObjectName(QStringLiteral("objectTree"));
    setColumnCount(2);
    setHeaderLabels({tr("Object"), tr("Value")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem*, QTreeWidgetItem*) { emit objectSelected(currentObjectPath()); });
}

void ObjectTreeView::refresh()
{
    const QString selected = currentObjectPath();
    // One selection signal at most, and none when the same object stays
    // selected, so its open editor is kept.
    QSignalBlocker quiet(this);
    setUpdatesEnabled(false);
    clear();
    m_items.clear();
    // Depth first: every parent comes before its children.
    for (const QString& path : m_engine->getObjectsByParent(QString()))
        addObject(path);
    expandAll();
    setUpdatesEnabled(true);
    // The object asked for once it is there; otherwise keep the selection over
    // a refresh, so its panel shows the new values; with none yet, the first
    // object is shown.
    if (QTreeWidgetItem* wanted = itemForPath(m_wanted)) {
        m_wanted.clear();
        setCurrentItem(wanted);
    } else if (QTreeWidgetItem* item = itemForPath(selected)) {
        setCurrentItem(item);
    } else if (topLevelItemCount() > 0) {
        setCurrentItem(topLevelItem(0));
    }
    const QString nowSelected = currentObjectPath();
    if (nowSelected != selected) {
        quiet.unblock();
        emit objectSelected(nowSelected);
    }
}

QTreeWidgetItem* ObjectTreeView::addObject(const QString& path)
{
    QTreeWidgetItem* parent = itemForPath(parentPath(path));
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, objectLabel(path));
    m_items.insert(path, item);
    const ParamMap parameters = m_engine->getObjectParamsByPath(path, EngineInterface::Cache);
    for (const auto& [name, value] : parameters)
        new QTreeWidgetItem(item, {name, value});
    return item;
}

QString ObjectTreeView::pathOf(const QTreeWidgetItem* item) const
{
    for (auto entry = m_items.constBegin(); entry != m_items.constEnd(); ++entry) {
        if (entry.value() == item)
            return entry.key();
    }
    return QString();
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
    const QString path = pathOf(item);
    if (!path.isEmpty() || !item)
        return path;
    return pathOf(item->parent()); // a parameter item
}

QTreeWidgetItem* ObjectTreeView::itemForPath(const QString& path) const
{
    return m_items.value(path, nullptr);
}
