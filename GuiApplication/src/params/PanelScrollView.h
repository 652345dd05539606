#pragma once

#include <QScrollArea>

// The scroll area of a scrollable panel: no horizontal scroll bar, and a thin
// frame only while the content is taller than the view.
class PanelScrollView : public QScrollArea
{
    Q_OBJECT

public:
    explicit PanelScrollView(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateFrame();
};
