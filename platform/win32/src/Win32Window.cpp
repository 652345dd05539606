/*
 * Keeps window styles and parents in two process-wide maps keyed by native id, and looks up the Qt
 * window behind an id to re-parent it or read its visibility. SetParent notes the parent first and
 * moves the Qt window only on platforms that nest windows, so GetParent answers from the map in
 * both cases. A style stored by SetWindowLongA takes the place of the derived one from then on; it
 * is remembered, not applied to the Qt window.
 */
#include <zel/Win32Window.h>

#include <QGuiApplication>
#include <QWindow>

#include <map>
#include <memory>
#include <vector>

namespace {

std::map<HWND, LONG>& styles()
{
    static std::map<HWND, LONG> map;
    return map;
}

std::map<HWND, HWND>& parents()
{
    static std::map<HWND, HWND> map;
    return map;
}

bool platformNestsWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Host windows of other processes wrapped for Qt; kept for the process's life.
std::vector<std::unique_ptr<QWindow>>& foreignWindows()
{
    static std::vector<std::unique_ptr<QWindow>> windows;
    return windows;
}

QWindow* ownWindow(HWND id)
{
    if (id == 0 || !QGuiApplication::instance())
        return nullptr;
    for (QWindow* window : QGuiApplication::allWindows()) {
        // handle() is tested first because winId() would create a native window for a QWindow that
        // has none yet.
        if (window->handle() && HWND(window->winId()) == id)
            return window;
    }
    for (const auto& window : foreignWindows()) {
        if (HWND(window->winId()) == id)
            return window.get();
    }
    return nullptr;
}

} // namespace

HWND SetParent(HWND child, HWND newParent)
{
    QWindow* window = ownWindow(child);
    if (!window)
        return 0;
    const HWND previous = GetParent(child);
    parents()[child] = newParent;
    if (!platformNestsWindows())
        return previous;
    QWindow* parent = ownWindow(newParent);
    if (!parent && newParent != 0) {
        parent = QWindow::fromWinId(WId(newParent));
        if (parent)
            foreignWindows().emplace_back(parent);
    }
    // A null parent, as for newParent 0, makes the window top-level again.
    window->setParent(parent);
    return previous;
}

HWND GetParent(HWND window)
{
    const auto it = parents().find(window);
    return it == parents().end() ? 0 : it->second;
}

LONG GetWindowLongA(HWND window, int index)
{
    if (index != GWL_STYLE)
        return 0;
    const auto it = styles().find(window);
    if (it != styles().end())
        return it->second;
    const QWindow* own = ownWindow(window);
    if (!own)
        return 0;
    return (own->isVisible() ? WS_VISIBLE : 0) | (GetParent(window) || own->parent() ? WS_CHILD : WS_POPUP);
}

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    if (index != GWL_STYLE)
        return 0;
    // Read before the store, so the first call for a window returns its derived style.
    const LONG previous = GetWindowLongA(window, index);
    styles()[window] = value;
    return previous;
}
