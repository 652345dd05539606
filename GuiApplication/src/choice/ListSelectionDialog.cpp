/*
 * Shows a flat list of texts and lets the user take one or several of them. The view's selection
 * model holds the choice: setValue fills it from a value's text, chosenTexts reads it back, and
 * getValue turns it into one string. OK and a double click both end in acceptChoice, which closes
 * the dialog only once a multiple choice has passed as a list. Cancel rejects without looking at
 * the selection.
 */
#include <zel/ListSelectionDialog.h>

#include <zel/KSLValueRefusal.h>
#include <zel/QUserMsg.h>

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// The row a part of a value names: an exact match wins over one that differs
// only in case, and both over a row that merely begins with the part, so a
// value never preselects a longer name that happens to come first.
int rowNamedBy(const QStringList& texts, const QString& part)
{
    // Case-sensitive search over all rows first, so an exact match further down still beats a
    // looser one above it. An empty part has to be filtered out by the caller: every text starts
    // with it, so it would name row 0.
    const int exact = texts.indexOf(part);
    if (exact >= 0)
        return exact;
    // Keeps the first prefix match but goes on looking for a whole match. With the rows "Bolt M10"
    // and "bolt", the part "Bolt" sets prefix to 0, then returns 1 from the second row.
    int prefix = -1;
    for (int row = 0; row < texts.size(); ++row) {
        if (texts[row].compare(part, Qt::CaseInsensitive) == 0)
            return row;
        if (prefix < 0 && texts[row].startsWith(part, Qt::CaseInsensitive))
            prefix = row;
    }
    return prefix;
}

} // namespace

ListSelectionDialog::ListSelectionDialog(const QStringList& texts, const QString& value, QWidget* parent,
                                         const char* name, bool modal, bool multipleSelection, const Look& look)
    : QDialog(parent)
{
    setObjectName(QString::fromUtf8(name));
    setModal(modal);
    // A default QSize (-1 by -1) and a 0 by 0 one both leave the size to the layout.
    if (look.size.isValid() && !look.size.isNull())
        resize(look.size);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    m_listView = new QListView(this);
    m_listView->setObjectName(look.listName);
    m_listView->setSelectionMode(multipleSelection ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
    m_listView->setUniformItemSizes(true); // one line of text each: thousands of rows lay out at once
    // The dialog owns the model. setValue casts it back to QStringListModel without a check, so
    // another model type here needs a change there too.
    m_listView->setModel(new QStringListModel(texts, this));
    layout->addWidget(m_listView);
    setWindowTitle(look.title);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_okButton = new QPushButton(zel::QUserMsg("&OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_okButton->setFocusPolicy(Qt::StrongFocus);
    buttons->addWidget(m_okButton);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* cancelButton = new QPushButton(zel::QUserMsg("&Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    connect(m_listView, &QListView::doubleClicked, this, &ListSelectionDialog::itemDoubleClicked);
    connect(m_okButton, &QPushButton::clicked, this, &ListSelectionDialog::acceptChoice);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Has to come last: it reads the selection mode and needs the selection model that setModel
    // created.
    setValue(value);
}

ListSelectionDialog::~ListSelectionDialog() = default;

QStringList ListSelectionDialog::chosenTexts() const
{
    // Qt does not sort selected indexes, so the texts need not come in row order.
    QStringList chosen;
    for (const QModelIndex& index : m_listView->selectionModel()->selectedIndexes())
        chosen << index.data(Qt::DisplayRole).toString();
    return chosen;
}

QString ListSelectionDialog::getValue() const
{
    // None and one share this path, since value(0) gives an empty string for an empty list. A
    // single text is returned plain, not wrapped as a list.
    const QStringList chosen = chosenTexts();
    if (chosen.size() < 2)
        return chosen.value(0).trimmed();
    const auto list = zel::makeKSLList(chosen, QStringLiteral("chosen item"));
    return list ? zel::qCompactText(*list).trimmed() : QString();
}

void ListSelectionDialog::acceptChoice()
{
    // Builds the same list as getValue, so a choice that cannot be written is refused while the
    // dialog is still open. With nothing selected the check is skipped and the dialog closes as
    // accepted.
    const QStringList chosen = chosenTexts();
    if (chosen.size() > 1 && zel::refuseKSL(zel::makeKSLList(chosen, QStringLiteral("chosen item"))))
        return;
    accept();
}

void ListSelectionDialog::setValue(const QString& value)
{
    const auto* model = static_cast<const QStringListModel*>(m_listView->model());
    const QStringList texts = model->stringList();
    QItemSelectionModel* selection = m_listView->selectionModel();
    selection->clearSelection();
    QModelIndex first;
    // A single choice is the value whole when a row is named by it; otherwise,
    // and in a multiple selection, the value is read as a list's text.
    const bool single = m_listView->selectionMode() != QAbstractItemView::ExtendedSelection;
    const QStringList parts = single && rowNamedBy(texts, value.trimmed()) >= 0 ? QStringList{value.trimmed()}
                                                                                : zel::kslListItems(value);
    for (const QString& part : parts) {
        // An empty part is dropped here because rowNamedBy would answer with the first row. Parts
        // that name no row are passed over silently.
        const int row = part.isEmpty() ? -1 : rowNamedBy(texts, part);
        if (row < 0)
            continue;
        const QModelIndex index = model->index(row, 0);
        // Select adds to what is already selected, so the rows of earlier parts stay. The first
        // part found decides the scroll position, even when a later part lies higher up.
        selection->select(index, QItemSelectionModel::Select);
        if (!first.isValid())
            first = index;
    }
    if (first.isValid())
        m_listView->scrollTo(first, QAbstractItemView::EnsureVisible);
    else
        m_listView->scrollToTop();
}

void ListSelectionDialog::itemDoubleClicked(const QModelIndex& /*p_index*/)
{
    // Takes the whole selection, not just the clicked row, through the same check as OK.
    acceptChoice();
}
