#include "DemoToolRunner.h"

#include <zel/QUserMsg.h>

#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>

DemoToolRunner::DemoToolRunner(QPlainTextEdit* log, QStatusBar* statusBar, QObject* parent)
    : QObject(parent)
    , m_log(log)
    , m_statusBar(statusBar)
{
    connect(&m_runner, &SubProcess::newOutput, this, [this](const QString&, const QString& text) { appendOutput(text); });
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
    const QString log = m_log->toPlainText();
    const QString lineBreak = log.isEmpty() || log.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n");
    appendOutput(lineBreak + QStringLiteral("$ ") + words.join(QLatin1Char(' ')) + QLatin1Char('\n'));
    m_statusBar->showMessage(zel::QUserMsg("Tool running (process %1)").arg(m_runner.getProcessId()));
}

// Pieces come as the child wrote them, not in whole lines: append without a line break.
void DemoToolRunner::appendOutput(const QString& text)
{
    QTextCursor end(m_log->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    m_log->ensureCursorVisible();
}

void DemoToolRunner::toolEnded(int status)
{
    m_statusBar->showMessage(zel::QUserMsg("Tool ended with exit status %1").arg(status));
}
