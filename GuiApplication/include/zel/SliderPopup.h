#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QFrame>
#include <QPointer>

class TransparentSlider;

// A small vertical slider window that pops up over a widget with the handle
// under the pointer and already pressed. A drag of more than five moves closes
// it on release; after a plain click it stays open until the user clicks
// elsewhere. Its values run from the minimum at the top to the maximum at the bottom.
class ZELGUIAPPLICATION_EXPORT SliderPopup : public QFrame
{
    Q_OBJECT

public:
    SliderPopup(QWidget* parent, const char* name);
    ~SliderPopup() override;

    // Opens over the owner's centre with the value (clamped to the range).
    void popup(QWidget* owner, int minimum, int maximum, int value);

Q_SIGNALS:
    void valueChanged(int value);
    void sliderPressed();
    void sliderReleased();

public Q_SLOTS:
    void valueChange(int sliderValue);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setSliderRange(int minimum, int maximum, int value);
    QPoint handleCentre() const; // in the pop-up's coordinates

    QPointer<QWidget> m_owner; // the widget the pop-up was last opened from
    TransparentSlider* m_slider;
    int m_moveCount = 0;
    bool m_countMoves = true;
    // The range handed to popup; the slider's own range is wider when it is empty.
    int m_minimum = 0;
    int m_maximum = 0;
};
