#pragma once

#include <zel/HelpLink.h>
#include <zel/ZELGuiApplicationExport.h>

#include <QMainWindow>

// The main-window base of a workspace's floating windows: a help context, and
// a signal at each change of its visibility, before the change is handled.
class ZELGUIAPPLICATION_EXPORT WorkspaceWindow : public QMainWindow, public HelpLink
{
    Q_OBJECT

public:
    explicit WorkspaceWindow(QWidget* parent = nullptr, const char* name = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~WorkspaceWindow() override;

    virtual void explicitShow();
    virtual void explicitHide();

Q_SIGNALS:
    void visibilityChanged(bool p_isVisible);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
