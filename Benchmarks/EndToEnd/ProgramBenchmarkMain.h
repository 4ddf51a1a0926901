// The main function of the benchmarks that drive the program through its windows: the offscreen
// platform unless another is chosen, the program started as a director starts it, the script
// that answers its modal windows, the benchmarks, and then the comparison the benchmark prints
// from their times.
#pragma once

#include "ModalScript.h"
#include "Program.h"

#include "BenchmarkMain.h"

#include <QApplication>

#include <cstdio>

namespace EndToEnd {

// program and script point to the running program and its script while the benchmarks run.
template <typename Compare>
int RunProgramBenchmarks(int argc, char** argv, Program*& program, ModalScript*& script, Compare compare)
{
    UseOffscreenUnlessTold();
    QApplication app(argc, argv);
    Program running;
    if (!running.Start()) {
        std::fprintf(stderr, "The program did not start.\n");
        return 1;
    }
    ModalScript answers;
    program = &running;
    script = &answers;
    const int result = RunBenchmarks(argc, argv, {}, compare);
    running.Quit();
    program = nullptr;
    script = nullptr;
    return result;
}

} // namespace EndToEnd
