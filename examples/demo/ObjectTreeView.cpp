#include "ObjectTreeView.h"

#include "DemoTreeActions.h"

#include <zel/KSLPath.h>
#include <zel/KSLTreeItem.h>
#include <zel/QStringUtils.h>
#include <zel/RemoteEngineInterface.h>
#include <zel/SearchBar.h>
#include <zel/StringConversions.h>

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include <utility>

namespace {

constexpr int c_nameColumnChars = 60; // the name column's widest, in average characters

QString textOf(const zel::KSLPath& path)
{
    return QString::fromStdString(path.getFullPath());
}

zel::KSLPath pathOf(const QString& text)
{
    return zel::KSLPath(text.toStdString());
}

bool isParameterRow(const QTreeWidgetItem* item)
{
    const auto* row = dynamic_cast<const zel::KSLTreeItem*>(item);
    return row && row->getName().first == zel::KSLObjectTree::paramType();
}

} // namespace

// The model comes after construction: the base would otherwise fill the tree
// before this class and its presentation exist.
ObjectTreeView::ObjectTreeView(RemoteEngineInterface* engine, QStatusBar* statusBar, QWidget* parent)
    : TreeView(nullptr, &m_presentation, statusBar, parent, "objectTree")
    , m_engine(engine)
    , m_model(zel::EITreeAndLeafModel::create(engine))
    , m_renamer(engine, m_model,
                [this](const zel::KSLPath& before, const zel::KSLPath& after) { followRename(before, after); })
    , m_menuSource(this, m_model, &m_renamer)
{
    setHelpId(QStringLiteral("Object Tree"));
    setTreeLabelText(QStringLiteral("Objects"));
    zel::KSLObjectTree* objects = tree();
    objects->setObjectName(QStringLiteral("objectTree"));
    objects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    objects->setSelectionMode(QAbstractItemView::SingleSelection);
    setStateFormat(changedState(), palette().color(QPalette::Text), true, false);
    // The tree fits its name column to the longest name; a very long one is
    // elided in its row instead (whole in its tip and the status bar).
    connect(objects->header(), &QHeaderView::sectionResized, this, [objects](int column, int, int width) {
        const int widest = objects->fontMetrics().averageCharWidth() * c_nameColumnChars;
        if (column == 0 && width > widest)
            objects->header()->resizeSection(0, widest);
    });
    connect(objects, &QTreeWidget::currentItemChanged, this, &ObjectTreeView::selectObjectOfParameter);
    connect(objects, &QTreeWidget::itemExpanded, this, &ObjectTreeView::makeWaitingRows);
    // The tree's selection is told once a current parameter row's object is
    // selected again: a click or a key on the row clears the selection first.
    disconnect(objects, &QTreeWidget::itemSelectionChanged, this, nullptr);
    connect(objects, &QTreeWidget::itemSelectionChanged, this, [this] {
        keepObjectOfCurrentRowSelected();
        tellSelection();
    });
    setDefaultAction(m_menuSource.editAction());
    // The Delete key on a parameter row deletes nothing: the row is no object.
    const zel::refcnt_ptr<zel::PathContextAction> remove = m_menuSource.deleteAction();
    setDeleteAction(zel::refcnt_ptr<zel::PathContextAction>(new DemoPathAction(
        [this, remove](const DemoPathAction::Paths& selection) {
            return !isParameterRowCurrent() && remove->isApplicable(selection);
        },
        [remove](const DemoPathAction::Paths& selection, QWidget* parent) { remove->run(selection, parent); })));
    setShowHideActions(m_menuSource.showAction(), m_menuSource.hideAction());
    setTreeMenuSource(&m_menuSource);
    setObjectRenamer(&m_renamer);
    setModel(m_model);
    objects->viewport()->installEventFilter(this);
    doUpdateKSL();
}

ObjectTreeView::~ObjectTreeView() = default;

// The objects new to the tree or with other parameters than before are shown
// changed; a refresh that finds no change keeps the last ones.
void ObjectTreeView::doUpdateKSL()
{
    // Asked before the refresh: a removed item leaves the selection to a neighbour.
    const bool renamedWasSelected = !m_renamedTo.isRoot() && getSelected() == std::vector<zel::KSLPath>{m_renamedFrom};
    {
        const zel::KSLObjectTree::ColumnFitBatch batch(tree()); // the parameter rows too
        const QScopedValueRollback<bool> refreshing(m_refreshing, true);
        m_new.clear();
        ++m_update; // every object is to be read again
        TreeView::doUpdateKSL();
        m_changed = m_new;
        if (!m_changed.isEmpty())
            showChanged();
        showShownParameters();
    }
    selectAfterRefresh(renamedWasSelected);
}

// Rows about to be painted show their objects' parameters as they are now.
bool ObjectTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == tree()->viewport())
        showShownParameters();
    return TreeView::eventFilter(watched, event);
}

// The find bar searches every row of the objects made: a row that waits is
// made as the find comes to its object and its name matches, with its
// object's other rows.
void ObjectTreeView::lazyAddMatchingRows(zel::KSLTreeItem* item, const zel::Pattern& pattern)
{
    if (!rowsWait(item))
        return;
    const auto shown = m_parameters.constFind(item->getPath());
    if (shown == m_parameters.constEnd() || !shown->anyNameMatches(pattern))
        return;
    const zel::KSLObjectTree::ColumnFitBatch batch(tree());
    showParameters(item->getPath(), shown->parameters());
}

// An object's rows are made once they can show: when the object opens, or
// when its own row is about to be painted (a closed object with parameters
// shows that it can open). Until then its parameters wait as they were read,
// for the comparison that finds it changed. The path's text is its item's.
bool ObjectTreeView::addObject(const zel::KSLPath& path, const zel::KSLPath& after, bool hasChildren)
{
    if (!TreeView::addObject(path, after, hasChildren))
        return false;
    const zel::KSLTreeItem* added = tree()->lastAddedObject();
    const QString text = added && zel::IsSameText(added->getPath(), path.getFullPath()) ? added->getPath() : textOf(path);
    const ParamMap parameters = m_engine->getObjectParamsByPath(text, EngineInterface::Cache);
    if (!parameters.empty() && added && added->isExpanded())
        showParameters(text, parameters);
    else if (!parameters.empty())
        tree()->setColumnHidden(1, false); // as the object's first row would: its values' column
    m_parameters.insert(text, {parameters, m_update}); // an object added shows its parameters as they are
    if (m_refreshing)
        m_new.insert(text);
    return true;
}

void ObjectTreeView::updateObject(const zel::KSLPath& path)
{
    if (!isParameterRow(tree()->find(textOf(path), false)))
        TreeView::updateObject(path);
}

// An object whose parameters differ from what its rows showed is changed.
// The rows of the objects read are laid out anew, which may bring further
// objects into view: those are read too. An object about to show gets the
// rows it waited for first.
void ObjectTreeView::showShownParameters()
{
    zel::KSLObjectTree* objects = tree();
    if (!objects->isVisible())
        return;
    const int bottom = objects->viewport()->height();
    bool changed = false;
    for (QTreeWidgetItem* row = objects->itemAt(0, 0); row; row = objects->itemBelow(row)) {
        if (objects->visualItemRect(row).top() >= bottom)
            break;
        const QString path = objectPathOf(row);
        if (path.isEmpty())
            continue;
        makeWaitingRows(row);
        const auto before = m_parameters.find(path);
        if (before != m_parameters.end() && before->readAt == m_update)
            continue;
        const ParamMap parameters = m_engine->getObjectParamsByPath(path, EngineInterface::Cache);
        if (before != m_parameters.end() && before->holds(parameters)) {
            before->readAt = m_update;
            continue;
        }
        showParameters(path, parameters);
        if (before != m_parameters.end()) {
            m_changed.insert(path);
            changed = true;
        }
        m_parameters.insert(path, {parameters, m_update});
    }
    // An update that changed nothing shown keeps the last update's changes.
    if (changed)
        showChanged();
}

// Rows painted since the update got their look already: those that enter or
// leave the state get it again.
void ObjectTreeView::showChanged()
{
    const QSet<QString> before = std::exchange(m_shownChanged, m_changed);
    m_presentation.setChanged(m_changed);
    for (const QSet<QString>& from : {before, m_changed}) {
        for (const QString& path : from) {
            if (before.contains(path) != m_changed.contains(path) && tree()->find(path, false))
                updateObject(pathOf(path));
        }
    }
}

// Rows come before the child objects: an object whose first child is no
// row has its rows still to make, when it has parameters.
bool ObjectTreeView::rowsWait(const zel::KSLTreeItem* object)
{
    return object && !isParameterRow(object) && !(object->childCount() > 0 && isParameterRow(object->child(0)));
}

void ObjectTreeView::makeWaitingRows(QTreeWidgetItem* item)
{
    auto* object = dynamic_cast<zel::KSLTreeItem*>(item);
    if (!rowsWait(object))
        return;
    const auto shown = m_parameters.constFind(object->getPath());
    if (shown != m_parameters.constEnd() && !shown->isEmpty())
        showParameters(object->getPath(), shown->parameters());
}

ObjectTreeView::ShownParameters::ShownParameters(const ParamMap& parameters, int readAt)
    : readAt(readAt)
{
    m_texts.reserve(2 * int(parameters.size()));
    for (const auto& [name, value] : parameters)
        m_texts << name << value;
}

bool ObjectTreeView::ShownParameters::holds(const ParamMap& parameters) const
{
    if (m_texts.size() != 2 * int(parameters.size()))
        return false;
    auto text = m_texts.cbegin();
    for (const auto& [name, value] : parameters) {
        if (*text++ != name || *text++ != value)
            return false;
    }
    return true;
}

// As each row shows its name.
bool ObjectTreeView::ShownParameters::anyNameMatches(const zel::Pattern& pattern) const
{
    for (int i = 0; i + 1 < m_texts.size(); i += 2) {
        if (pattern.match(QStringView(QStringUtils::withVisibleControls(m_texts.at(i))).trimmed()))
            return true;
    }
    return false;
}

ParamMap ObjectTreeView::ShownParameters::parameters() const
{
    ParamMap parameters;
    for (int i = 0; i + 1 < m_texts.size(); i += 2)
        parameters.emplace_hint(parameters.end(), m_texts.at(i), m_texts.at(i + 1));
    return parameters;
}

zel::SearchBar* ObjectTreeView::searchBar() const
{
    return findChild<zel::SearchBar*>(QStringLiteral("SearchBar"));
}

// The rows come first, in name order, then the child objects.
void ObjectTreeView::showParameters(const QString& path, const ParamMap& parameters)
{
    zel::KSLTreeItem* object = tree()->find(path, false);
    if (!object)
        return;
    for (int i = object->childCount(); i-- > 0;) {
        auto* row = static_cast<zel::KSLTreeItem*>(object->child(i));
        if (isParameterRow(row) && !parameters.count(row->getName().second))
            deleteItem(row->getPath());
    }
    int index = 0;
    for (const auto& [name, value] : parameters) {
        QString rowPath; // written at its size: the row keeps it as its path
        rowPath.reserve(path.size() + 1 + name.size());
        rowPath.append(path).append(QLatin1Char('/')).append(name);
        zel::KSLTreeItem* row = tree()->addParam(rowPath, value);
        if (!row)
            continue;
        row->setSelectable(false); // the selection holds objects only
        if (object->indexOfChild(row) != index)
            object->insertChild(index, object->takeChild(object->indexOfChild(row)));
        ++index;
    }
}

// The renamed object once the engine has it, if the user kept the old one
// selected meanwhile; the object asked for once it is there, opened; with
// none selected yet, the first object, opened.
void ObjectTreeView::selectAfterRefresh(bool renamedWasSelected)
{
    if (!m_renamedTo.isRoot() && (exists(m_renamedTo) || !exists(m_renamedFrom))) {
        const zel::KSLPath renamed = std::exchange(m_renamedTo, zel::KSLPath());
        m_renamedFrom = zel::KSLPath();
        if (renamedWasSelected && exists(renamed))
            showAndSelect(renamed, false);
    }
    if (!m_wanted.isEmpty() && exists(pathOf(m_wanted))) {
        const zel::KSLPath wanted = pathOf(m_wanted);
        m_wanted.clear();
        showAndSelect(wanted);
    } else if (!tree()->currentItem() && tree()->topLevelItemCount() > 0) {
        showAndSelect(pathOf(static_cast<zel::KSLTreeItem*>(tree()->topLevelItem(0))->getPath()));
    }
}

void ObjectTreeView::showAndSelect(const zel::KSLPath& path, bool open)
{
    ensureItemsVisible({path});
    zel::KSLTreeItem* item = tree()->find(textOf(path), false);
    if (!item)
        return;
    if (open)
        item->setExpanded(true);
    tree()->setCurrentItem(item);
}

void ObjectTreeView::followRename(const zel::KSLPath& before, const zel::KSLPath& after)
{
    if (getSelected() != std::vector<zel::KSLPath>{before})
        return;
    m_renamedFrom = before;
    m_renamedTo = after;
}

// Parameter rows cannot be selected: with one of them current, its object is
// the selection, told to the observers once.
void ObjectTreeView::selectObjectOfParameter(QTreeWidgetItem* current)
{
    if (!isParameterRow(current) || selectionMode() != SingleSelectionMode)
        return;
    const QString object = objectPathOf(current);
    if (getSelected() == std::vector<zel::KSLPath>{pathOf(object)})
        return;
    {
        const QSignalBlocker quiet(tree());
        tree()->clearSelection();
        KSLTreeAdaptor::setSelected(object, true);
    }
    tellSelection();
}

// A click or a key that makes a parameter row current clears the selection
// (the row itself cannot be selected): its object is selected again.
void ObjectTreeView::keepObjectOfCurrentRowSelected()
{
    QTreeWidgetItem* current = tree()->currentItem();
    if (!isParameterRow(current) || !tree()->getSelected().empty())
        return;
    const QSignalBlocker quiet(tree());
    KSLTreeAdaptor::setSelected(objectPathOf(current), true);
}

void ObjectTreeView::tellSelection()
{
    emit selectionChanged();
    emit validSelection(tree()->getSelected().empty());
}

void ObjectTreeView::findText(const QString& text)
{
    zel::SearchBar* bar = searchBar();
    if (!bar)
        return;
    if (bar->isHidden())
        find();
    if (auto* box = bar->findChild<QComboBox*>())
        box->setEditText(text);
}

void ObjectTreeView::renameCurrentObject()
{
    renameInPlace(currentObjectPath()); // a parameter row gives way to its object
}

void ObjectTreeView::renameInPlace(const QString& path)
{
    if (path.isEmpty() || !exists(pathOf(path)))
        return;
    if (!m_menuSource.renameInPlaceAction()->isApplicable({pathOf(path)}))
        return; // a singleton keeps its name
    ensureItemAdded(pathOf(path));
    setCurrentItem(path);
    tree()->clearSelection();
    KSLTreeAdaptor::setSelected(path, true);
    m_menuSource.renameInPlaceAction()->run({pathOf(path)}, this);
}

void ObjectTreeView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        renameCurrentObject();
        event->accept();
        return;
    }
    TreeView::keyPressEvent(event);
}

QString ObjectTreeView::currentObjectPath() const
{
    return objectPathOf(tree()->currentItem());
}

bool ObjectTreeView::isParameterRowCurrent() const
{
    return isParameterRow(tree()->currentItem());
}

QString ObjectTreeView::objectPathAt(const QPoint& viewportPos) const
{
    return objectPathOf(tree()->itemAt(viewportPos));
}

QString ObjectTreeView::objectPathOf(const QTreeWidgetItem* item) const
{
    if (isParameterRow(item))
        item = item->parent();
    const auto* object = dynamic_cast<const zel::KSLTreeItem*>(item);
    return object ? object->getPath() : QString();
}

QString ObjectTreeView::objectPathOf(const zel::KSLPath& path) const
{
    if (zel::KSLTreeItem* item = tree()->find(textOf(path), false))
        return objectPathOf(item);
    return exists(path) ? textOf(path) : QString();
}

// A parameter's row is made with its object's other rows, if they wait.
QTreeWidgetItem* ObjectTreeView::itemForPath(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const zel::KSLPath object = pathOf(path);
    if (!tree()->find(path, false) && exists(object))
        ensureItemAdded(object);
    if (!tree()->find(path, false) && !object.isRoot() && exists(object.getParentObject())) {
        ensureItemAdded(object.getParentObject());
        makeWaitingRows(tree()->find(textOf(object.getParentObject()), false));
    }
    return tree()->find(path, false);
}
