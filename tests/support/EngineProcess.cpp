#include "EngineProcess.h"

#include <QElapsedTimer>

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
    while (clock.elapsed() < 10000 && !output.contains('\n')) {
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
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

EngineProcess::~EngineProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
