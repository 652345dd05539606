/*
 * Lets the user pick entries from a flat list or a tree and hands the choice back as text. Each
 * constructor ends in setUp, which chooses the view by the model's type, wires the buttons and
 * preselects the current value through setValue. From then on the selection model holds the
 * choice; chosenTexts reads it for both getValue and acceptChoice. An entry's user value, where it
 * has one, stands in for its displayed text in the result.
 */
#include <zel/LocatorSelectionDialog.h>

#include <zel/KSLValueRefusal.h>
#include <zel/LocatorSelectionDialogItem.h>
#include <zel/QUserMsg.h>

#include "LocatorTreeView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Upper bound for each single lookup: a text shown in more rows than this selects only the first
// ten found.
constexpr int c_hitLimit = 10;
// Fixed string, case sensitive, wrapping, recursive.
constexpr Qt::MatchFlags c_matchFlags = Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchWrap | Qt::MatchRecursive;

} // namespace

// The comma is a bare separator, with no quoting or trimming: "a, b" gives the entries "a" and "
// b", and "a,,b" gives three.
LocatorSelectionDialog::LocatorSelectionDialog(const QString& entries, const QString& currentValue, QWidget* parent,
                                               const char* name, bool modal, bool multiSelect, bool /*unused*/)
    : QDialog(parent)
{
    // Empty parts are entries too.
    auto* model = new QStringListModel(entries.split(QLatin1Char(',')), this);
    setUp(model, currentValue, name, modal, multiSelect);
}

LocatorSelectionDialog::LocatorSelectionDialog(const QStringList& entries, const QString& currentValue,
                                               QWidget* parent, const char* name, bool modal, bool multiSelect)
    : QDialog(parent)
{
    setUp(new QStringListModel(entries, this), currentValue, name, modal, multiSelect);
}

// The model is neither copied nor given a new parent here, so it stays with its owner and has to
// outlive its use by the dialog.
LocatorSelectionDialog::LocatorSelectionDialog(QStandardItemModel* model, const QString& currentValue, QWidget* parent,
                                               const char* name, bool modal, bool multiSelect, bool /*unused*/)
    : QDialog(parent)
{
    setUp(model, currentValue, name, modal, multiSelect);
}

LocatorSelectionDialog::LocatorSelectionDialog(QAbstractItemModel* model, const QString& currentValue, QWidget* parent,
                                               const char* name, bool modal, bool multiSelect, bool /*unused*/)
    : QDialog(parent)
{
    setUp(model, currentValue, name, modal, multiSelect);
}

LocatorSelectionDialog::~LocatorSelectionDialog() = default;

// The order matters: the view needs its model before the selection model can be connected, and
// both have to exist before setValue runs at the end.
void LocatorSelectionDialog::setUp(QAbstractItemModel* model, const QString& currentValue, const char* name,
                                   bool modal, bool multiSelect)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(6, 6, 6, 6);
    resize(250, 600);

    // Decided by the object's real type, so a QStandardItemModel passed as a plain
    // QAbstractItemModel gets the tree as well.
    if (auto* tree = qobject_cast<QStandardItemModel*>(model)) {
        auto* view = new LocatorTreeView(this);
        view->setRootIsDecorated(true);
        view->setSortingEnabled(false);
        view->header()->hide();
        // Only names the role a sort would compare. Nothing is sorted here, so rows keep the
        // model's order.
        tree->setSortRole(LocatorSelectionDialogItem::SortKeyRole);
        m_view = view;
    } else {
        m_view = new QListView(this);
    }
    m_view->setObjectName(QStringLiteral("Location"));
    m_view->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setModel(model);
    // setModel gives the view a new selection model, so connecting any earlier would attach to
    // nothing. The preselection below already runs through this connection, before code outside
    // can listen.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LocatorSelectionDialog::emitSelectionChanged);
    layout->addWidget(m_view);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_okButton = new QPushButton(zel::QUserMsg("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_okButton->setDefault(true);
    m_okButton->setFocusPolicy(Qt::StrongFocus);
    auto* cancel = new QPushButton(zel::QUserMsg("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &LocatorSelectionDialog::acceptChoice);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setValue(currentValue);
}

void LocatorSelectionDialog::setValue(const QString& value)
{
    QItemSelectionModel* selection = m_view->selectionModel();
    QAbstractItemModel* model = m_view->model();
    selection->clearSelection();
    QModelIndex first;
    const QModelIndex start = model->index(0, 0);
    const auto rowsNamedBy = [&](const QString& text) {
        // Displayed text comes first, and the user value is tried only when no row shows the text.
        // For an entry shown as "Hall" with the user value "12", both "Hall" and "12" find it,
        // unless another row displays "12". Case has to match in both lookups.
        QModelIndexList hits = model->match(start, Qt::DisplayRole, text, c_hitLimit, c_matchFlags);
        if (hits.isEmpty())
            hits = model->match(start, LocatorSelectionDialogItem::UserValueRole, text, c_hitLimit, c_matchFlags);
        return hits;
    };
    // A single choice is the value whole when a row is named by it; otherwise,
    // and in a multiple selection, the value is read as a list's text.
    const QString whole = value.trimmed();
    const bool single = m_view->selectionMode() != QAbstractItemView::ExtendedSelection;
    // The test for an empty whole comes before the lookup, so a blank value is never searched for
    // and goes to kslListItems instead.
    const QStringList texts =
        single && !whole.isEmpty() && !rowsNamedBy(whole).isEmpty() ? QStringList{whole} : zel::kslListItems(value);
    for (const QString& text : texts) {
        if (text.isEmpty())
            continue; // an empty part would match every row without a user value
        const QModelIndexList hits = rowsNamedBy(text);
        // All hits are selected, so a text that occurs in two branches marks both rows.
        for (const QModelIndex& hit : qAsConst(hits)) {
            selection->select(hit, QItemSelectionModel::Select);
            if (!first.isValid())
                first = hit;
        }
    }
    if (first.isValid())
        m_view->scrollTo(first, QAbstractItemView::EnsureVisible);
    else
        m_view->scrollToTop();
}

QStringList LocatorSelectionDialog::chosenTexts() const
{
    QStringList texts;
    for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes()) {
        // Validity decides, not content: a user value that is set but empty still replaces the
        // displayed text.
        const QVariant user = index.data(LocatorSelectionDialogItem::UserValueRole);
        texts << (user.isValid() ? user.toString() : index.data(Qt::DisplayRole).toString());
    }
    return texts;
}

QString LocatorSelectionDialog::getValue()
{
    // A null result means that nothing is selected. A chosen empty entry, or several texts that
    // cannot form a list, gives an empty string that is not null, so callers can tell the cases
    // apart with isNull.
    const QStringList texts = chosenTexts();
    if (texts.isEmpty())
        return QString();
    QString value = texts.first();
    if (texts.size() > 1) {
        const auto list = zel::makeKSLList(texts, QStringLiteral("chosen entry"));
        value = list ? zel::qCompactText(*list) : QString();
    }
    // A choice is never null, not even an empty entry's.
    value = value.trimmed();
    return value.isNull() ? QStringLiteral("") : value;
}

void LocatorSelectionDialog::acceptChoice()
{
    // Tries the list that getValue would build and stays open if it is refused, so the user can
    // change the selection. One entry or none needs no list and is accepted directly.
    const QStringList texts = chosenTexts();
    if (texts.size() > 1 && zel::refuseKSL(zel::makeKSLList(texts, QStringLiteral("chosen entry"))))
        return;
    accept();
}

// Drops the selected and deselected ranges; a receiver asks getValue for the current choice.
void LocatorSelectionDialog::emitSelectionChanged()
{
    emit itemSelectionChanged();
}
