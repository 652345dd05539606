#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#ifdef ZEL_ENGINE_EXE
// The stand-in engine as a child process on a free loopback port, with the
// given model file text loaded. It ends once the library closes the connection.
class BenchEngine
{
public:
    explicit BenchEngine(const QByteArray& model)
    {
        QFile file(m_dir.filePath(QStringLiteral("model")));
        file.open(QIODevice::WriteOnly);
        file.write(model);
        file.close();
        m_process.start(QStringLiteral(ZEL_ENGINE_EXE),
                        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--model"), file.fileName()});
        QByteArray line;
        while (!line.contains('\n') && m_process.waitForReadyRead(60000))
            line += m_process.readAllStandardOutput();
        port = static_cast<unsigned short>(line.mid(5).trimmed().toUInt());
    }
    ~BenchEngine() { m_process.waitForFinished(5000); }

    unsigned short port = 0;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};
#endif
