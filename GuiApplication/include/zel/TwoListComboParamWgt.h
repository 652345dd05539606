#pragma once

#include <zel/PickingComboParamWgt.h>

#include <QStringList>

#include <memory>

class TwoListComboParamWgtData;

// A picking combo with a second, longer list: the drop-down offers the first
// list; the button beside it opens a locator dialog over both lists, and the
// entries chosen there become the value. The second list lives in the same
// value model as rows hidden from the drop-down until a value uses them.
class ZELGUIAPPLICATION_EXPORT TwoListComboParamWgt : public PickingComboParamWgt
{
    Q_OBJECT

public:
    TwoListComboParamWgt(bool multiSelect, QWidget* parent, const char* name, QString objectPath, bool editable,
                         bool pickOnFocus);
    ~TwoListComboParamWgt() override;

    // Set after the first list: a new first list drops the second one.
    virtual void setSecondValueList(const QStringList& values);
    QStringList getSecondValueList() const; // both lists in model order, without ","-joined texts

protected:
    ComboParamWgtData* getData() const override;
    // Runs the dialog; the chosen entries joined with ",", or a null text when nothing was chosen.
    virtual QString selectFromSecondDialog(const QStringList& entries, const QString& currentValue);
    virtual void secondListChanged(); // after a choice from the dialog: takes it as the value

private Q_SLOTS:
    void chooseFromSecondList();

private:
    std::unique_ptr<TwoListComboParamWgtData> m_data;
};
