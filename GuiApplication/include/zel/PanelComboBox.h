#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QComboBox>

// The combo box of a parameter panel: it leaves the wheel to the panel, which
// scrolls, and takes the focus only by tab and click, so that scrolling past
// it never changes a choice.
class ZELGUIAPPLICATION_EXPORT PanelComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PanelComboBox(QWidget* parent = nullptr);
    ~PanelComboBox() override;

    void wheelEvent(QWheelEvent* event) override;
};
