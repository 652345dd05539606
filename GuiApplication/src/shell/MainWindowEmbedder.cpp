/*
 * Places a Qt window inside a native Win32 host window by reparenting its handle and turning it
 * into a child.
 */
#include <zel/MainWindowEmbedder.h>

#include <QWidget>

namespace zel {

MainWindowEmbedder::MainWindowEmbedder()
    : QObject(nullptr)
{
}

void MainWindowEmbedder::embed(QWidget* window, HWND hostWindow)
{
    const HWND native = HWND(window->winId());
    SetParent(native, hostWindow);
    const LONG style = GetWindowLongA(native, GWL_STYLE);
    // WS_POPUP and WS_CHILD exclude each other, so the popup bit is cleared.
    SetWindowLongA(native, GWL_STYLE, (style & ~(WS_POPUP | WS_CHILD)) | WS_CHILD);
}

bool MainWindowEmbedder::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}

} // namespace zel
