#pragma once

#include <zel/ParamWgtContainer.h>
#include <zel/ZELGuiApplicationExport.h>

class QHBoxLayout;
class QLayoutItem;

// A frameless container that puts its children side by side on one line.
// extensionSpace ends the line with the 25-pixel column a labelled row keeps
// on its right, so the line aligns with the rows around it; tight leaves no
// margins and no spacing.
class ZELGUIAPPLICATION_EXPORT HorizontalParamWgtGroup : public ParamWgtContainer
{
    Q_OBJECT

public:
    explicit HorizontalParamWgtGroup(QWidget* parent = nullptr, const char* name = nullptr,
                                     bool extensionSpace = false, bool tight = false);
    ~HorizontalParamWgtGroup() override;

    void addSeparator() override {}
    virtual void addWidgetToLayout(QWidget* widget);
    virtual void addItemToLayout(QLayoutItem* item);
    virtual void addStretch(int stretch);
    virtual void addSpacing(int size);
    virtual void setStretch(QWidget* widget, int stretch);

protected:
    void doAddParamWgt(ParamWgt* widget) override;

private:
    QHBoxLayout* innerLayout() const;

    QWidget* m_inner;
};
