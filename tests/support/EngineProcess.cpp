/*
 * Starts the engine program as a child process and learns its port from the first line it prints.
 * TracedEngine writes its two input files before the launch, because their paths go on the command
 * line. It then rebuilds the list of received requests from the trace on the child's standard
 * error.
 */
#include "EngineProcess.h"

#include "ChildRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

QString EngineProcess::executable()
{
    return QStringLiteral(ZEL_ENGINE_EXE);
}

bool EngineProcess::start(const QStringList& arguments)
{
    m_process.start(executable(), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    // Reads on to a newline so that "PORT 43" followed by "21\n" gives 4321, not 43. An engine
    // that has exited ends the wait early.
    while (clock.elapsed() < ChildRun::defaultTimeoutMs() && !output.contains('\n')) {
        if (!m_process.waitForReadyRead(100) && m_process.state() == QProcess::NotRunning)
            break;
        output += m_process.readAllStandardOutput();
    }
    if (output.startsWith("PORT ")) {
        m_port = static_cast<unsigned short>(output.mid(5).trimmed().toUInt());
        return m_port != 0;
    }
    m_process.waitForFinished(2000);
    m_errorText = QString::fromUtf8(output + m_process.readAllStandardError());
    return false;
}

bool EngineProcess::waitForExit(int timeoutMs)
{
    // The state is checked first because waitForFinished returns false for a process that has
    // already ended.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

void EngineProcess::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

EngineProcess::~EngineProcess()
{
    kill();
}

TracedEngine::TracedEngine(const QByteArray& model, const QByteArray& scenario)
{
    write(QStringLiteral("model"), model);
    write(QStringLiteral("scenario"), scenario);
    started = process.start({QStringLiteral("--model"), m_dir.filePath(QStringLiteral("model")),
                             QStringLiteral("--scenario"), m_dir.filePath(QStringLiteral("scenario")),
                             QStringLiteral("--trace")});
}

void TracedEngine::write(const QString& name, const QByteArray& text)
{
    QFile file(m_dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

QStringList TracedEngine::requests()
{
    // Reading standard error empties it, so the text is kept in m_trace and each call parses the
    // whole trace again.
    m_trace += QString::fromUtf8(process.standardError());
    static const QRegularExpression s_request(QStringLiteral("^engine <- (\\w{4}) \"(.*)\"$"));
    QStringList result;
    for (const QString& text : m_trace.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = s_request.match(text);
        if (match.hasMatch())
            result << (match.captured(2).isEmpty() ? match.captured(1)
                                                   : match.captured(1) + QLatin1Char(' ') + match.captured(2));
    }
    return result;
}

QStringList TracedEngine::requestsAfter(int from, int count)
{
    QStringList all;
    QElapsedTimer clock;
    clock.start();
    // With from 3 and count 2 this waits for five requests. On a timeout the caller gets whatever
    // came after the third, perhaps nothing.
    while ((all = requests()).size() < from + count && clock.elapsed() < ChildRun::defaultTimeoutMs())
        QTest::qWait(20);
    return all.mid(from);
}
