#pragma once

// The main of a benchmark program that builds widgets: on the offscreen
// platform unless another is asked for, with the smallest configuration store,
// or without one for a program that makes its own or needs none.
#include "TestApplication.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <optional>

inline int runWidgetBenchmarks(int argc, char** argv, bool withStore)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::optional<TestStore> store;
    if (withStore)
        store.emplace();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#define ZEL_WIDGET_BENCHMARK_MAIN()                                                                                    \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        return runWidgetBenchmarks(argc, argv, true);                                                                  \
    }
