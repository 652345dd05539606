#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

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

// The main of a benchmark program that needs the engine: runs the benchmarks
// in an application, then `finish` (while the application still exists).
inline int runEngineBenchmarks(int argc, char** argv, const char* program, const std::function<void()>& finish = {})
{
#ifndef ZEL_ENGINE_EXE
    std::printf("%s: the stand-in engine is not built\n", program);
    return 0;
#else
    (void)program;
#endif
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    return 0;
}
