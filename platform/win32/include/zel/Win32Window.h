#pragma once

#include <cstdint>

// The few user32 window calls the library makes, for this platform: a native
// window is a Qt native window id, the styles are kept per window with the
// bit values user32 uses, and re-parenting goes through Qt's own windows (a
// window of another process through QWindow::fromWinId).
using HWND = std::uintptr_t;
using LONG = std::int32_t;

constexpr int GWL_STYLE = -16;
constexpr LONG WS_POPUP = static_cast<LONG>(0x80000000u);
constexpr LONG WS_CHILD = 0x40000000;
constexpr LONG WS_VISIBLE = 0x10000000;

// Makes newParent the parent of child; returns the previous parent (0: none).
// On a platform without nested windows (offscreen) the parent is only noted.
HWND SetParent(HWND child, HWND newParent);
HWND GetParent(HWND window); // 0: none
// The window's style: as last set, else derived from its Qt window (visible;
// child of another window or else top-level popup); 0 for an unknown window or index.
LONG GetWindowLongA(HWND window, int index);
// Stores the style and returns the previous one; 0 for another index.
LONG SetWindowLongA(HWND window, int index, LONG value);
