// The report kit's windows in the gallery: the preview of a two-page task result list (its
// first page, and its second page zoomed out), the progress box in the middle of a job, and the
// print options.
#include "Gallery.h"
#include "GalleryKitWindows.h"

#include <ReportKit/KitTypes.h>
#include <ReportKit/ListPrintJob.h>
#include <ReportKit/PreviewWindow.h>

#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const char* const kSampleLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <page size="A4" left="15" top="12" right="15" bottom="12"/>
  <text x="0" y="0" width="120" height="9" size="16" bold="true">{Report.Title}</text>
  <text x="120" y="0" width="60" height="9" size="9" align="right">{Competition.Name}</text>
  <text x="0" y="9" width="180" height="6" size="10" condition='Report.PageType = "ResultPage"'>{Task.Name}: {Task.Distance|0.0} km, {Formula.PilotsTotal} pilots</text>
  <line x="0" y="16" width="180" height="0" pen="0.4"/>
  <drawing x="0" y="20" width="180" height="90" variable="Formula.Diagram" condition='Report.PageType = "DiagramPage"'/>
  <text x="0" y="264" width="180" height="5" size="7" align="center">{Report.Copyright}</text>
  <table name="ResultTable" x="0" y="19" width="180" height="243">
    <row condition='Table.LineType = "ResultsHeader"' height="6" size="9" bold="true">
      <column width="12" align="right">Place</column><column width="4"></column>
      <column width="64">Pilot</column><column width="40">Nation</column>
      <column width="30" align="right">Distance</column><column width="30" align="right">Score</column>
    </row>
    <row condition='Table.LineType = "ResultsGoal"' height="4.6" size="9">
      <column width="12" align="right">{Result.Place}</column><column width="4"></column>
      <column width="64">{Result.Name}</column><column width="40">{Result.Nation}</column>
      <column width="30" align="right" format="0.00">{Result.Distance}</column>
      <column width="30" align="right" format="0">{Result.Score}</column>
    </row>
    <row condition='Table.LineType = "ResultsNoGoal"' height="4.6" size="9" italic="true">
      <column width="12" align="right">{Result.Place}</column><column width="4"></column>
      <column width="64">{Result.Name}</column><column width="40">{Result.Nation}</column>
      <column width="30" align="right" format="0.00">{Result.Distance}</column>
      <column width="30" align="right" format="0">{Result.Score}</column>
    </row>
    <footer><row height="6" size="8"><column width="180">{Result.Count} results</column></row></footer>
  </table>
</layout>
)";

// A task result list of 70 pilots over two pages, then a diagram page.
std::vector<ReportKit::RecordedPage> SampleJobPages()
{
    using namespace ReportKit;
    static QTemporaryDir folder;
    const QString layout = folder.filePath(QStringLiteral("TaskResult.lay"));
    QFile file(layout);
    file.open(QIODevice::WriteOnly);
    file.write(kSampleLayout);
    file.close();

    auto windows = std::make_shared<Gallery::CapturingWindows>();
    CListPrintJob job(windows);
    job.setDrawingCallback([](const QString&, QPainter* painter, QRect rect, int32_t) {
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        QPolygon line;
        for (int i = 0; i <= 10; ++i)
            line << QPoint(rect.left() + rect.width() * i / 10, rect.bottom() - rect.height() * (i * i) / 120);
        painter->drawPolyline(line);
    });
    const std::pair<const char*, const char*> variables[] = {
        {"Report.Title", "Task Results"}, {"Competition.Name", "Alpine Open 2024"}, {"Task.Name", "Task 2"},
        {"Report.Copyright", "Vexal"},    {"Report.PageType", "ResultPage"}};
    for (const auto& [name, contents] : variables)
        job.DefineVariable(QString::fromUtf8(name), QString::fromUtf8(contents), kitTypeText);
    job.DefineVariable(QStringLiteral("Task.Distance"), QStringLiteral(" 84.25"), kitTypeNumeric);
    job.DefineVariable(QStringLiteral("Formula.PilotsTotal"), QStringLiteral(" 70"), kitTypeNumeric);
    job.DefineVariable(QStringLiteral("Formula.Diagram"), QStringLiteral("Formula.Diagram"), kitTypeUserDrawing);
    job.Start(kitListProject, layout, kitTargetPreview, 0, nullptr, QStringLiteral("Generating Report 'Task Results'"));
    job.BeginPage();
    const char* nations[] = {"Switzerland", "Germany", "Austria", "France", "Slovenia", "Italy"};
    const char* names[] = {"Anna Alp", "Bruno Berg", "Chiara Cima", "Dario Dent", "Eva Egger", "Felix Firn",
                           "Gina Grat", "Hugo Horn", "Ines Joch"};
    auto header = [&job] {
        job.DefineField(QStringLiteral("Table.LineType"), QStringLiteral("ResultsHeader"), kitTypeText);
        job.PrintLine();
    };
    header();
    for (int i = 1; i <= 70; ++i) {
        job.DefineField(QStringLiteral("Table.LineType"), i <= 40 ? QStringLiteral("ResultsGoal") : QStringLiteral("ResultsNoGoal"),
                        kitTypeText);
        job.DefineField(QStringLiteral("Result.Place"), QStringLiteral(" %1").arg(i), kitTypeNumeric);
        job.DefineField(QStringLiteral("Result.Name"), QStringLiteral("%1 %2").arg(QString::fromUtf8(names[i % 9])).arg(i),
                        kitTypeText);
        job.DefineField(QStringLiteral("Result.Nation"), QString::fromUtf8(nations[i % 6]), kitTypeText);
        job.DefineField(QStringLiteral("Result.Distance"), QStringLiteral(" %1").arg(84.25 - (i > 40 ? i * 0.9 : 0)),
                        kitTypeNumeric);
        job.DefineField(QStringLiteral("Result.Score"), QStringLiteral(" %1").arg(1000 - i * 11), kitTypeNumeric);
        if (job.RemainingLines(QString()) == 0) {
            job.BeginPage();
            header();
            job.DefineField(QStringLiteral("Table.LineType"), i <= 40 ? QStringLiteral("ResultsGoal") : QStringLiteral("ResultsNoGoal"),
                            kitTypeText);
        }
        job.PrintLine();
    }
    job.DefineField(QStringLiteral("Result.Count"), QStringLiteral(" 70"), kitTypeNumeric);
    job.EndTable();
    job.DefineVariable(QStringLiteral("Report.PageType"), QStringLiteral("DiagramPage"), kitTypeText);
    job.BeginPage();
    job.End(0);
    job.ShowPreview(layout, QString(), nullptr);
    return windows->pages;
}

const Gallery::Registration preview(QStringLiteral("PreviewWindow"), [](Gallery::Sample&) {
    auto window = std::make_unique<ReportKit::PreviewWindow>(SampleJobPages(), QString(), nullptr);
    window->setWindowTitle(QStringLiteral("Preview - TaskResult"));
    return window;
});

const Gallery::Registration previewSecond(QStringLiteral("PreviewWindow-page2"), [](Gallery::Sample&) {
    auto window = std::make_unique<ReportKit::PreviewWindow>(SampleJobPages(), QString(), nullptr);
    window->setWindowTitle(QStringLiteral("Preview - TaskResult"));
    window->NextPage();
    window->ZoomOut();
    return window;
});

const Gallery::Registration previewDiagram(QStringLiteral("PreviewWindow-diagram"), [](Gallery::Sample&) {
    auto window = std::make_unique<ReportKit::PreviewWindow>(SampleJobPages(), QString(), nullptr);
    window->setWindowTitle(QStringLiteral("Preview - TaskResult"));
    window->ShowPage(3);
    return window;
});

const Gallery::Registration progress(QStringLiteral("ProgressBox"), [](Gallery::Sample&) {
    auto box = std::make_unique<ReportKit::ProgressBox>(QStringLiteral("Generating Report 'Task Results'"));
    box->SetText(QStringLiteral("Generating Report 'Task Results'"), 45);
    box->setWindowModality(Qt::NonModal);
    return box;
});

// The print dialog with the printer it sets up, which must live as long as the dialog.
class PrintOptions : public QPrintDialog {
public:
    explicit PrintOptions(std::unique_ptr<QPrinter> printer) : QPrintDialog(printer.get()), m_printer(std::move(printer))
    {
        setWindowTitle(QStringLiteral("Generating Report 'Task Results'"));
        setOption(QAbstractPrintDialog::PrintPageRange, true);
        setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        setOption(QAbstractPrintDialog::PrintSelection, false);
        setMinMax(1, 9999);
    }

private:
    std::unique_ptr<QPrinter> m_printer;
};

const Gallery::Registration printOptions(QStringLiteral("PrintDialog"), [](Gallery::Sample&) {
    auto dialog = std::make_unique<PrintOptions>(std::make_unique<QPrinter>(QPrinter::HighResolution));
    // Opened up, so that the page range shows.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().contains(QStringLiteral("Options")))
            button->click();
    }
    return dialog;
});

} // namespace
