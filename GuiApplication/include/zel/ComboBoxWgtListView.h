#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QListView>

// The popup list of ComboBoxWgt. In extended selection a Shift or Ctrl click
// adds to the selection and asks the combo to keep its popup open; a plain
// click selects one item and lets the popup close.
class ZELGUIAPPLICATION_EXPORT ComboBoxWgtListView : public QListView
{
    Q_OBJECT

public:
    explicit ComboBoxWgtListView(QWidget* parent);
    ~ComboBoxWgtListView() override;

Q_SIGNALS:
    void selectionExtended();
    void dontHidePopup(bool on); // true while a modifier click extends the selection
    void updateExtendedSelection(); // declared for subclasses; this class never emits it

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool isExtended() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
};
