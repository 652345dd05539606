#pragma once

#include <zel/ParamWgtContainer.h>
#include <zel/ZELGuiApplicationExport.h>

class QLayout;
class QLayoutItem;
class QVBoxLayout;

// The top-level container of parameter widgets, one page of an editor: its
// children stack from the top in a column (margins 5, spacing 3), inside a
// scroll area unless built without one.
class ZELGUIAPPLICATION_EXPORT ParamPanel : public ParamWgtContainer
{
    Q_OBJECT

public:
    explicit ParamPanel(QWidget* parent = nullptr, const char* name = nullptr, QString objectPath = QString(),
                        bool scrollable = true);
    ~ParamPanel() override;

    void addSeparator() override; // a sunken horizontal line
    void addWidgetToLayout(QWidget* widget, int stretch);
    void addLayoutToLayout(QLayout* layout);
    // widget, then item, side by side in one row of the column.
    virtual void addItemAndWidget(QLayoutItem* item, QWidget* widget);
    void addSpacing(int size);
    void addSpacerToLayout(); // takes the free space
    void setLayoutSpacing(int spacing);
    void setLayoutMargins(int left, int top, int right, int bottom);

    bool hasScrollView() const { return m_scrollable; }
    // A panel without scroll view: brings the content back to its size-hint
    // height after rows were shown or hidden.
    void forceResize();

protected:
    // Tab walks the rows in the order they are shown.
    void showEvent(QShowEvent* event) override;
    void doAddParamWgt(ParamWgt* widget) override;
    void doInsertParamWgt(ParamWgt* widget, int index) override;

    QWidget* content() const { return m_content; }
    QVBoxLayout* contentLayout() const; // holds the column (and a grid panel's grid)
    QVBoxLayout* panelLayout() const { return m_panelLayout; }
    QLayout* makeItemRow(QLayoutItem* item, QWidget* widget);

private:
    QVBoxLayout* m_panelLayout;
    QWidget* m_content;
    bool m_scrollable;
};
