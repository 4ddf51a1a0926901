// The windows a print job opens over its caller's widget: the print options, the progress box,
// the preview and the designer. The job knows them only through this interface, so tests put in
// a print dialog that picks a PDF file, a box that cancels after some calls and a preview that
// closes at once and keeps the pages; DefaultWindows() gives the real ones.
#pragma once

#include "Names.h"
#include "RecordedPage.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

namespace ReportKit {

// What the print options chose: a printer set up by the print dialog, or a PDF file instead,
// and the page range (0 and 0: every page).
struct PrintChoice {
    std::shared_ptr<QPrinter> printer;
    QString pdfFile;
    int fromPage = 0;
    int toPage = 0;
};

// The progress box of a running job: title, a line of text, a bar and Cancel.
class IProgressBox {
public:
    virtual ~IProgressBox() = default;
    virtual void SetText(const QString& text, int percent) = 0;
    // Lets pending window events through (now and then, not at every call, so that long jobs
    // stay fast); true from the click on Cancel on.
    virtual bool CancelPressed() = 0;
};

class IKitWindows {
public:
    virtual ~IKitWindows() = default;
    // The printers the print options can offer.
    virtual QStringList PrinterNames() = 0;
    // The print options over parent; nothing when the user cancelled.
    virtual std::optional<PrintChoice> ChoosePrinter(QWidget* parent, const QString& title,
                                                     const QStringList& printerNames) = 0;
    // Shown until the box is destroyed.
    virtual std::unique_ptr<IProgressBox> OpenProgressBox(QWidget* parent, const QString& title) = 0;
    // The preview of the pages, modal over parent; its Save as PDF starts in pdfFolder.
    virtual void ShowPreview(QWidget* parent, const QString& title, const QString& pdfFolder,
                             const std::vector<RecordedPage>& pages) = 0;
    // The layout designer on the file, offering the names defined so far; a kit return code.
    virtual int Design(QWidget* parent, const QString& title, const QString& layoutFile,
                       const std::vector<NameEntry>& names) = 0;
};

// The kit's own Qt windows. Design answers kitNoDesigner until the designer exists.
std::shared_ptr<IKitWindows> DefaultWindows();

} // namespace ReportKit
