#include "VirtualDisplay.h"

#include "TestWaits.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPoint>
#include <QWidget>

#include <algorithm>

VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate(); // the server removes its lock file and socket
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

bool VirtualDisplay::start(int timeoutMs)
{
    const QString logPath = m_logDir.filePath(QStringLiteral("Xvfb.log"));
    m_server.setStandardErrorFile(logPath);
    // The server picks a free display and names it on its standard output once it takes clients.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray named;
    while (!named.contains('\n') && m_server.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        m_server.waitForReadyRead(int(std::min<qint64>(100, deadline.remainingTime())));
        named += m_server.readAllStandardOutput();
    }
    bool isNumber = false;
    const int number = named.trimmed().toInt(&isNumber);
    if (named.contains('\n') && isNumber) {
        m_display = QLatin1Char(':') + QString::number(number);
        return true;
    }
    if (m_server.error() == QProcess::FailedToStart)
        m_error = QStringLiteral("Xvfb could not be started (Debian package xvfb): ") + m_server.errorString();
    else if (m_server.state() == QProcess::NotRunning)
        m_error = QStringLiteral("Xvfb stopped before it took clients");
    else
        m_error = QStringLiteral("Xvfb took no clients within %1 ms").arg(timeoutMs);
    QFile logFile(logPath);
    const QString log = logFile.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(logFile.readAll()) : QString();
    if (!log.isEmpty())
        m_error += QStringLiteral("; its log:\n") + log;
    return false;
}

QStringList VirtualDisplay::environment() const
{
    // No session bus: a Qt program on a display would reach one through
    // libdbus, which keeps its last read until exit, a leak whose stack only
    // slow unwinding through frames without frame pointers could match to a
    // suppression. "disabled:" names no transport; libdbus refuses it at once.
    return {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + m_display, noSessionBus()};
}

QString VirtualDisplay::noSessionBus()
{
    return QStringLiteral("DBUS_SESSION_BUS_ADDRESS=disabled:");
}

bool VirtualDisplay::xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!zel::test::waitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 10000)) {
        tool.kill();
        tool.waitForFinished();
        qWarning("xdotool %s did not finish", qPrintable(arguments.join(QLatin1Char(' '))));
        return false;
    }
    if (tool.error() == QProcess::FailedToStart) {
        qWarning("xdotool could not be started (Debian package xdotool)");
        return false;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning("xdotool %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 tool.readAllStandardError().constData());
        return false;
    }
    return true;
}

bool VirtualDisplay::movePointerTo(const QWidget* widget, const QPoint& at)
{
    const QPoint global = widget->mapToGlobal(at);
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}
