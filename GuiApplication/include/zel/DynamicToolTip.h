#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QObject>

class DynamicToolTipSource;
class QWidget;

// Shows the watched widget's tool tips as its source answers them; the
// widget's own tool tip never shows.
class ZELGUIAPPLICATION_EXPORT DynamicToolTip : public QObject
{
public:
    DynamicToolTip(QWidget* watched, DynamicToolTipSource* source); // a child of watched

    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QWidget* m_watched;
    DynamicToolTipSource* m_source; // not owned
};
