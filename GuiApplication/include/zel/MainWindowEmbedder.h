#pragma once

#include <zel/ZELGuiApplicationExport.h>
#include <zel/Win32Window.h>

#include <QObject>

class QWidget;

namespace zel {

// Puts an application's window inside the project host's native window.
class ZELGUIAPPLICATION_EXPORT MainWindowEmbedder : public QObject
{
    Q_OBJECT

public:
    MainWindowEmbedder();

    // Makes window's native window a child of hostWindow and turns its style
    // from a top-level one into a child's. Nothing is undone later.
    void embed(QWidget* window, HWND hostWindow);

    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zel
