#include "DemoToolRunner.h"

#include <zel/QUserMsg.h>
#include <zel/StreamTextProvider.h>

#include <QStatusBar>

void appendLogLine(StreamTextProvider& log, const QString& line)
{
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
    const QString engine = qEnvironmentVariable("ZEL_POSTENGINE_EXE", QStringLiteral("zel_engine"));
    return {engine, QStringLiteral("--help")};
}

void DemoToolRunner::run()
{
    m_runner.setCommandVector(m_command);
    QString error;
    if (!m_runner.startProcess(&error)) {
        m_statusBar->showMessage(error);
        return;
    }
    QStringList words;
    for (const QString& word : m_command)
        words << word;
    appendLogLine(*m_log, QStringLiteral("$ ") + words.join(QLatin1Char(' ')));
    emit logged();
    m_statusBar->showMessage(zel::QUserMsg("Tool running (process %1)").arg(m_runner.getProcessId()));
}

void DemoToolRunner::toolEnded(int status)
{
    m_statusBar->showMessage(zel::QUserMsg("Tool ended with exit status %1").arg(status));
}
