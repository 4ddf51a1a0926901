// What the report kit's tests share: layouts written from XML text into a temporary folder, and
// windows that stand in for the real ones (a print dialog that picks a PDF file and a page range
// or cancels, a progress box that cancels after a number of calls, a preview that closes at once
// and keeps the pages it was handed).
#pragma once

#include <ReportKit/KitWindows.h>
#include <ReportKit/ListPrintJob.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace KitTest {

class TestWindows : public ReportKit::IKitWindows {
public:
    QStringList printers{QStringLiteral("Test printer")};
    bool cancelPrintDialog = false;
    QString pdfFile;  // the print dialog prints into this file
    int fromPage = 0;
    int toPage = 0;
    int cancelBoxAfter = -1;  // the box's CancelPressed answers true from this call on; -1 never
    int boxCalls = 0;
    int boxesOpened = 0;
    QString boxTitle;
    QStringList boxTexts;
    std::vector<int> boxPercents;
    int previews = 0;
    QString previewTitle;
    QString previewFolder;
    std::vector<ReportKit::RecordedPage> previewPages;
    int designs = 0;
    QString designTitle;
    QString designFile;
    std::vector<ReportKit::NameEntry> designNames;
    QStringList designPrintTimeNames;
    ReportKit::DrawingCallback designDrawing;
    ReportKit::DesignSession designSession;  // the whole of the last one

    QStringList PrinterNames() override { return printers; }
    std::optional<ReportKit::PrintChoice> ChoosePrinter(QWidget*, const QString&, const QStringList&) override;
    std::unique_ptr<ReportKit::IProgressBox> OpenProgressBox(QWidget*, const QString& title) override;
    void ShowPreview(QWidget*, const QString& title, const QString& pdfFolder,
                     const std::vector<ReportKit::RecordedPage>& pages) override;
    int Design(QWidget*, const ReportKit::DesignSession& session) override;
};

// A layout file in the folder: the page and the body inside <layout version="1">. The default
// page is 100 x 60 mm with margins of 10 mm, so objects have 80 x 40 mm.
QString WriteLayout(const QTemporaryDir& folder, const QString& body,
                    const QString& page = QStringLiteral(
                        R"(<page width="100" height="60" left="10" top="10" right="10" bottom="10"/>)"),
                    const QString& name = QStringLiteral("Test.lay"));
// Any file with that text.
QString WriteFile(const QString& path, const QByteArray& text);

// A job on test windows, started as a preview (or a print) of the layout; fails the test when
// the start does not answer kitOK.
struct Job {
    std::shared_ptr<TestWindows> windows = std::make_shared<TestWindows>();
    std::unique_ptr<ReportKit::CListPrintJob> job = std::make_unique<ReportKit::CListPrintJob>(windows);
    ReportKit::CListPrintJob* operator->() { return job.get(); }
};

// The line kind and the texts of one line, as the tests' layouts print them.
void Line(ReportKit::CListPrintJob& job, const QString& kind, const QString& item = {});

// A parameterised case's name for GoogleTest, from the words that describe it.
std::string CaseName(const char* what);

// The path of a program of poppler-utils; empty when it is not installed.
QString Poppler(const QString& program);
// Runs that program to its end and returns what it wrote; a failure fails the test.
QByteArray RunPoppler(const QString& program, const QStringList& arguments);

} // namespace KitTest
