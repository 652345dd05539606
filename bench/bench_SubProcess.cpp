// The child-process runner's throughput: a child writes 16 MiB of numbered
// lines to its standard output as fast as it can; the runner must deliver
// every byte, in order, polling four times a second.
#include "CoreBenchMain.h"

#include <zel/SubProcess.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

const int c_bytes = 16 << 20;

// What "seq 1 N | head -c c_bytes" writes.
QString expectedOutput()
{
    QByteArray text;
    text.reserve(c_bytes + 16);
    for (int line = 1; text.size() < c_bytes; ++line)
        text += QByteArray::number(line) + '\n';
    text.truncate(c_bytes);
    return QString::fromLatin1(text);
}

void BM_SubProcessDeliversChattyChild(benchmark::State& state)
{
    const QString expected = expectedOutput();
    SubProcess runner(QStringLiteral("chatty"));
    runner.setCommandVector({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                             QStringLiteral("seq 1 3000000 | head -c %1").arg(c_bytes)});
    QEventLoop loop;
    QObject::connect(&runner, &SubProcess::processDied, &loop, &QEventLoop::quit);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    int pieces = 0;
    QObject::connect(&runner, &SubProcess::newOutput, [&pieces] { ++pieces; });
    for (auto _ : state) {
        pieces = 0;
        QString error;
        if (!runner.startProcess(&error))
            return state.SkipWithError(qPrintable(error));
        timeout.start(120000);
        const bool ended = loop.exec() == 0;
        timeout.stop();
        if (!ended)
            return state.SkipWithError("the child did not end within two minutes");
        if (runner.getExitStatus() != 0 || runner.getProcessOutput() != expected)
            return state.SkipWithError("output lost, changed or out of order");
        state.counters["newOutput signals"] = pieces;
    }
    state.SetBytesProcessed(state.iterations() * int64_t(c_bytes));
}
BENCHMARK(BM_SubProcessDeliversChattyChild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

ZEL_CORE_BENCHMARK_MAIN()
