#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QPushButton>

// A push button with a drop-down menu whose text leaves room for the menu indicator.
class ZELGUIAPPLICATION_EXPORT AdjustedMenuPushButton : public QPushButton
{
public:
    AdjustedMenuPushButton(const QIcon& icon, const QString& text);
    AdjustedMenuPushButton(const QIcon& icon, const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void init();
};
