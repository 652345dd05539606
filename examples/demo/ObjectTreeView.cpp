#include "ObjectTreeView.h"

#include <zel/KSLPath.h>
#include <zel/KSLTreeItem.h>
#include <zel/QUserMsg.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/SearchBar.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

namespace {
const QString c_visibility = QStringLiteral("Visibility");

QString parameterPath(const QString& objectPath, const QString& name)
{
    return objectPath + QLatin1Char('/') + name;
}

QString textOf(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// A block header as the KSL text writes it: "TYPE:name", a singleton "TYPE:".
QString blockHeader(const std::string& type, const std::string& name)
{
    return textOf(type) + QLatin1Char(':') + (name == type ? QString() : textOf(name));
}
} // namespace

bool ObjectTreeView::FreePaths::isPathAvailable(const zel::KSLPath& path) const
{
    return !m_engine->doesObjectExist(textOf(path.getFullPath()));
}

ObjectTreeView::ObjectTreeView(RemoteEngineInterface* engine, QWidget* parent)
    : KSLTreeAdaptor(parent, "objectTree")
    , m_engine(engine)
    , m_model(zel::EITreeAndLeafModel::create(engine))
    , m_freePaths(engine)
{
    setHelpId(QStringLiteral("Object Tree"));
    setTreeLabelText(QStringLiteral("Objects"));
    zel::KSLObjectTree* objects = tree();
    objects->setObjectName(QStringLiteral("objectTree"));
    objects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    objects->setSelectionMode(QAbstractItemView::SingleSelection);
    setStateFormat(changedState(), palette().color(QPalette::Text), true, false);
    connect(objects, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
        if (!m_refreshing)
            emit objectSelected(currentObjectPath());
    });
    connect(this, QOverload<QString, bool>::of(&KSLTreeAdaptor::stateChanged), this,
            &ObjectTreeView::toggleVisibility);
    connect(this, &KSLTreeAdaptor::deleteObjectPressed, this, &ObjectTreeView::deleteSelectedObject);
    connect(this, &KSLTreeAdaptor::rightButtonClicked, this,
            [this](QTreeWidgetItem* item, const QPoint& globalPos, int) { showContextMenu(item, globalPos); });
    connect(objects, &zel::KSLObjectTree::returnPressed, this, [this] {
        const QString path = currentObjectPath();
        if (!path.isEmpty())
            emit editRequested(path);
    });
    connect(this, &KSLTreeAdaptor::itemRenamed, this, &ObjectTreeView::sendRename);
}

// One selection signal at most, and none when the same object stays
// selected, so its open editor is kept.
void ObjectTreeView::refresh()
{
    const QString selected = currentObjectPath();
    {
        const QScopedValueRollback<bool> refreshing(m_refreshing, true);
        QHash<QString, ParamMap> shown;
        showTree(zel::KSLPath(), shown);
        forgetVanished(shown);
        m_shown = shown;
        selectAfterRefresh(selected);
    }
    if (currentObjectPath() != selected)
        emit objectSelected(currentObjectPath());
}

// Depth first: every parent comes before its children.
void ObjectTreeView::showTree(const zel::KSLPath& parent, QHash<QString, ParamMap>& shown)
{
    zel::TreeAndLeafReadModel::PathVector children;
    m_model->getChildObjectPaths(parent, children);
    for (const zel::KSLPath& child : children) {
        const QString path = textOf(child.getFullPath());
        const ParamMap parameters = m_engine->getObjectParamsByPath(path, EngineInterface::Cache);
        showObject(path, parameters);
        shown.insert(path, parameters);
        showTree(child, shown);
    }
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
    tree()->setObjectState(path, changed ? changedState() : zel::KSLObjectTree::completeState());
}

// The check box shows the value; only the user's own clicks reach toggleVisibility.
void ObjectTreeView::showVisibility(const QString& path, const QString& value)
{
    setCheckable(path, true);
    setCheckbox(path, value == QLatin1String("On"));
}

void ObjectTreeView::forgetVanished(const QHash<QString, ParamMap>& shown)
{
    for (auto object = m_shown.constBegin(); object != m_shown.constEnd(); ++object) {
        const auto now = shown.constFind(object.key());
        for (const auto& parameter : object.value()) {
            const QString path = parameterPath(object.key(), parameter.first);
            if ((now == shown.constEnd() || !now->count(parameter.first)) && exists(path))
                deleteItem(path);
        }
        if (now == shown.constEnd() && exists(object.key())) // a deleted parent took it already otherwise
            deleteItem(object.key());
    }
}

// The object asked for once it is there, opened; otherwise the selection
// stays over a refresh; with none yet, the first object is shown, opened.
void ObjectTreeView::selectAfterRefresh(const QString& selected)
{
    zel::KSLObjectTree* objects = tree();
    QTreeWidgetItem* item = itemForPath(m_wanted);
    if (item)
        m_wanted.clear();
    else if (!objects->currentItem())
        item = itemForPath(selected) ? itemForPath(selected) : objects->firstItem();
    if (!item)
        return;
    objects->recursivelyOpenOrClose(static_cast<zel::KSLTreeItem*>(item), true);
    objects->setCurrentItem(item);
}

void ObjectTreeView::toggleVisibility(const QString& path, bool checked)
{
    m_engine->setParameters({{path, {{c_visibility, checked ? QStringLiteral("On") : QStringLiteral("Off")}}}}, {},
                            QString());
}

void ObjectTreeView::deleteSelectedObject()
{
    auto* item = dynamic_cast<zel::KSLTreeItem*>(tree()->currentItem());
    if (item && item->getName().first != zel::KSLObjectTree::paramType())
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

void ObjectTreeView::findText(const QString& text)
{
    auto* bar = findChild<zel::SearchBar*>(QStringLiteral("SearchBar"));
    if (!bar)
        return;
    if (bar->isHidden())
        find();
    if (auto* box = bar->findChild<QComboBox*>())
        box->setEditText(text);
}

void ObjectTreeView::renameCurrentObject()
{
    const QString path = currentObjectPath();
    if (path.isEmpty())
        return;
    setCurrentItem(path); // a parameter row gives way to its object
    tree()->clearSelection();
    setSelected(path, true);
    renameObject(path, QString(), &m_freePaths);
}

void ObjectTreeView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        renameCurrentObject();
        event->accept();
        return;
    }
    KSLTreeAdaptor::keyPressEvent(event);
}

// The engine has no rename: the object is written again under the new name,
// with its parameters and child objects, and the old one is deleted.
void ObjectTreeView::sendRename(const QString& path, const QString& newName)
{
    const zel::KSLPath old(path.toStdString());
    if (old.isRoot() || !m_engine->doesObjectExist(path))
        return;
    QString text;
    const std::size_t depth = old.size() - 1;
    for (std::size_t k = 0; k < depth; ++k)
        text += QString(int(2 * k), QLatin1Char(' ')) + blockHeader(old.getType(k), old.getName(k)) + QLatin1Char('\n');
    appendObjectKSL(text, old, textOf(old.getLastType()) + QLatin1Char(':') + newName, int(depth));
    for (std::size_t k = depth; k-- > 0;)
        text += QString(int(2 * k), QLatin1Char(' ')) + QStringLiteral("END\n");
    text += QStringLiteral("> delete ") + path + QLatin1Char('\n');
    m_engine->sendKSL(text);
}

void ObjectTreeView::appendObjectKSL(QString& out, const zel::KSLPath& path, const QString& header, int depth) const
{
    const QString indent(2 * depth, QLatin1Char(' '));
    out += indent + header + QLatin1Char('\n');
    const ParamMap parameters = m_engine->getObjectParamsByPath(textOf(path.getFullPath()), EngineInterface::Cache);
    for (const auto& [name, value] : parameters)
        out += indent + QStringLiteral("  ") + name + QStringLiteral(" = ") + value + QLatin1Char('\n');
    zel::TreeAndLeafReadModel::PathVector children;
    m_model->getChildObjectPaths(path, children);
    for (const zel::KSLPath& child : children)
        appendObjectKSL(out, child, blockHeader(child.getLastType(), child.getLastName()), depth + 1);
    out += indent + QStringLiteral("END\n");
}

QString ObjectTreeView::currentObjectPath() const
{
    return objectPathOf(tree()->currentItem());
}

QString ObjectTreeView::objectPathAt(const QPoint& viewportPos) const
{
    return objectPathOf(tree()->itemAt(viewportPos));
}

QString ObjectTreeView::objectPathOf(const QTreeWidgetItem* item) const
{
    auto* treeItem = dynamic_cast<const zel::KSLTreeItem*>(item);
    if (treeItem && treeItem->getName().first == zel::KSLObjectTree::paramType()) // a parameter item
        treeItem = dynamic_cast<const zel::KSLTreeItem*>(treeItem->parent());
    return treeItem ? treeItem->getPath() : QString();
}

QTreeWidgetItem* ObjectTreeView::itemForPath(const QString& path) const
{
    return tree()->find(path, false);
}
