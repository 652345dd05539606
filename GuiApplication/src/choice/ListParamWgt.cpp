/*
 * Shows a list of rows beside a column of tool buttons and a context menu, and turns the rows into
 * a parameter value. The table s_actions describes the predefined actions; their buttons, menu
 * entries, signals and toggles follow from it, tied together by an entry slot shared by m_buttons
 * and m_entries. The value is made of all selectable rows or of the selected ones, as m_allRows
 * says. Selection changes made while m_filling is set stay silent, and others pass through
 * selectionEdited to the editor. updateButtonStatus follows both kinds of change.
 */
#include <zel/ListParamWgt.h>

#include <zel/EngineInterface.h>
#include <zel/KSLValueRefusal.h>
#include <zel/ListWidget.h>
#include <zel/QStringUtils.h>
#include <zel/QUserMsg.h>

#include "core/StoreImages.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelection>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Slots 0 to 11 belong to the predefined actions; entries added by addUserMenuItem start at 12.
constexpr int c_predefinedEntries = 12;
// The option button and the option menu entry are separate actions but share this slot.
constexpr int c_optionEntry = 4;
// updateButtonStatus enables the actions of these bits when a row is selected and disables them
// otherwise.
constexpr int c_selectionDependent = 0x3EE;
// Together with c_bottomButtons this covers each of the 16 low bits once (0xF3DF + 0xC20 =
// 0xFFFF), so no button is made twice.
constexpr int c_withoutBottomButtons = 0xF3DF; // all but the option button, Hybrid and Conservative
constexpr int c_bottomButtons = 0xC20;

} // namespace

// One predefined action: its bit, button and menu entry, and what it emits.
struct ListParamWgt::Action
{
    int bit;
    int entry;            // entry slot, also the index of its button
    bool hasButton;
    bool hasEntry;
    const char* icon;     // null: no icon
    const char* toolTip;  // null: none
    const char* menuText;
    bool translated;      // the menu text goes through the translation
    bool separator;       // a separator goes before the entry
    void (ListParamWgt::*signal)();
    // Null only for the action without a button, as addPredefinedAction connects it just for
    // buttons.
    void (ListParamWgt::*toggleSlot)(bool);
};

using W = ListParamWgt;

// In the order in which addPredefinedButtons handles the bits.
const ListParamWgt::Action ListParamWgt::s_actions[] = {
    {W::NewButton, 0, true, true, "new.xpm", "New", "New...", true, false, &W::newActivated, &W::toggleNew},
    {W::EditButton, 1, true, true, "edit.xpm", "Edit", "Edit...", true, false, &W::editActivated, &W::toggleEdit},
    {W::CopyButton, 2, true, true, "Duplicate.xpm", "Copy", "Copy...", true, false, &W::copyActivated, &W::toggleCopy},
    {W::LoadKeyframeButton, 5, true, true, "edit.xpm", "Edit Keyframe", "Edit Keyframe", true, false,
     &W::loadKeyframeActivated, &W::toggleLoadKeyframe},
    {W::SaveKeyframeButton, 6, true, true, "SaveQX.xpm", "Set Keyframe", "Set Keyframe", true, false,
     &W::saveKeyframeActivated, &W::toggleSaveKeyframe},
    {W::UpArrowButton, 7, true, true, "up.xpm", "Move Up", "Move Up", true, false, &W::moveUpActivated,
     &W::toggleUpArrow},
    {W::DownArrowButton, 8, true, true, "down.xpm", "Move Down", "Move Down", true, false, &W::moveDownActivated,
     &W::toggleDownArrow},
    {W::DeleteButton, 3, true, true, "trash.xpm", "Delete", "Delete", true, true, &W::deleteActivated,
     &W::toggleDelete},
    {W::OptionButton, c_optionEntry, true, false, nullptr, nullptr, nullptr, false, false, &W::optionActivated,
     &W::toggleOption},
    {W::OptionMenuItem, c_optionEntry, false, true, nullptr, nullptr, "Option", false, true, &W::optionActivated,
     nullptr},
    {W::HybridButton, 9, true, true, "Hybrid.xpm", "Set all Variables to use Hybrid Values", "Use Hybrid Values", true,
     true, &W::hybridActivated, &W::toggleHybrid},
    {W::ConservativeButton, 10, true, true, "Conservative.xpm", "Set all Variables to use Conservative Values",
     "Use Conservative Values", true, false, &W::conservativeActivated, &W::toggleConservative},
    {W::InfoButton, 11, true, true, "info.png", "Get Information on the Item", "View Information", true, false,
     &W::infoActivated, &W::toggleInfo},
};

namespace {

QString translated(const char* text)
{
    return zel::QUserMsg(text);
}

// A fixed policy gives a gap of that height; an expanding one with height 0 takes the room left
// over and pushes later buttons down.
void addGap(QVBoxLayout* layout, int height, QSizePolicy::Policy vertical)
{
    layout->addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, vertical));
}

} // namespace

ListParamWgt::ListParamWgt(QWidget* parent, const char* name, QString objectPath, int buttonMask, bool allRows,
                           bool stretch)
    : ParamWgt(parent, name, std::move(objectPath))
    , m_allRows(allRows)
    , m_list(new ListWidget(this))
    , m_menu(new QMenu(this))
    , m_entries(c_predefinedEntries, nullptr)
{
    paramLayout()->setContentsMargins(0, 0, 0, 0);
    // The tree is used as a flat list: rows cannot be opened and have no root decoration.
    m_list->setItemsExpandable(false);
    m_list->setIndentation(1);
    m_list->setRootIsDecorated(false);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ListParamWgt::selectionEdited);
    connect(m_list, &QTreeWidget::itemClicked, this, &ListParamWgt::clicked);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { emit doubleClicked(item); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { emit currentChanged(item); });
    connect(m_list, &ListWidget::rightClicked, this, &ListParamWgt::popupMenu);
    connect(m_list, &ListWidget::deletePressed, this, &ListParamWgt::deleteKeyPressed);

    m_toolBar = new QFrame(this);
    m_buttonLayout = new QVBoxLayout(m_toolBar);
    m_buttonLayout->setSpacing(2);
    addGap(m_buttonLayout, 25, QSizePolicy::Fixed);

    // The layout fills from top to bottom, so the order counts: ordinary buttons, then the stretch
    // if asked for, then the bottom group below it.
    addPredefinedButtons(buttonMask & c_withoutBottomButtons);
    if (stretch)
        addButtonSpacer();
    addPredefinedButtons(buttonMask & c_bottomButtons);

    // The holder has no parent yet; adding it to the layout gives it one, and the list and tool
    // bar move into it in the same way.
    auto* holder = new QFrame;
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_list);
    holderLayout->addWidget(m_toolBar);
    paramLayout()->addWidget(holder);
}

ListParamWgt::~ListParamWgt() = default;

// --- Parts ---------------------------------------------------------------------------

ListWidget* ListParamWgt::getListView() const
{
    return m_list;
}

// Null when no such button was made; the same holds for the getters below.
QToolButton* ListParamWgt::getNewButton() const
{
    return m_buttons[0];
}

QToolButton* ListParamWgt::getEditButton() const
{
    return m_buttons[1];
}

QToolButton* ListParamWgt::getCopyButton() const
{
    return m_buttons[2];
}

QToolButton* ListParamWgt::getDeleteButton() const
{
    return m_buttons[3];
}

QToolButton* ListParamWgt::getOptionButton() const
{
    return m_buttons[c_optionEntry];
}

QToolButton* ListParamWgt::getInfoButton() const
{
    return m_buttons[11];
}

void ListParamWgt::setLabel(const QString& text)
{
    if (m_label)
        m_label->setText(text);
}

void ListParamWgt::showToolBar(bool p_isVisible)
{
    m_toolBar->setVisible(p_isVisible);
}

// --- Columns and rows ----------------------------------------------------------------

void ListParamWgt::setColumns(const QStringList& headers)
{
    m_list->setColumnCount(headers.size());
    m_list->setHeaderLabels(headers);
}

void ListParamWgt::setColumnAlignment(int column, Qt::AlignmentFlag alignment)
{
    m_list->setColumnAlignment(column, alignment);
}

// Surplus widths are ignored and columns without one keep their width.
void ListParamWgt::setColumnWidths(QList<int> widths)
{
    for (int column = 0; column < widths.size() && column < m_list->columnCount(); ++column)
        m_list->setColumnWidth(column, widths.at(column));
}

void ListParamWgt::setColumnWidthsNormalized(QList<float> fractions)
{
    // A hidden widget may not have its final width yet, so the fractions wait for the next show or
    // resize event.
    if (!isVisible()) {
        m_pendingWidths = fractions;
        return;
    }
    const int width = m_list->width();
    // With a width of 400 and a fraction of 0.25 the column gets 99 pixels; the pixel taken off
    // keeps columns whose fractions add up to 1 within the list.
    for (int column = 0; column < fractions.size() && column < m_list->columnCount(); ++column)
        m_list->setColumnWidth(column, static_cast<int>(width * fractions.at(column) - 1.0));
}

void ListParamWgt::resizeColumnsToFit()
{
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
}

void ListParamWgt::sortItems(int column, Qt::SortOrder order)
{
    m_list->sortItems(column, order);
}

void ListParamWgt::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The stored fractions are not cleared after use, so each later resize divides the new width
    // again.
    if (!m_pendingWidths.isEmpty())
        setColumnWidthsNormalized(m_pendingWidths);
}

void ListParamWgt::showEvent(QShowEvent* event)
{
    ParamWgt::showEvent(event);
    if (!m_pendingWidths.isEmpty())
        setColumnWidthsNormalized(m_pendingWidths);
}

void ListParamWgt::setListItems(const QStringList& items, const QStringList& selected)
{
    // The old flag is restored rather than cleared, so a fill inside another one does not end the
    // outer guard.
    const bool wasFilling = m_filling;
    m_filling = true;
    fillRows(items, selected);
    m_filling = wasFilling;
    // selectionEdited stayed silent during the fill, so the buttons are brought up to date here.
    updateButtonStatus();
}

// The rows in one insertion and the selection in one change, so that a long
// list updates the buttons once, not once per selected row.
void ListParamWgt::fillRows(const QStringList& items, const QStringList& selected)
{
    // Clearing also ends the old selection; what is to stay selected must be named in selected.
    m_list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(items.size());
    for (const QString& text : items)
        rows << newRow(text);
    m_list->addTopLevelItems(rows);
    selectRows(selected);
}

// An item the value's list cannot carry (a "," would make it two, a line
// break end the command) is shown, but cannot be chosen: it is greyed, and
// its tool tip says why.
QTreeWidgetItem* ListParamWgt::newRow(const QString& text) const
{
    auto* row = new QTreeWidgetItem(QStringList{text});
    if (!zel::fitsKSLList(text)) {
        // Without the selectable flag the row is passed over by selectRows and getValue as well.
        row->setFlags(row->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        row->setToolTip(0, zel::kslItemRefusal(text, QStringLiteral("item of ") + getName()));
    }
    return row;
}

// Selects exactly the top-level rows whose first column is one of the texts,
// as runs of neighbouring rows in one selection change.
void ListParamWgt::selectRows(const QStringList& texts)
{
    // A text found in several rows selects all of them; a text found in none is ignored.
    const QSet<QString> wanted(texts.begin(), texts.end());
    QAbstractItemModel* model = m_list->model();
    // Whole rows given as ranges: asking the selection model to widen them
    // merges each with all before it, quadratic in the number of runs.
    const int lastColumn = qMax(0, m_list->columnCount() - 1);
    QItemSelection selection;
    int first = -1;
    int runStart = -1;
    const int rows = m_list->topLevelItemCount();
    // Runs one step past the last row, where item is null, to close a run that reaches the end.
    // With rows a, b, c, d and a, b, d wanted, the ranges are 0 to 1 and 3 to 3.
    for (int row = 0; row <= rows; ++row) {
        const QTreeWidgetItem* item = row < rows ? m_list->topLevelItem(row) : nullptr;
        const bool selected = item && (item->flags() & Qt::ItemIsSelectable) && wanted.contains(item->text(0));
        if (selected && runStart < 0)
            runStart = row;
        if (selected && first < 0)
            first = row;
        if (!selected && runStart >= 0) {
            selection.append(QItemSelectionRange(model->index(runStart, 0), model->index(row - 1, lastColumn)));
            runStart = -1;
        }
    }
    // Replaces the former selection in one step; an empty selection simply clears it.
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first >= 0)
        m_list->scrollTo(m_list->topLevelItem(first));
}

// Takes refused rows too, unlike getValue.
void ListParamWgt::getAllValues(std::vector<QString>& values) const
{
    values.clear();
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        values.push_back(m_list->topLevelItem(row)->text(0));
}

bool ListParamWgt::hasSelection() const
{
    return m_list->selectionModel()->hasSelection();
}

QStringList ListParamWgt::getSelection() const
{
    QStringList texts;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        texts << item->text(0);
    return texts;
}

// --- Value ---------------------------------------------------------------------------

// The rows that count are the items of the value's list, which joins them;
// a row the list cannot carry is never chosen, and counts for nothing.
QString ListParamWgt::getValue() const
{
    QStringList items;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        if ((m_allRows || item->isSelected()) && (item->flags() & Qt::ItemIsSelectable))
            items << item->text(0);
    }
    const auto list = zel::makeKSLList(items, QStringLiteral("item of ") + getName());
    // Having nothing to list gives a single space, not an empty text.
    return !list || list->empty() ? QStringLiteral(" ") : zel::qText(*list);
}

// With every row counted the value is the rows. Otherwise it is the selection:
// the rows stay, those the value names are selected and any missing appended,
// so a value read back from the engine is written back unchanged.
bool ListParamWgt::doSetValue(const QString& value)
{
    const QStringList parts = QStringUtils::qStringToQStringList(value, QLatin1Char(','));
    if (m_allRows) {
        setListItems(parts, {});
        return true;
    }
    // Empty parts, as from "a,,b", name no row.
    QStringList named;
    for (const QString& part : parts)
        if (!part.isEmpty())
            named << part;
    std::vector<QString> rows;
    getAllValues(rows);
    // With the rows a and b, the value "b,c" appends c and selects b and c; a stays unselected.
    const QSet<QString> present(rows.begin(), rows.end());
    QList<QTreeWidgetItem*> missing;
    for (const QString& text : qAsConst(named))
        if (!present.contains(text))
            missing << newRow(text);

    // Guards both steps; otherwise selecting the rows would send the value just set back out as a
    // user's choice.
    const bool wasFilling = m_filling;
    m_filling = true;
    m_list->addTopLevelItems(missing);
    selectRows(named);
    m_filling = wasFilling;
    updateButtonStatus();
    return true;
}

// Replaces the rows by the names of a category's objects and selects those named in the
// comma-separated text; names outside the category are ignored.
void ListParamWgt::setValue(const QString& category, const QString& selection)
{
    QStringList names;
    for (const auto& object : EngineInterface::instance()->getObjectsByCategory(category))
        names << object.second;
    setListItems(names, QStringUtils::qStringToQStringList(selection, QLatin1Char(',')));
}

// While rows are filled by program the buttons follow once, at the end.
void ListParamWgt::selectionEdited()
{
    if (m_filling)
        return;
    updateButtonStatus();
    // With all rows counting, the selection is not part of the value, so nothing is announced.
    if (m_allRows)
        return;
    // The user's choice is the value: it reaches the editor as a state line.
    emitValueChange();
    valueChange(QString());
}

// --- Actions -------------------------------------------------------------------------

const ListParamWgt::Action* ListParamWgt::actionForEntry(int entry)
{
    for (const Action& action : s_actions) // both option actions announce the same signal
        if (action.entry == entry)
            return &action;
    return nullptr;
}

void ListParamWgt::addPredefinedButtons(int mask)
{
    // The table's order, not that of the bits, decides where buttons and entries go.
    for (const Action& action : s_actions)
        if (mask & action.bit)
            addPredefinedAction(action);
    // New actions start out matching the current selection.
    updateButtonStatus();
}

void ListParamWgt::addPredefinedAction(const Action& action)
{
    if (action.hasButton) {
        auto* button = new QToolButton(m_toolBar);
        m_buttons[action.entry] = button;
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setAutoRaise(true);
        if (action.icon) {
            QIcon icon;
            icon.addPixmap(*zel::StoreImages::pixmap(QString::fromLatin1(action.icon)), QIcon::Normal, QIcon::Off);
            button->setIcon(icon);
        }
        connect(button, &QToolButton::clicked, this, action.signal);
        // Only checkable buttons emit toggled; the slot then carries the state over to the menu
        // entry.
        connect(button, &QToolButton::toggled, this, action.toggleSlot);
        if (action.toolTip)
            button->setToolTip(translated(action.toolTip));
        m_buttonLayout->addWidget(button);
    }
    if (action.hasEntry) {
        if (action.separator)
            m_menu->addSeparator();
        const QString text = action.translated ? translated(action.menuText) : QString::fromLatin1(action.menuText);
        // The entry has no connection of its own: popupMenu compares what the menu returns with
        // m_entries and acts on it.
        m_entries[action.entry] = m_menu->addAction(text);
    }
}

void ListParamWgt::addButtonSpacer()
{
    addGap(m_buttonLayout, 0, QSizePolicy::Expanding);
}

// Returns the index that setUserButtonEnabled takes, counted from 0 apart from the menu slots.
// receiver and member may be null, leaving the button unconnected; member is a string made by SLOT
// or SIGNAL.
int ListParamWgt::addUserButton(const char* name, const char* toolTip, QWidget* receiver, const char* member,
                                const QIcon& icon, bool menuEntry)
{
    const int index = m_userButtons.size();
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(QString::fromUtf8(name));
    m_buttonLayout->addWidget(button);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setAutoRaise(true);
    if (toolTip)
        button->setToolTip(QString::fromUtf8(toolTip));
    button->setIcon(icon);
    const bool connected = receiver && member;
    if (connected)
        connect(button, SIGNAL(clicked()), receiver, member);
    QAction* entry = nullptr;
    if (menuEntry) {
        // This entry is connected directly and is not in m_entries, so popupMenu finds no match
        // and does nothing more for it.
        entry = m_menu->addAction(QString::fromUtf8(name));
        if (connected)
            connect(entry, SIGNAL(triggered()), receiver, member);
    }
    m_userButtons.append({button, entry});
    return index;
}

// Returns the slot, 12 for the first item, which userItemActivated reports and
// setUserMenuItemEnabled takes.
int ListParamWgt::addUserMenuItem(const QString& text)
{
    m_entries.append(m_menu->addAction(text));
    return m_entries.size() - 1;
}

// Calls function(button, entry) for each action among the bits: the option
// bits reach the option button and entry slot 4; the others only an action
// whose button exists.
template<class Function>
void ListParamWgt::forEachAction(int bits, Function function)
{
    for (const Action& action : s_actions) {
        // The option button's table row already hands over both the button and the entry, so the
        // menu item's row is passed over to avoid a second call.
        if (!(bits & action.bit) || action.bit == OptionMenuItem)
            continue;
        // The button may be null here when only the menu entry exists, and the reverse, so the
        // functions passed in test both.
        if (action.entry == c_optionEntry)
            function(m_buttons[c_optionEntry].data(), m_entries.at(c_optionEntry));
        else if (m_buttons[action.entry])
            function(m_buttons[action.entry].data(), m_entries.at(action.entry));
    }
}

// The text becomes the button's tool tip and the menu entry's label.
void ListParamWgt::setButtonText(ListParamWgt::SelectButtons bits, const QString& text)
{
    // Either option bit names the option action.
    const int mask = (bits & OptionMenuItem) ? (bits | OptionButton) : bits;
    forEachAction(mask, [&text](QToolButton* button, QAction* entry) {
        if (button)
            button->setToolTip(text);
        if (entry)
            entry->setText(text);
    });
}

void ListParamWgt::setButtonEnabled(int bits, bool enabled)
{
    // forEachAction passes over the bit of the option menu item, so the option button's bit is
    // added to reach the shared slot.
    const int mask = (bits & OptionMenuItem) ? (bits | OptionButton) : bits;
    forEachAction(mask, [enabled](QToolButton* button, QAction* entry) {
        if (button)
            button->setEnabled(enabled);
        if (entry)
            entry->setEnabled(enabled);
    });
}

void ListParamWgt::setOptionButton(const QString& text, const QIcon& icon)
{
    if (QToolButton* button = m_buttons[c_optionEntry]) {
        button->setIcon(icon);
        button->setObjectName(text);
        button->setToolTip(text);
    }
    if (QAction* entry = m_entries.at(c_optionEntry))
        entry->setText(text);
}

void ListParamWgt::setUserButtonEnabled(int index, bool enabled)
{
    // An index that addUserButton never returned is ignored.
    if (index < 0 || index >= m_userButtons.size())
        return;
    if (QToolButton* button = m_userButtons.at(index).first)
        button->setEnabled(enabled);
    if (QAction* entry = m_userButtons.at(index).second)
        entry->setEnabled(enabled);
}

void ListParamWgt::setUserMenuItemEnabled(int index, bool enabled)
{
    // Slots below 12 are refused, so the predefined entries cannot be switched from here.
    if (index >= c_predefinedEntries && index < m_entries.size())
        m_entries.at(index)->setEnabled(enabled);
}

// Sets these actions afresh at each selection change, overriding what setButtonEnabled set for the
// same bits before.
void ListParamWgt::updateButtonStatus()
{
    setButtonEnabled(c_selectionDependent, hasSelection());
}

// --- Menu, keys and toggles ---------------------------------------------------------

void ListParamWgt::popupMenu(QTreeWidgetItem* p_item, const QPoint& p_pos)
{
    QWidget* origin = m_list->viewport();
    // A widget shown in the cell makes the position count from its corner instead of the
    // viewport's.
    if (p_item) {
        if (QWidget* cell = m_list->itemWidget(p_item, m_list->currentColumn()))
            origin = cell;
    }
    // Waits until the menu closes, and returns null when nothing was picked.
    QAction* chosen = m_menu->exec(origin->mapToGlobal(p_pos));
    if (!chosen)
        return;
    static const int c_predefinedOrder[] = {1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int entry : c_predefinedOrder) {
        // Slots without an entry hold null and cannot match, since chosen is not null.
        if (m_entries.at(entry) == chosen) {
            runEntry(entry);
            return;
        }
    }
    for (int entry = c_predefinedEntries; entry < m_entries.size(); ++entry) {
        if (m_entries.at(entry) == chosen) {
            emit userItemActivated(entry);
            return;
        }
    }
}

// A checkable button is flipped (its toggle follows); otherwise the action is announced.
void ListParamWgt::runEntry(int entry)
{
    QToolButton* button = m_buttons[entry];
    if (button && button->isCheckable()) {
        // setChecked emits toggled but not clicked, so the action's own signal is not sent for a
        // checkable button.
        button->setChecked(!button->isChecked());
        return;
    }
    if (const Action* action = actionForEntry(entry))
        emit(this->*(action->signal))();
}

void ListParamWgt::setEntryChecked(int entry, bool on)
{
    // An action can have a button but no entry, as the option button does when its menu item was
    // not asked for.
    if (QAction* action = m_entries.at(entry))
        action->setChecked(on);
}

// Each toggle slot passes a fixed slot number, which must equal the entry of its action in
// s_actions: 0 here, 5 for the load keyframe action.
void ListParamWgt::toggleNew(bool on)
{
    setEntryChecked(0, on);
}

void ListParamWgt::toggleEdit(bool on)
{
    setEntryChecked(1, on);
}

void ListParamWgt::toggleCopy(bool on)
{
    setEntryChecked(2, on);
}

void ListParamWgt::toggleDelete(bool on)
{
    setEntryChecked(3, on);
}

void ListParamWgt::toggleOption(bool on)
{
    setEntryChecked(c_optionEntry, on);
}

void ListParamWgt::toggleLoadKeyframe(bool on)
{
    setEntryChecked(5, on);
}

void ListParamWgt::toggleSaveKeyframe(bool on)
{
    setEntryChecked(6, on);
}

void ListParamWgt::toggleUpArrow(bool on)
{
    setEntryChecked(7, on);
}

void ListParamWgt::toggleDownArrow(bool on)
{
    setEntryChecked(8, on);
}

void ListParamWgt::toggleHybrid(bool on)
{
    setEntryChecked(9, on);
}

void ListParamWgt::toggleConservative(bool on)
{
    setEntryChecked(10, on);
}

void ListParamWgt::toggleInfo(bool on)
{
    setEntryChecked(11, on);
}

void ListParamWgt::deleteKeyPressed()
{
    // The key works only where a Delete button exists and is enabled, so it cannot do what the
    // button would not.
    QToolButton* button = m_buttons[3];
    if (button && button->isEnabled())
        emit deleteActivated();
}
