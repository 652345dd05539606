#pragma once

#include <zel/ParamWgtContainer.h>
#include <zel/ZELGuiApplicationExport.h>

// A frameless container that stacks its children in a column; extensionSpace
// keeps the 25-pixel column of a labelled row on its right.
class ZELGUIAPPLICATION_EXPORT VerticalParamWgtGroup : public ParamWgtContainer
{
    Q_OBJECT

public:
    explicit VerticalParamWgtGroup(QWidget* parent = nullptr, const char* name = nullptr,
                                   bool extensionSpace = false);
    ~VerticalParamWgtGroup() override;

    void addSeparator() override {}
    virtual void addWidgetToLayout(QWidget* widget);

protected:
    void doAddParamWgt(ParamWgt* widget) override;

private:
    QWidget* m_inner;
};
