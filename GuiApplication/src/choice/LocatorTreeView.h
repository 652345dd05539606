#pragma once

#include <QTreeView>

// The locator dialog's tree: at every show it sorts and expands the children
// of LocatorSelectionDialogItem rows after their flags. The top level keeps
// the model's order.
class LocatorTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit LocatorTreeView(QWidget* parent);

public slots:
    void showEvent(QShowEvent* event) override;
};
