/*
 * Shows the objects below one engine path, or in category mode those on the engine's selectable
 * paths, as rows with a Visibility box, a name and a type. An engine notification reaches
 * doUpdateKSL, which reads objects and boxes and either restores the selection or has refill
 * rebuild the rows from m_objects and m_boxes, two lists paired by index. The filters only choose
 * which entries become rows. Rows carry their object's path, and m_rememberedPath carries the
 * selection across rebuilds. User actions leave as signals holding a path, except a box click,
 * which sends its command to the engine.
 */
#include <zel/KSLObjectSelector.h>

#include <zel/ComboParamWgt.h>
#include <zel/EngineInterface.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ListParamWgt.h>
#include <zel/ListWidget.h>
#include <zel/NameTypeDialog.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>
#include <zel/StringUtilities.h>

#include <QIcon>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

const QString c_all = QStringLiteral("All");
const int c_pathRole = Qt::UserRole;

// The types listed, and whether their rows carry a Visibility box, when the
// engine names no allowed child types for the list path.
struct FixedType {
    const char* type;
    bool visibility;
    // False keeps a type out of the filter list while its visibility flag still counts, as for
    // "Res Particle Track". Category mode lists only types found in the filter list, so it leaves
    // such objects out.
    bool listed;
};

const FixedType c_fixedTypes[] = {
    {"Boundary", true, true},
    {"Chart", false, true},
    {"Clip Plane", false, true},
    {"Contour", true, true},
    {"Coord Frame", true, true},
    {"Default Instance Transform", false, true},
    {"Default Legend", true, true},
    {"Domain", false, true},
    {"Instance Transform", false, true},
    {"Isosurface", true, true},
    {"Legend", true, true},
    {"Line", true, true},
    {"Particle Track", true, true},
    {"Plane", true, true},
    {"Point", true, true},
    {"Polyline", true, true},
    {"Streamline", true, true},
    {"Subdomain", true, true},
    {"Surface Group", true, true},
    {"Text", true, true},
    {"Turbo Surface", true, true},
    {"Turbo Line", true, true},
    {"User Surface", true, true},
    {"Vector", true, true},
    {"Volume", true, true},
    {"Wireframe", true, true},
    {"Res Particle Track", true, false},
};

// The order must match the headings given to setColumns in buildLayout.
enum Column { BoxColumn = 0, NameColumn = 1, TypeColumn = 2 };

} // namespace

// The name serves twice: as the widget's object name and, through m_typeName, as the last part of
// the path getPath builds; a null name leaves that part empty. fillTypes has to run before
// buildLayout, which hands m_typeList to the combo.
KSLObjectSelector::KSLObjectSelector(QWidget* parent, const char* name, const QString& parentPath, bool categoryMode,
                                     bool updateNow, bool commandEditorEntry)
    : KSLObjectWidget(parent, name)
    , m_nameFilter(QStringLiteral("*"), Qt::CaseSensitive, QRegExp::Wildcard)
    , m_typeFilter(c_all)
    , m_typeName(name ? QString::fromLatin1(name) : QString())
    , m_parentPath(parentPath)
    , m_categoryMode(categoryMode)
    , m_newObjectTitle(zel::QUserMsg("New Object"))
{
    connect(EngineInterface::instance(), &EngineInterface::notify, this, &KSLObjectSelector::update);
    fillTypes();
    setWindowTitle(zel::QUserMsg("Object Selector"));
    buildLayout(commandEditorEntry);
    setHelpId(QStringLiteral("Object Selector"));
    // The zero timer puts the first fill off until the event loop runs, outside construction; with
    // this as its context, it is dropped if the selector is destroyed first.
    if (updateNow)
        QTimer::singleShot(0, this, &KSLObjectSelector::forceUpdate);
}

KSLObjectSelector::~KSLObjectSelector() = default;

// Falls back on c_fixedTypes only when the engine names no types. The engine's types are listed in
// title case because getObjectList converts the types of objects the same way, and the two are
// compared as plain text. They get no box.
void KSLObjectSelector::fillTypes()
{
    m_typeList << c_all;
    const std::set<QString> allowed = EngineInterface::instance()->getAllowedChildTypes(getPath());
    if (!allowed.empty()) {
        for (const QString& type : allowed) {
            const QString title = QStringUtils::toTitleCase(type);
            m_typeList << title;
            m_visibilityTable.insert(title, false);
        }
        return;
    }
    for (const FixedType& fixed : c_fixedTypes) {
        const QString type = QString::fromLatin1(fixed.type);
        if (fixed.listed)
            m_typeList << type;
        if (fixed.visibility)
            m_visibilityTable.insert(type, true);
    }
}

void KSLObjectSelector::buildLayout(bool commandEditorEntry)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_filterCombo = new ComboParamWgt(false, this, "Filter", QString(), false);
    m_filterCombo->setLabel(zel::QUserMsg("Filter"));
    m_filterCombo->setValueList(m_typeList);
    m_filterCombo->setValue(c_all);
    m_filterCombo->makeEditable(true);
    layout->addWidget(m_filterCombo);

    const int buttons = ListParamWgt::NewButton | ListParamWgt::EditButton | ListParamWgt::DeleteButton
                        | (commandEditorEntry ? ListParamWgt::OptionMenuItem : 0);
    m_objectList = new ListParamWgt(this, "Object List", QString(), buttons, false, true);
    m_objectList->setColumns({QStringLiteral(" "), zel::QUserMsg("Name "), zel::QUserMsg("Type ")});
    m_objectList->getListView()->setAllColumnsShowFocus(true);
    m_objectList->setOptionButton(zel::QUserMsg("Edit in Command Editor"), QIcon());
    layout->addWidget(m_objectList);

    // Queued: the combo commits a choice made with the arrow keys only after it announced it.
    connect(m_filterCombo, &ComboParamWgt::activated, this, &KSLObjectSelector::setTypeFilter, Qt::QueuedConnection);
    connect(m_filterCombo, &ComboParamWgt::textChanged, this, &KSLObjectSelector::setNameFilter);
    connect(m_objectList, &ListParamWgt::currentChanged, this, &KSLObjectSelector::updateActiveButtons);
    // The list enables Delete on its own at every selection change; the rule
    // for objects that may not be deleted follows it.
    connect(m_objectList->getListView(), &QTreeWidget::itemSelectionChanged, this,
            [this] { updateActiveButtons(selectedItem()); });
    connect(m_objectList, &ListParamWgt::clicked, this, &KSLObjectSelector::clickedItem);
    // From here on the box may differ from m_boxes. If the user ticks a box and the engine still
    // reports the object as off, the states read equal the old ones, and only this flag makes
    // doUpdateKSL rebuild the row.
    connect(m_objectList->getListView(), &QTreeWidget::itemChanged, this, [this] { m_boxesChanged = true; });
    connect(m_objectList, &ListParamWgt::doubleClicked, this, &KSLObjectSelector::activateItem);
    connect(m_objectList, &ListParamWgt::newActivated, this, &KSLObjectSelector::newObject);
    connect(m_objectList, &ListParamWgt::editActivated, this, &KSLObjectSelector::editSelection);
    connect(m_objectList, &ListParamWgt::deleteActivated, this, &KSLObjectSelector::deleteSelection);
    connect(m_objectList, &ListParamWgt::optionActivated, this, &KSLObjectSelector::editSelectionAsKSL);
}

QString KSLObjectSelector::getPath() const
{
    return m_parentPath + QLatin1Char('/') + m_typeName;
}

bool KSLObjectSelector::hasSelection() const
{
    return m_objectList && m_objectList->hasSelection();
}

QString KSLObjectSelector::getObjectType(const QString& name) const
{
    for (const Entry& entry : m_objects) {
        if (entry.name == name)
            return entry.type;
    }
    return QString();
}

// An object not in m_objects keeps an empty path here, and pathOf then makes one from type and
// name. No row can be selected for it yet, but m_rememberedPath holds that path, so a later update
// that lists an object under it selects the row.
void KSLObjectSelector::setSelected(const QStringPair& nameAndType)
{
    Entry selection{nameAndType.first, nameAndType.second, QString()};
    for (const Entry& entry : m_objects) {
        if (entry.name == selection.name && entry.type == selection.type) {
            selection.path = entry.path; // a nested object is selected by its own path
            break;
        }
    }
    refill(&selection);
}

QList<KSLObjectSelector::Entry> KSLObjectSelector::getObjectList()
{
    EngineInterface* engine = EngineInterface::instance();
    QList<Entry> objects;
    QString type;
    QString name;
    if (!m_categoryMode) {
        for (const QString& child : engine->getChildList(getPath())) {
            QStringUtils::splitObjectTypeAndName(child, type, name);
            objects.append({name, QStringUtils::toTitleCase(type), QString()});
        }
        return objects;
    }
    // Every component of every path is an object; each keeps the path that leads to it.
    for (const QString& path : engine->getObjectPathsByCategory(QStringLiteral("selectable"))) {
        QString prefix;
        for (const QString& part : path.trimmed().split(QLatin1Char('/'))) {
            if (part.isEmpty())
                continue;
            // Grows before the type check, so an object below a type that is not listed still gets
            // its full path. "/A:x/B:y" leads to "/A:x" for the first part and "/A:x/B:y" for the
            // second.
            prefix += QLatin1Char('/') + part;
            QStringUtils::splitObjectTypeAndName(part, type, name);
            const QString title = QStringUtils::toTitleCase(type);
            if (m_typeList.contains(title))
                objects.append({name, title, prefix});
        }
    }
    return objects;
}

// The rows are built again only when what they show changed: the objects
// listed or the state of a box, the engine's or one the user set.
void KSLObjectSelector::doUpdateKSL()
{
    QList<Entry> objects = getObjectList();
    std::vector<bool> boxes = boxStates(objects);
    if (m_objectList && !m_boxesChanged && objects == m_objects && boxes == m_boxes) {
        selectRemembered();
        return;
    }
    // Both lists are replaced together because refill pairs them by index; refill is told not to
    // read the boxes a second time.
    m_objects = std::move(objects);
    m_boxes = std::move(boxes);
    refill(nullptr, false);
}

// One map of every object's Visibility for all rows, asked once per update.
std::vector<bool> KSLObjectSelector::boxStates(const QList<Entry>& objects) const
{
    const ParamMap visibility = EngineInterface::instance()->getParamForAllObjects(QStringLiteral("Visibility"));
    std::vector<bool> boxes;
    boxes.reserve(static_cast<std::size_t>(objects.size()));
    for (const Entry& entry : objects) {
        bool on = false;
        // A type without a box counts as off, so a Visibility change on it causes no rebuild. An
        // object missing from the map counts as off too.
        if (m_visibilityTable.value(entry.type, false)) {
            const auto value = visibility.find(pathOf(entry));
            on = value != visibility.end() && QStringUtils::isTrue(value->second);
        }
        boxes.push_back(on);
    }
    return boxes;
}

// Used when the rows stay as they are. The row is found by its path; with an empty path, or one no
// row has because a filter hides the object, the selection is cleared.
void KSLObjectSelector::selectRemembered()
{
    ListWidget* view = m_objectList->getListView();
    QTreeWidgetItem* remembered = nullptr;
    for (int i = 0; !m_rememberedPath.isEmpty() && !remembered && i < view->topLevelItemCount(); ++i) {
        if (rowPath(view->topLevelItem(i)) == m_rememberedPath)
            remembered = view->topLevelItem(i);
    }
    if (remembered) {
        view->setCurrentItem(remembered);
        view->scrollTo(remembered);
    } else {
        view->clearSelection();
        view->setCurrentItem(nullptr);
    }
    // Setting the same current row again emits no selection change, so the Delete button is
    // brought up to date by hand.
    updateActiveButtons(selectedItem());
}

void KSLObjectSelector::update()
{
    if (EngineInterface::instance()->checkUpdate(getPath()))
        forceUpdate();
}

// Goes straight to doUpdateKSL, past the visible, initialized and skip checks of
// KSLObjectWidget::updateKSL, so the list follows the engine even while hidden.
void KSLObjectSelector::forceUpdate()
{
    doUpdateKSL();
}

QString KSLObjectSelector::pathOf(const Entry& entry)
{
    return entry.path.isEmpty() ? QStringUtils::typeNameToPath(entry.type, entry.name) : entry.path;
}

// Rows are identified by this path and not by the name column, whose text withVisibleControls may
// have altered.
QString KSLObjectSelector::rowPath(const QTreeWidgetItem* item)
{
    return item->data(NameColumn, c_pathRole).toString();
}

// Rows are built off the view and added in one batch: a refill runs after every engine update.
void KSLObjectSelector::refill(const Entry* selection, bool readBoxes)
{
    if (!m_objectList)
        return;
    ListWidget* view = m_objectList->getListView();
    // Deletes the old rows, so no QTreeWidgetItem pointer taken before a refill may be used after
    // it.
    view->clear();
    if (selection) {
        m_rememberedPath = pathOf(*selection);
        // The filters must not hide the object to be selected: a filter on another type goes back
        // to All, one on its own type stays, and the name filter below is opened in either case.
        if (selection->type != m_typeFilter) {
            m_typeFilter = c_all;
            if (m_filterCombo)
                m_filterCombo->setValue(c_all);
        }
        if (m_nameFilter.pattern() != QLatin1String("*"))
            m_nameFilter.setPattern(QStringLiteral("*"));
    }

    if (readBoxes)
        m_boxes = boxStates(m_objects);
    // Stays false through the rebuild: the new rows get their check state before they join the
    // view, when no itemChanged is emitted.
    m_boxesChanged = false;
    QList<QTreeWidgetItem*> rows;
    QTreeWidgetItem* selected = nullptr;
    for (std::size_t index = 0; index < m_boxes.size(); ++index) {
        const Entry& entry = m_objects[static_cast<int>(index)];
        // indexIn searches anywhere in the name, so the pattern "Pl*" keeps both "Plane 1" and "My
        // Plane", while the case-sensitive match drops "plane 1".
        if (m_nameFilter.indexIn(entry.name) == -1 || (m_typeFilter != c_all && m_typeFilter != entry.type))
            continue;
        const QString path = pathOf(entry);
        auto* row = new QTreeWidgetItem;
        // Qt's default flags make every row checkable; only rows with a box are.
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (m_visibilityTable.value(entry.type, false)) {
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(BoxColumn, m_boxes[index] ? Qt::Checked : Qt::Unchecked);
        }
        // A name the engine brought shows its line breaks and tabs on its one row.
        row->setText(NameColumn, QStringUtils::withVisibleControls(entry.name));
        row->setText(TypeColumn, entry.type);
        row->setData(NameColumn, c_pathRole, path);
        if (!selected && path == m_rememberedPath)
            selected = row;
        rows.append(row);
    }

    view->setUpdatesEnabled(false);
    view->addTopLevelItems(rows);
    view->sortItems(NameColumn, Qt::AscendingOrder);
    if (selected) {
        view->setCurrentItem(selected);
        view->scrollTo(selected); // after sorting, so the row is where the view scrolls to
    }
    for (int column = 0; column < view->columnCount(); ++column)
        view->resizeColumnToContents(column);
    view->setUpdatesEnabled(true);
    updateActiveButtons(selectedItem());
}

QTreeWidgetItem* KSLObjectSelector::selectedItem() const
{
    return m_objectList ? m_objectList->getListView()->selectedItem() : nullptr;
}

void KSLObjectSelector::setNameFilter(const QString& text)
{
    m_nameFilter.setPattern(text + QLatin1Char('*'));
    m_typeFilter = c_all;
    refill();
}

// Text that is not a listed type leaves both filters alone, so a partly typed name that gets here
// does not undo the name filter. A listed type replaces the name filter; the two are not combined.
void KSLObjectSelector::setTypeFilter()
{
    if (!m_filterCombo)
        return;
    const QString value = m_filterCombo->getValue();
    if (!m_typeList.contains(value))
        return;
    m_nameFilter.setPattern(QStringLiteral("*"));
    m_typeFilter = value;
    refill();
}

// Writes the command for one object. A path of one part, split into type "Plane" and name "P1",
// gives "PLANE:P1", "Visibility = 1" and "END" on separate lines. The empty part before a leading
// slash is skipped, so it does not make a top-level object look nested.
QString KSLObjectSelector::visibilityCommand(const zel::KSLValue& madePath, bool visible)
{
    const QString path = zel::qText(madePath);
    const QString value = visible ? QStringLiteral("1") : QStringLiteral("0");
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() > 1) { // a nested object is reached through the blocks of its parents
        zel::KSLParamSet visibility;
        visibility.add(zel::KSLValue::literal("Visibility"), zel::KSLValue::literal(visible ? "1" : "0"));
        return QStringUtils::createKSLFromParamMap(madePath, visibility);
    }
    QString type;
    QString name;
    QStringUtils::splitObjectTypeAndName(parts.value(0), type, name);
    return type.toUpper() + QLatin1Char(':') + name + QStringLiteral("\nVisibility = ") + value
           + QStringLiteral("\nEND\n");
}

void KSLObjectSelector::clickedItem(QTreeWidgetItem* item, int column)
{
    if (!item || column != BoxColumn || !(item->flags() & Qt::ItemIsUserCheckable))
        return;
    const bool visible = item->checkState(BoxColumn) == Qt::Checked;
    const auto path = zel::makeKSLValue(rowPath(item), QStringLiteral("object path"));
    // A name the engine brought may hold what no command can carry: the box
    // goes back to the object's state and nothing is sent.
    if (zel::refuseKSL(path)) {
        const QSignalBlocker blocker(item->treeWidget());
        item->setCheckState(BoxColumn, visible ? Qt::Unchecked : Qt::Checked);
        return;
    }
    sendKSL(visibilityCommand(*path, visible));
    // With no path remembered, the rebuild that follows the box change selects no row.
    m_rememberedPath.clear();
}

// The path is remembered before the signal goes out, so an update started by a receiver already
// restores this row.
void KSLObjectSelector::activateItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_rememberedPath = rowPath(item);
    emit objectSelected(m_rememberedPath);
}

void KSLObjectSelector::editSelection()
{
    activateItem(selectedItem());
}

void KSLObjectSelector::editSelectionAsKSL()
{
    if (QTreeWidgetItem* item = selectedItem()) {
        m_rememberedPath = rowPath(item);
        emit objectSelectedForKSL(m_rememberedPath);
    }
}

// Only asks for the deletion: the row stays until an update finds the object gone from the
// engine's list.
void KSLObjectSelector::deleteItem(QTreeWidgetItem* item)
{
    if (item)
        emit objectDeleted(rowPath(item));
}

void KSLObjectSelector::deleteSelection()
{
    deleteItem(selectedItem());
}

// Outside category mode any selected row may be deleted. In category mode the type must be in the
// engine's deletable set, which is searched in upper case: "Clip Plane" is looked up as "CLIP
// PLANE".
void KSLObjectSelector::updateActiveButtons(QTreeWidgetItem* item)
{
    if (!m_objectList)
        return;
    bool enabled = item != nullptr;
    if (item && m_categoryMode) {
        const std::set<QString>& deletable =
            EngineInterface::instance()->getTypesByCategory(QStringLiteral("deletable"));
        enabled = deletable.count(item->text(TypeColumn).toUpper()) > 0;
    }
    m_objectList->setButtonEnabled(ListParamWgt::DeleteButton, enabled);
}

// A cancelled dialog emits nothing. The dialog's pair holds the name first and the type second,
// the reverse of the order typeNameToPath takes.
void KSLObjectSelector::newObject()
{
    QStringList types;
    for (const QString& type : EngineInterface::instance()->getAllowedChildTypes(getPath()))
        types << type;
    bool accepted = false;
    const QByteArray objectName = m_typeName.toLatin1();
    const QStringPair chosen =
        NameTypeDialog::getNameType(m_newObjectTitle, QString(), types, 0, &accepted, this, objectName.constData(),
                                    m_parentPath, nullptr, nullptr, QString(), false, nullptr, nullptr);
    if (accepted)
        emit newObjectRequested(QStringUtils::typeNameToPath(chosen.second, chosen.first));
}
