#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the slider of a compact row beside the row. The slider lives in the
// row's parent widget, so that it may show over the row's lower edge; a row
// without a parent keeps it itself, so it never shows as a window of its own.
// It follows the row to a new parent (at once and whenever the row is shown)
// and dies with the row. Made as a child of the row.
class RowSliderHome : public QObject
{
    Q_OBJECT

public:
    RowSliderHome(QWidget* row, QWidget* slider);
    ~RowSliderHome() override; // deletes the slider when it lives outside the row

    // The widget the slider belongs in now: the row's parent, or the row.
    static QWidget* homeFor(QWidget* row);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveIn();

    QWidget* m_row;
    QPointer<QWidget> m_slider;
};
