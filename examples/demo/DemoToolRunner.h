#pragma once

#include <zel/SubProcess.h>

#include <QObject>

#include <vector>

class QStatusBar;
class StreamTextProvider;

// Adds the line to the log on a line of its own, after any unfinished line.
void appendLogLine(StreamTextProvider& log, const QString& line);

// Tools > Run Tool: runs a child program through the library's runner, adds
// its output to the log pane as it arrives and shows its end in the status bar.
class DemoToolRunner : public QObject
{
    Q_OBJECT

public:
    DemoToolRunner(StreamTextProvider* log, QStatusBar* statusBar, QObject* parent);

    // The program and its arguments; by default the engine's usage
    // ("$ZEL_POSTENGINE_EXE --help").
    void setCommand(const std::vector<QString>& command) { m_command = command; }
    static std::vector<QString> defaultCommand();

    void run();

signals:
    void logged(); // text went to the log

private:
    void toolEnded(int status);

    SubProcess m_runner{QStringLiteral("tool")};
    std::vector<QString> m_command = defaultCommand();
    StreamTextProvider* m_log;
    QStatusBar* m_statusBar;
};
