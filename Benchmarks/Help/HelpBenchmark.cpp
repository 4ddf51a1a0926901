// The help's welcome page at a first start. Three measures, in one run:
// - WelcomePage: from the moment the program asks for the welcome page (context 1002, as the
//   start-up timer of a first start does) to the page shown and painted in the help window, each
//   time in a help window made anew, as the first start makes it; the first of these in the
//   process also pays for what Qt loads once (the database driver, fonts);
// - FirstStart/AfterTheMainWindow: the program as a director starts it for the first time, in
//   an application folder of its own: from its main window shown to the help window shown with
//   the welcome page, which includes the start-up timer's four seconds before the page is asked for;
// - FirstStart/AfterTheTick: the same start, from the start-up timer's tick to the page shown.
// Run by hand: build/benchmarks/HelpBenchmark (offscreen unless QT_QPA_PLATFORM says otherwise).
#include "HelpWindow.h"
#include "MainForm.h"
#include "Program.h"
#include "modHelp.h"
#include "modMain.h"

#include <CSettings.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"

#include <cstdio>

namespace {

const QString kHelpFile = QStringLiteral(VX_APP_DIR "/VexalEng.qch");
constexpr int kWelcomePage = 1002;

bool WelcomePageShown()
{
    HelpWindow* help = HelpWindow::Instance();
    return help && help->isVisible() && help->CurrentPage() == help->PageOf(QString::number(kWelcomePage));
}

void WelcomePage(benchmark::State& state)
{
    modMain::ScopedProgramContext context;
    context->HelpFilePath = kHelpFile;
    for (auto _ : state) {
        state.PauseTiming();
        delete HelpWindow::Instance();
        QApplication::processEvents();
        state.ResumeTiming();
        modHelp::ShowHelp(nullptr, kWelcomePage);
        HelpWindow* help = HelpWindow::Instance();
        if (!help || !WelcomePageShown()) {
            state.SkipWithError("the welcome page was not shown");
            break;
        }
        help->repaint();
    }
    delete HelpWindow::Instance();
}

// The time from the main window shown, or from the start-up timer's tick, to the welcome page.
void FirstStart(benchmark::State& state, bool fromTheTick)
{
    for (auto _ : state) {
        EndToEnd::Program program;
        CSettings settings;
        settings.setPath(program.Folder());
        settings.SetFirstStart(true);
        if (!program.Start()) {
            state.SkipWithError("the program did not start");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        // The page is asked for inside the tick, so the tick's time is read off the timer ahead.
        const QTimer* timer = program.Frame().findChild<QTimer*>(QStringLiteral("timStartup"));
        const qint64 tick = timer && timer->isActive() ? qint64(timer->remainingTime()) * 1000000 : 0;
        if (!QTest::qWaitFor(WelcomePageShown, 30000)) {
            state.SkipWithError("the welcome page was not shown");
            break;
        }
        HelpWindow::Instance()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed() - (fromTheTick ? tick : 0)) / 1e9);
        delete HelpWindow::Instance();
        program.Quit();
    }
}

} // namespace

// The first call in the process apart, then the ones after it.
BENCHMARK(WelcomePage)->Name("WelcomePage/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WelcomePage)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstStart, AfterTheMainWindow, false)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstStart, AfterTheTick, true)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    UseOffscreenUnlessTold();
    QApplication app(argc, argv);
    return RunBenchmarks(argc, argv, {}, [](const TimesReporter& reporter) {
        std::printf("\nThe welcome page: %.0f ms the first time in a process, %.0f ms after; a first start "
                    "shows it %.0f ms after the main window, %.0f ms after the start-up timer's tick.\n",
                    reporter.Time("WelcomePage/first/iterations:1"), reporter.Time("WelcomePage/iterations:10"),
                    reporter.Time("FirstStart/AfterTheMainWindow/iterations:3/manual_time"),
                    reporter.Time("FirstStart/AfterTheTick/iterations:3/manual_time"));
    });
}
