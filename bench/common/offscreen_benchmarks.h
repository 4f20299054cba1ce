#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

// Runs the registered benchmarks inside a Qt application on the offscreen platform, so that
// documents and windows measure the same with or without a display.
template<typename Application> int runOffscreenBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
