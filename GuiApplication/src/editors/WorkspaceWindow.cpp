/*
 * Main window that reports its showing and hiding through visibilityChanged, sent from the event
 * handlers rather than from explicitShow and explicitHide, so a show or close by another route is
 * reported too.
 */
#include <zel/WorkspaceWindow.h>

WorkspaceWindow::WorkspaceWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setObjectName(QString::fromLatin1(name));
    setIconSize(QSize(16, 16));
}

WorkspaceWindow::~WorkspaceWindow() = default;

void WorkspaceWindow::explicitShow()
{
    show();
}

void WorkspaceWindow::explicitHide()
{
    hide();
}

void WorkspaceWindow::showEvent(QShowEvent* event)
{
    emit visibilityChanged(true);
    QMainWindow::showEvent(event);
}

void WorkspaceWindow::hideEvent(QHideEvent* event)
{
    emit visibilityChanged(false);
    QMainWindow::hideEvent(event);
}
