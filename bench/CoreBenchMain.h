/*
 * Supplies a complete main as a macro, to be expanded once per program, at file scope outside
 * every namespace.
 */
#pragma once

// The main of a benchmark program that needs Qt's event loop but no widgets.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The application object is built first and destroyed last, so it exists for every benchmark's
// timers and queued events. Initialize must precede the run, which obeys the flags it parses. The
// exit code is 0 even if a benchmark reports an error.
#define ZEL_CORE_BENCHMARK_MAIN()                                                                                      \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
