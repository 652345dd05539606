#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QToolButton>

// A tool button with a drop-down menu, drawn without the menu arrow overlay.
class ZELGUIAPPLICATION_EXPORT AdjustedMenuToolButton : public QToolButton
{
public:
    AdjustedMenuToolButton();
    explicit AdjustedMenuToolButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void init();
};
