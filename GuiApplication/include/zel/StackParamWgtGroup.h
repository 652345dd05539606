#pragma once

#include <zel/ParamWgtContainer.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QPointer>

class QStackedWidget;

// A frameless container that shows one child at a time; the others wait on
// hidden pages and still report their state.
class ZELGUIAPPLICATION_EXPORT StackParamWgtGroup : public ParamWgtContainer
{
    Q_OBJECT

public:
    explicit StackParamWgtGroup(QWidget* parent = nullptr, const char* name = nullptr, unsigned int margin = 0);
    ~StackParamWgtGroup() override;

    void addSeparator() override {}
    virtual void addWidgetToLayout(QWidget* widget); // a new page; the shown page stays
    void setTopParamWgt(ParamWgt* widget);           // nothing unless it is a page

protected:
    void doAddParamWgt(ParamWgt* widget) override;
    void doRemoveParamWgt(ParamWgt* widget) override;

private:
    QPointer<QStackedWidget> m_stack;
};
