#pragma once

#include <zel/ZELGuiApplicationExport.h>

#include <QList>
#include <QPointer>
#include <QWidget>

class KSLObjectWidget;
class QSplitter;

// One page of an application's work area: KSL object widgets stacked top to
// bottom in a splitter, plus the floating windows that belong to the page.
// One call refreshes every widget; the windows are shown and hidden with the
// page. The widgets and windows are held by guarded pointers: one destroyed
// elsewhere (a panel window's replaced content) is skipped.
class ZELGUIAPPLICATION_EXPORT ObjectWorkspace : public QWidget
{
    Q_OBJECT

public:
    explicit ObjectWorkspace(QWidget* parent = nullptr, const char* name = nullptr);
    ~ObjectWorkspace() override;

    // Adds the widget at the bottom, or in a floating window of its own; refreshed either way.
    void addPanel(KSLObjectWidget* widget, bool inDialog);
    void addWidget(KSLObjectWidget* widget); // refreshed with the panels, not laid out
    void addToLayout(QWidget* widget);       // laid out at the bottom, not refreshed
    // A floating panel window of the workspace that shows the widget.
    void placeInDialog(QWidget* widget);

    virtual void updatePanels();
    virtual void readPreferences() {}
    virtual void writePreferences() {}

protected:
    virtual void updateHeights() {}
    QSplitter* getSplitter() const { return m_splitter; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override; // font changes

private:
    QSplitter* m_splitter;
    QList<QPointer<QWidget>> m_windows;
    QList<QPointer<KSLObjectWidget>> m_panels;
};
