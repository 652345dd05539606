#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QPointer>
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

    // Keeps the slider with the row it serves: in the row's parent widget,
    // where it may overlap the row's lower edge, or in the row itself while
    // that has no parent. It follows the row to a new parent and is deleted
    // when the row is, so it never shows as a window of its own.
    void keepWithRow(QWidget* row);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveToRowParent();

    QWidget* m_anchor = nullptr;
    QPointer<QWidget> m_row;
};
