// The main of every benchmark program: Google Benchmark's arguments read (an argument it does not
// know ends the program with 1), the benchmarks asked for run with the report that keeps their
// times, and then the program's own comparison of those times against its targets.
#pragma once

#include "TimesReporter.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// prepare makes what the benchmarks share once the arguments are known to be sound (it may be
// empty); compare prints the comparison.
inline int RunBenchmarks(int argc, char** argv, const std::function<void()>& prepare,
                         const std::function<void(const TimesReporter&)>& compare)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare)
        prepare();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    compare(reporter);
    benchmark::Shutdown();
    return 0;
}

// Windows and pages are drawn offscreen unless QT_QPA_PLATFORM names a platform: call before the
// application object is made.
inline void UseOffscreenUnlessTold()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
