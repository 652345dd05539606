#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QPoint;
class QWidget;

// A virtual X server (Xvfb) of the test's own on a free display, for what
// only a real window system does (the X server's test extension, for one).
// The server stops when the object ends.
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts the server and waits until it takes clients; on failure, error() says why.
    bool start(int timeoutMs = 10000);
    QString error() const { return m_error; }
    // The "NAME=value" entries that put a Qt program on this display.
    QStringList environment() const;
    // The "NAME=value" entry that keeps a program from the session bus, for
    // programs that start a display of their own.
    static QString noSessionBus();

    // Runs xdotool on the display the program is on, which sends its keys and
    // clicks through the X server as a user's come; the program's events go
    // on meanwhile. False, with the reason as a warning, when it fails.
    static bool xdotool(const QStringList& arguments);
    // Moves the pointer to a point of the widget.
    static bool movePointerTo(const QWidget* widget, const QPoint& at);

private:
    QTemporaryDir m_logDir; // a file, not a pipe that nobody reads while the test waits
    QProcess m_server;
    QString m_display; // ":N" once the server takes clients
    QString m_error;
};

// Runs the current test function in a child process on a virtual X server
// of its own (see ZEL_RUN_IN_CHILD, ChildRun.h); the server stops with the
// function's end in the parent.
#define ZEL_RUN_IN_CHILD_ON_AN_X_SERVER()                                                                              \
    VirtualDisplay zelDisplay;                                                                                         \
    if (!ChildRun::isChild())                                                                                          \
        QVERIFY2(zelDisplay.start(), qPrintable(zelDisplay.error()));                                                  \
    ZEL_RUN_IN_CHILD(zelDisplay.environment(), {QStringLiteral("WAYLAND_DISPLAY")})
