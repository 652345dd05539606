/*
 * Runs a parameter row around a combo box whose choices have a displayed text and an actual value.
 * The choices live in m_data; m_proxy stands between it and the combo and lets through only rows
 * tagged as shown. The edit text is the state: getValue maps it to the actual value, and
 * doSetValue maps a value to the text. A user's choice travels from the combo's selectionChanged
 * through this row's own signal to setValueRequested. m_lastValue and m_valueGiven remember what
 * was asked for, so that new choices can still honour it.
 */
#include <zel/ComboParamWgt.h>

#include <zel/ComboParamWgtData.h>
#include <zel/KSLValueRefusal.h>
#include <zel/QUserMsg.h>
#include <zel/ValidatedComboBoxWgt.h>

#include "core/StoreImages.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSortFilterProxyModel>

namespace {

const QColor c_pickingBase(255, 255, 170, 255);

QIcon extensionIcon()
{
    // Without a registered store (tests, early set-up) the button has no icon.
    return zel::StoreImages::icon(QStringLiteral("extension.xpm"));
}

} // namespace

ComboParamWgt::ComboParamWgt(bool multiSelect, bool extensionButton, QWidget* parent, const char* name,
                             QString objectPath, bool editable, QString validEditPattern)
    : FullParamWgt(parent, name, std::move(objectPath))
    , m_data(new ComboParamWgtData)
    , m_proxy(new QSortFilterProxyModel)
    , m_multiSelect(multiSelect)
    , m_extensionButton(extensionButton)
    , m_editable(editable)
    , m_combo(new ValidatedComboBoxWgt(this))
    , m_validEditPattern(std::move(validEditPattern))
{
    setUp();
}

// The shorter form gives a row with single selection, no extension button and no edit pattern; its
// first argument has no effect.
ComboParamWgt::ComboParamWgt(bool /*unused*/, QWidget* parent, const char* name, QString objectPath, bool editable)
    : ComboParamWgt(false, false, parent, name, std::move(objectPath), editable, QString())
{
}

ComboParamWgt::~ComboParamWgt()
{
    delete m_proxy; // the combo falls back to an empty model
    // The data goes after the proxy, which may still have it as its source.
    delete m_data;
}

void ComboParamWgt::setUp()
{
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_combo);
    m_combo->setAcceptAnyText(m_editable);
    m_data->setMultipleSelection(m_multiSelect);
    if (m_editable || m_multiSelect)
        m_combo->setEditable(true);
    if (m_multiSelect)
        m_combo->setMultiSelect(true); // after the view is installed, which resets its selection mode

    m_proxy->setFilterRole(ComboParamWgtData::AvailabilityRole);
    m_proxy->setFilterCaseSensitivity(Qt::CaseSensitive);
    // Changing a row's tag is enough to add it to or take it from the combo, because the proxy
    // filters again on data changes.
    m_proxy->setDynamicSortFilter(true);
    m_combo->setModel(m_proxy);
    // The fixed string is matched anywhere in the tag, and the hidden tag does not contain the
    // shown one, so hidden rows drop out.
    m_proxy->setFilterFixedString(m_data->availableInComboTag());
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The value model adds typed values itself; a row that Qt inserted on
    // Return would carry no actual value and hide the typed one.
    m_combo->setInsertPolicy(QComboBox::NoInsert);

    connect(m_combo, &ComboBoxWgt::gainFocus, this, &ComboParamWgt::gainedFocus);
    connect(m_combo, &ComboBoxWgt::loseFocus, this, &ComboParamWgt::lostFocus);
    connect(m_combo, &QComboBox::textActivated, this, &ComboParamWgt::activated);
    connect(m_combo, &ComboBoxWgt::aboutToShowPopup, this, &ComboParamWgt::aboutToShowPopup);
    connect(m_combo, &ComboBoxWgt::selectionChanged, this, &ComboParamWgt::selectionChanged);
    // The row listens to its own signal, so a selectionChanged emitted for the combo also stores
    // the new value.
    connect(this, &ComboParamWgt::selectionChanged, this, &ComboParamWgt::setValueRequested);
    connect(m_combo->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ComboParamWgt::emitHighlightItem);
    connectTextEdited();

    if (m_editable && !m_validEditPattern.isEmpty())
        setValidator(m_validEditPattern);
    setEditor(m_combo);

    if (m_extensionButton) {
        auto* button = new QPushButton(this);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setIcon(extensionIcon());
        setExtension(button);
    }
}

// A combo has a line edit only while it is editable, so this runs again whenever that may have
// changed; the unique connection keeps a repeated call from reporting each edit twice.
void ComboParamWgt::connectTextEdited()
{
    if (QLineEdit* edit = m_combo->lineEdit())
        connect(edit, &QLineEdit::textEdited, this, &ComboParamWgt::textChanged, Qt::UniqueConnection);
}

// Deletes the previous validator first, so only one belongs to the row however often the pattern
// changes.
void ComboParamWgt::setValidator(const QString& pattern)
{
    delete m_validator;
    m_validator = new QRegularExpressionValidator(QRegularExpression(pattern), this);
    m_combo->setTextValidator(m_validator);
}

ComboParamWgtData* ComboParamWgt::getData() const
{
    return m_data;
}

// --- Values ------------------------------------------------------------------------

QString ComboParamWgt::getDisplayValue() const
{
    return m_combo->getEditText();
}

// Unless the data passes texts through, reading can change the choices: an editable row adds a
// typed text that is not yet a choice, a multiple selection may add a row for the whole selection,
// and a hidden choice in use is shown again. With a fixed list an unknown text gives an empty
// value.
QString ComboParamWgt::getValue() const
{
    return getData()->getActualValueForDisplayValue(getDisplayValue(), m_editable, true);
}

// The display of a value, or "" when a fixed list cannot show all of it: the
// row then reports nothing rather than a choice nobody made.
QString ComboParamWgt::showableDisplay(const QString& value)
{
    ComboParamWgtData* data = getData();
    if (m_editable)
        return data->getDisplayValueForActualValue(value, true, true);
    // One unknown item is enough: with the choices a and b, the multiple value of a and c shows
    // nothing rather than a alone.
    for (const QString& item : data->itemsOf(value)) {
        if (!data->isActualValueInModel(item))
            return QString();
    }
    return data->getDisplayValueForActualValue(value, false, true);
}

bool ComboParamWgt::doSetValue(const QString& value)
{
    // Recorded even when a fixed list cannot show the value: "b" set while the list holds only "a"
    // leaves the text empty, and a later list of "a" and "b" shows "b".
    m_valueGiven = true;
    m_lastValue = value;
    if (value == getValue())
        return true; // already shown
    const QString display = showableDisplay(value);
    if (display != m_combo->getEditText()) {
        m_combo->setEditText(display);
        emit valueChanged(display.isEmpty() ? QString() : value);
    }
    return true;
}

void ComboParamWgt::setValueRequested()
{
    // Taken as a copy before the call, since doSetValue overwrites m_lastValue; picking the value
    // already held then announces nothing.
    const QString before = m_lastValue;
    ParamWgt::setValue(getValue());
    if (m_lastValue != before)
        valueChange(m_lastValue); // the user's choice reaches the editor as a state line
}

// --- Choices -------------------------------------------------------------------------

void ComboParamWgt::useDataAsSource()
{
    // Setting the same source again would reset the proxy and the combo with it.
    if (m_proxy->sourceModel() != getData())
        m_proxy->setSourceModel(getData());
}

// After new choices: a row given a value shows it if it still can (a typed
// value always can); a row given none keeps its default while the choices
// hold it, else takes the first entry unless blanks are allowed.
QString ComboParamWgt::displayAfterListChange(const QString& firstEntry)
{
    const QString display = getDisplayValue();
    if (m_valueGiven)
        return m_editable ? display : showableDisplay(m_lastValue);
    if (!display.isEmpty() && (m_editable || getData()->isDisplayedValueInModel(display)))
        return display;
    return m_allowBlankInitialValue ? QString() : firstEntry;
}

void ComboParamWgt::setValueList(const QStringList& values)
{
    if (values == m_valueList)
        return;
    getData()->setValueList(values);
    m_valueList = values;
    // Cleared so that setting the earlier pairs again is seen as a change and not skipped.
    m_valuePairList.clear();
    useDataAsSource();
    m_combo->setEditText(displayAfterListChange(values.value(0)));
}

// The first of each pair is displayed and the second is the actual value: with ("Red", "1") the
// row shows Red and getValue gives "1".
void ComboParamWgt::setValuePairList(const QList<std::pair<QString, QString>>& pairs)
{
    if (pairs == m_valuePairList)
        return;
    if (m_multiSelect) {
        QMessageBox::critical(this, zel::QUserMsg("Error"),
                              zel::QUserMsg("ValuePair mechanism is not implemented for MultiSelect.\nAction ignored!"),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    getData()->setValuePairList(pairs);
    m_valuePairList = pairs;
    m_valueList.clear();
    useDataAsSource();
    m_combo->setEditText(displayAfterListChange(pairs.isEmpty() ? QString() : pairs.first().first));
}

// The copy in m_valueList follows the data, as setValueList compares against it to tell whether
// anything changed.
void ComboParamWgt::addValueToList(const QString& value, bool prepend)
{
    if (prepend) {
        getData()->prependToValueList(value, value);
        m_valueList.prepend(value);
    } else {
        getData()->appendToValueList(value, value);
        m_valueList.append(value);
    }
}

void ComboParamWgt::addValuePairToList(const std::pair<QString, QString>& pair, bool prepend)
{
    if (prepend) {
        getData()->prependToValueList(pair.first, pair.second);
        m_valuePairList.prepend(pair);
    } else {
        getData()->appendToValueList(pair.first, pair.second);
        m_valuePairList.append(pair);
    }
}

void ComboParamWgt::addItemToValueList(const QString& value)
{
    getData()->prependToValueList(value, value);
    emit valueListSet(getData()->getDisplayedValueList());
}

// Gives the actual values in row order, without hidden choices and without the row that stands for
// a whole selection.
QStringList ComboParamWgt::getValueList() const
{
    QStringList actuals;
    const ComboParamWgtData* data = getData();
    for (int row = 0; row < data->rowCount(); ++row) {
        const QModelIndex index = data->index(row, 0);
        const bool shown = index.data(ComboParamWgtData::AvailabilityRole) == data->availableInComboTag();
        if (shown && !data->isCompositeRow(row))
            actuals << data->getActualValue(index);
    }
    return actuals;
}

// The lookup itself tags the choice as shown, so hiding has to come after it; a value that matches
// no choice changes nothing.
void ComboParamWgt::hideActualValue(const QString& actual)
{
    const QString displayed = getData()->getDisplayValueForActualValue(actual, false, false);
    if (!displayed.isEmpty())
        getData()->showItemInCombo(displayed, false);
}

void ComboParamWgt::showActualValue(const QString& actual)
{
    const QString displayed = getData()->getDisplayValueForActualValue(actual, false, false);
    if (!displayed.isEmpty())
        getData()->showItemInCombo(displayed, true);
}

// --- Editing -------------------------------------------------------------------------

void ComboParamWgt::makeEditable(bool editable)
{
    m_editable = editable;
    m_combo->setEditable(editable);
    m_combo->setAcceptAnyText(editable);
    connectTextEdited();
}

void ComboParamWgt::setLineEditor(QLineEdit* edit)
{
    m_combo->setLineEdit(edit);
    m_editable = true;
    m_combo->setEditable(true);
    m_combo->setAcceptAnyText(true);
    connectTextEdited();
}

void ComboParamWgt::setActualDataIsDisplayed(bool on)
{
    if (ComboParamWgtData* data = getData())
        data->setActualDataIsDisplayed(on);
}

// Takes effect the next time the choices change, not at once.
void ComboParamWgt::setAllowBlankInitialValue(bool allow)
{
    m_allowBlankInitialValue = allow;
}

void ComboParamWgt::setValidEditPattern(const QString& pattern)
{
    if (pattern.isEmpty())
        return;
    m_validEditPattern = pattern;
    m_editable = true;
    m_combo->setAcceptAnyText(true);
    setValidator(pattern);
}

// --- Popup, picking, highlight ---------------------------------------------------------

void ComboParamWgt::displayPopup()
{
    m_combo->displayPopup(true);
}

void ComboParamWgt::hidePopup()
{
    m_combo->displayPopup(false);
}

// Changes the text only, without recording a given value, and ignores an empty text.
void ComboParamWgt::setText(QString p_display)
{
    if (!p_display.isEmpty())
        m_combo->setEditText(p_display);
}

void ComboParamWgt::setPicking(bool on)
{
    ParamWgt::setPicking(on);
    // An editable combo draws its text in the line edit, so that is where the picking colour must
    // go.
    QWidget* target = m_combo->lineEdit() ? static_cast<QWidget*>(m_combo->lineEdit()) : m_combo;
    target->setAutoFillBackground(true);
    if (on) {
        QPalette palette;
        palette.setBrush(QPalette::All, QPalette::Base, QBrush(c_pickingBase, Qt::SolidPattern));
        target->setPalette(palette);
    } else {
        // A default palette drops the override, and the inherited colours return.
        target->setPalette(QPalette());
    }
}

// One highlighted row is its text whole; several (a multiple selection) are
// the items of a list, which only choices that fit one can be.
void ComboParamWgt::emitHighlightItem()
{
    QStringList texts;
    for (const QModelIndex& index : m_combo->view()->selectionModel()->selectedIndexes())
        texts << index.data(Qt::DisplayRole).toString();
    if (texts.size() < 2) {
        emit highlightItem(texts.isEmpty() ? m_combo->currentText() : texts.first());
        return;
    }
    if (const auto list = zel::makeKSLList(texts, QStringLiteral("highlighted choice")))
        emit highlightItem(zel::qCompactText(*list));
}
