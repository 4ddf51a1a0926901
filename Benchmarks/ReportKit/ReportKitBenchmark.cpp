// A result list of 3,000 lines printed to PDF through a list print job (fields defined for
// every line, the line definition chosen by its condition, columns formatted and cut, pages
// begun when a line does not fit), and, in the same run, the same texts drawn straight into a
// QPdfWriter at the same places. Prints both times and their ratio; the target is a job within
// 3x of the bare drawing.
//
// Then a page whose text object and table column each hold a text of 5 MB (a comment pasted whole
// from a file), beside the same page with the first thousand letters of that text: the box and
// the column show the same beginning either way, each text measured only as far as it can be
// shown. The target is the long page within 0.75 s, as it was printed before texts were cut.
#include <ReportKit/KitTypes.h>
#include <ReportKit/KitWindows.h>
#include <ReportKit/ListPrintJob.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "PdfKitWindows.h"
#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

namespace {

constexpr int kLines = 3000;
constexpr double kLineHeight = 5.0;
constexpr double kTableTop = 22.0;  // within the margins
constexpr double kTableHeight = 250.0;
constexpr double kMargin = 10.0;

const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <page size="A4" left="10" top="10" right="10" bottom="10"/>
  <text x="0" y="0" width="190" height="8" size="14" bold="true">{Report.Title}</text>
  <line x="0" y="10" width="190" height="0" pen="0.3"/>
  <table name="ResultTable" x="0" y="22" width="190" height="250">
    <row condition='Table.LineType = "ResultsGoal"' height="5" size="9">
      <column width="12" align="right">{Result.Place}</column>
      <column width="78">{Result.Name}</column>
      <column width="40">{Result.Nation}</column>
      <column width="30" align="right" format="0.00">{Result.Distance}</column>
      <column width="30" align="right" format="0">{Result.Score}</column>
    </row>
    <row condition='Table.LineType = "ResultsNoGoal"' height="5" size="9" italic="true">
      <column width="12" align="right">{Result.Place}</column>
      <column width="78">{Result.Name}</column>
      <column width="40">{Result.Nation}</column>
      <column width="30" align="right" format="0.00">{Result.Distance}</column>
      <column width="30" align="right" format="0">{Result.Score}</column>
    </row>
  </table>
</layout>
)";

const char* const kLongTextLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <page size="A4" left="10" top="10" right="10" bottom="10"/>
  <text x="0" y="0" width="190" height="40" size="9">{Report.Comment}</text>
  <table name="CommentTable" x="0" y="50" width="190" height="200">
    <row height="5" size="9">
      <column width="20">{Comment.Number}</column>
      <column width="170">{Comment.Text}</column>
    </row>
  </table>
</layout>
)";

// Words of a comment, 5 MB of them.
const QString& LongText()
{
    static const QString text = [] {
        QString all;
        all.reserve(5 * 1024 * 1024 + 64);
        for (int i = 0; all.size() < 5 * 1024 * 1024; ++i)
            all += QStringLiteral("Landed beside the road at km %1, photo of turnpoint %2 missing. ").arg(i).arg(i % 7);
        return all;
    }();
    return text;
}

struct Row {
    QString kind, place, name, nation, distance, score;
};

// The texts as the report hands them over (invariant numbers with their leading blank).
const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        const char* nations[] = {"Switzerland", "Germany", "Austria", "France", "Slovenia"};
        for (int i = 1; i <= kLines; ++i) {
            all.push_back({i % 3 ? QStringLiteral("ResultsGoal") : QStringLiteral("ResultsNoGoal"),
                           QStringLiteral(" %1").arg(i), QStringLiteral("Pilot %1 Featherstone").arg(i),
                           QString::fromLatin1(nations[i % 5]), QStringLiteral(" %1.%2").arg(120 - i % 90).arg(i % 100),
                           QStringLiteral(" %1").arg(1000 - i / 3)});
        }
        return all;
    }();
    return rows;
}

struct Files {
    QTemporaryDir folder;
    QString layout = folder.filePath(QStringLiteral("Results.lay"));
    QString longTextLayout = folder.filePath(QStringLiteral("Comments.lay"));
    Files()
    {
        for (const auto& [path, text] : {std::pair{layout, kLayout}, std::pair{longTextLayout, kLongTextLayout}}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(text);
        }
    }
    static Files& Get()
    {
        static Files files;
        return files;
    }
};

// Prints the lines of the table, the fields of each defined by define, a new page begun where a
// line does not fit, and ends the job; false when it failed.
template <class Define>
bool PrintLines(ReportKit::CListPrintJob& job, size_t count, Define define)
{
    for (size_t i = 0; i < count; ++i) {
        define(i);
        if (job.RemainingLines(QString()) == 0)
            job.BeginPage();
        job.PrintLine();
    }
    job.EndTable();
    return job.End(0) == ReportKit::kitOK;
}

void JobToPdf(benchmark::State& state)
{
    using namespace ReportKit;
    const QString pdf = Files::Get().folder.filePath(QStringLiteral("Job.pdf"));
    for (auto _ : state) {
        CListPrintJob job(std::make_shared<PdfKitWindows>(pdf));
        job.DefineVariable(QStringLiteral("Report.Title"), QStringLiteral("Task 1 - Results"), kitTypeText);
        job.Start(kitListProject, Files::Get().layout, kitTargetPrinter, 0, nullptr, QStringLiteral("Results"));
        job.PrintOptionsDialog(nullptr, QStringLiteral("Results"));
        job.BeginPage();
        if (!PrintLines(job, Rows().size(), [&](size_t i) {
                const Row& row = Rows()[i];
                job.DefineField(QStringLiteral("Table.LineType"), row.kind, kitTypeText);
                job.DefineField(QStringLiteral("Result.Place"), row.place, kitTypeNumeric);
                job.DefineField(QStringLiteral("Result.Name"), row.name, kitTypeText);
                job.DefineField(QStringLiteral("Result.Nation"), row.nation, kitTypeText);
                job.DefineField(QStringLiteral("Result.Distance"), row.distance, kitTypeNumeric);
                job.DefineField(QStringLiteral("Result.Score"), row.score, kitTypeNumeric);
            }))
            state.SkipWithError("the job failed");
        state.counters["pages"] = static_cast<double>(job.Pages().size());
    }
}

// The same texts at the same places, formatted beforehand, with no job around them.
void DirectPdf(benchmark::State& state)
{
    const QString pdf = Files::Get().folder.filePath(QStringLiteral("Direct.pdf"));
    const double widths[] = {12, 78, 40, 30, 30};
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        const double scale = writer.logicalDpiX() / 25.4;
        QFont title(QStringLiteral("Sans Serif"));
        title.setPointSizeF(14);
        title.setBold(true);
        QFont plain(QStringLiteral("Sans Serif"));
        plain.setPointSizeF(9);
        QFont italic = plain;
        italic.setItalic(true);
        double y = kTableTop;
        auto head = [&] {
            painter.setFont(title);
            painter.drawText(QRectF(kMargin * scale, kMargin * scale, 190 * scale, 8 * scale), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("Task 1 - Results"));
            painter.drawLine(QPointF(kMargin * scale, 20 * scale), QPointF(200 * scale, 20 * scale));
            y = kTableTop;
        };
        head();
        for (const Row& row : Rows()) {
            if (y + kLineHeight > kTableTop + kTableHeight) {
                writer.newPage();
                head();
            }
            painter.setFont(row.kind == QLatin1String("ResultsGoal") ? plain : italic);
            const QString texts[] = {row.place.trimmed(), row.name, row.nation, QString::number(row.distance.toDouble(), 'f', 2),
                                     QString::number(qRound(row.score.toDouble()))};
            double x = kMargin;
            for (int c = 0; c < 5; ++c) {
                const Qt::Alignment align = c == 1 || c == 2 ? Qt::AlignLeft : Qt::AlignRight;
                painter.drawText(QRectF(x * scale, (kMargin + y) * scale, widths[c] * scale, kLineHeight * scale),
                                 static_cast<int>(align | Qt::AlignVCenter) | Qt::TextSingleLine, texts[c]);
                x += widths[c];
            }
            y += kLineHeight;
        }
        painter.end();
    }
}

void PageToPdf(benchmark::State& state, const QString& text)
{
    using namespace ReportKit;
    const QString pdf = Files::Get().folder.filePath(QStringLiteral("Comments.pdf"));
    for (auto _ : state) {
        CListPrintJob job(std::make_shared<PdfKitWindows>(pdf));
        job.DefineVariable(QStringLiteral("Report.Comment"), text, kitTypeText);
        job.Start(kitListProject, Files::Get().longTextLayout, kitTargetPrinter, 0, nullptr, QStringLiteral("Comments"));
        job.PrintOptionsDialog(nullptr, QStringLiteral("Comments"));
        job.BeginPage();
        if (!PrintLines(job, 3, [&](size_t line) {
                job.DefineField(QStringLiteral("Comment.Number"), QString::number(line + 1), kitTypeText);
                job.DefineField(QStringLiteral("Comment.Text"), text, kitTypeText);
            }))
            state.SkipWithError("the job failed");
    }
}

void LongTextPage(benchmark::State& state)
{
    PageToPdf(state, LongText());
}

void BeginningPage(benchmark::State& state)
{
    PageToPdf(state, LongText().left(1000));
}

BENCHMARK(JobToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(LongTextPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BeginningPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessTold();
    QGuiApplication app(argc, argv);
    return RunBenchmarks(argc, argv, [] {
        Files::Get();
        LongText();
    }, [](const TimesReporter& reporter) {
        const double job = reporter.Time("JobToPdf"), direct = reporter.Time("DirectPdf");
        std::printf("\n3,000 result lines to PDF: list print job %.2f ms, straight into QPdfWriter %.2f ms\n", job, direct);
        if (direct > 0 && job > 0) {
            const double ratio = job / direct;
            std::printf("job / straight drawing: ratio %.2f (target 3x: %s)\n", ratio, ratio <= 3 ? "met" : "missed");
        }
        const double longPage = reporter.Time("LongTextPage"), beginning = reporter.Time("BeginningPage");
        std::printf("A page of a 5 MB text object and column to PDF: %.2f ms; with its first 1,000 letters: %.2f ms\n",
                    longPage, beginning);
        if (longPage > 0)
            std::printf("target: the 5 MB page within 750 ms: %s\n", longPage <= 750 ? "met" : "missed");
    });
}
