#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QSlider>

// The horizontal slider a value editor shows over its own lower edge while it
// has the focus. It only places itself; the editors drive its value.
class ZELGUIAPPLICATION_EXPORT PositionedSlider : public QSlider
{
    Q_OBJECT

public:
    PositionedSlider(QWidget* parent, const char* name);

    // The widget over whose lower edge the slider shows itself; not owned.
    void setAnchorWidget(QWidget* anchor);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_anchor = nullptr;
};
