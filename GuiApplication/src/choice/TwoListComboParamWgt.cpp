/*
 * Adds a button to the picking combo that opens a dialog over a second list of values. The second
 * list is stored in the combo's own value model, from which it is read back for each dialog. An
 * accepted choice goes into the text field and is announced by selectionChanged.
 */
#include <zel/TwoListComboParamWgt.h>

#include <zel/LocatorSelectionDialog.h>
#include <zel/QUserMsg.h>

#include "TwoListComboParamWgtData.h"
#include "core/StoreImages.h"

#include <QPushButton>

#include <iostream>

TwoListComboParamWgt::TwoListComboParamWgt(bool multiSelect, QWidget* parent, const char* name, QString objectPath,
                                           bool editable, bool pickOnFocus)
    : PickingComboParamWgt(multiSelect, parent, name, std::move(objectPath), editable, pickOnFocus)
    , m_data(std::make_unique<TwoListComboParamWgtData>())
{
    // The model is made after the base constructor has run, so the flag given to the base has to
    // be set on it here as well.
    m_data->setMultipleSelection(multiSelect);
    auto* button = new QPushButton(this);
    button->setIcon(zel::StoreImages::icon(QStringLiteral("extension.xpm")));
    // A press on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setToolTip(multiSelect ? zel::QUserMsg("Multi-select from extended list")
                                   : zel::QUserMsg("Select from extended list"));
    connect(button, &QPushButton::clicked, this, &TwoListComboParamWgt::chooseFromSecondList);
    setExtension(button);
}

TwoListComboParamWgt::~TwoListComboParamWgt() = default;

ComboParamWgtData* TwoListComboParamWgt::getData() const
{
    return m_data.get();
}

void TwoListComboParamWgt::setSecondValueList(const QStringList& values)
{
    if (auto* data = dynamic_cast<TwoListComboParamWgtData*>(getData()))
        data->addSecondValues(values);
}

QStringList TwoListComboParamWgt::getSecondValueList() const
{
    auto* data = dynamic_cast<TwoListComboParamWgtData*>(getData());
    return data ? data->getSecondValues() : QStringList();
}

void TwoListComboParamWgt::chooseFromSecondList()
{
    const QString current = getDisplayValue();
    const QString chosen = selectFromSecondDialog(getSecondValueList(), current);
    // A cancelled dialog, or one without a window, gives a null string and ends here. A choice
    // that is empty but not null goes on and is still announced.
    if (chosen.isNull())
        return;
    setText(chosen); // an empty choice leaves the text field as it is
    secondListChanged();
}

QString TwoListComboParamWgt::selectFromSecondDialog(const QStringList& entries, const QString& currentValue)
{
    auto* dialog = new LocatorSelectionDialog(entries, currentValue, this, "selection dialog", true, isMultiSelect());
    dialog->setWindowTitle(label());
    QString chosen;
    // Asking for winId makes Qt create the native window now, so a failure shows before exec is
    // entered.
    if (dialog->winId() == 0) {
        std::cerr << "ERROR: dialog created with no underlying window, probably too many widgets." << std::endl;
    } else if (dialog->exec() == QDialog::Accepted) {
        chosen = dialog->getValue();
    }
    dialog->deleteLater(); // one dialog per press would otherwise live as long as the row
    return chosen;
}

void TwoListComboParamWgt::secondListChanged()
{
    emit selectionChanged();
}
