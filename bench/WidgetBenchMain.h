#pragma once

// The main of a benchmark program that builds widgets: on the offscreen
// platform unless another is asked for, with the smallest configuration store.
#include "TestApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#define ZEL_WIDGET_BENCHMARK_MAIN()                                                                                    \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication application(argc, argv);                                                                          \
        TestStore store;                                                                                               \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
