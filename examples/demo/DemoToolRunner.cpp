/*
 * Runs a child program and copies its output into a log as it arrives. run starts the process and
 * echoes its command line; from then on the handlers connected in the constructor do the work, up
 * to showing the exit status.
 */
#include "DemoToolRunner.h"

#include "ShellWords.h"

#include <zel/QUserMsg.h>
#include <zel/StreamTextProvider.h>

#include <QStatusBar>

void appendLogLine(StreamTextProvider& log, const QString& line)
{
    // An empty last line means the text already ends in a line break. After "abc" the new line is
    // preceded by a break; after "abc\n" it is not.
    const TextProvider::Line count = log.getLineCount();
    const bool unfinished = count > 0 && !log.getText(count - 1, count - 1).empty();
    log.addText((unfinished ? "\n" : "") + line.toStdString() + '\n');
}

DemoToolRunner::DemoToolRunner(StreamTextProvider* log, QStatusBar* statusBar, QObject* parent)
    : QObject(parent)
    , m_log(log)
    , m_statusBar(statusBar)
{
    // Pieces come as the child wrote them, not in whole lines: added without a line break.
    connect(&m_runner, &SubProcess::newOutput, this,
            [this](const QString&, const QString& text) {
                m_log->addText(text.toStdString());
                emit logged();
            });
    connect(&m_runner, &SubProcess::processDied, this, [this](const QString&, int status, int) { toolEnded(status); });
}

std::vector<QString> DemoToolRunner::defaultCommand()
{
    // The fallback name applies only when the variable is unset, not when it is set but empty.
    const QString engine = qEnvironmentVariable("ZEL_POSTENGINE_EXE", QStringLiteral("zel_engine"));
    return {engine, QStringLiteral("--help")};
}

void DemoToolRunner::run()
{
    m_runner.setCommandVector(m_command);
    QString error;
    if (!m_runner.startProcess(&error)) {
        // front() needs a non-empty vector, hence the test.
        const QString program = m_command.empty() ? QString() : ShellWords::join({m_command.front()});
        m_statusBar->showMessage(
            zel::QUserMsg("Cannot run %1: %2").arg(program.toStdString()).arg(error.toStdString()));
        return;
    }
    const QStringList words(m_command.cbegin(), m_command.cend());
    // Echoed only after a successful start, so a failed one leaves the log unchanged.
    appendLogLine(*m_log, QStringLiteral("$ ") + ShellWords::join(words));
    emit logged();
    m_statusBar->showMessage(zel::QUserMsg("Tool running (process %1)").arg(m_runner.getProcessId()));
}

void DemoToolRunner::toolEnded(int status)
{
    m_statusBar->showMessage(zel::QUserMsg("Tool ended with exit status %1").arg(status));
}
