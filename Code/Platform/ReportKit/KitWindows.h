// The windows a print job opens over its caller's widget: the print options, the progress box,
// the preview and the designer. The job knows them only through this interface, so tests put in
// a print dialog that picks a PDF file, a box that cancels after some calls and a preview that
// closes at once and keeps the pages; DefaultWindows() gives the real ones.
#pragma once

#include "Names.h"
#include "RecordedPage.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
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

// Draws a user-drawn object: the name of its variable, a painter, the object's rectangle in the
// painter's units (tenths of a millimetre from the page's corner) and the paint mode
// (kitPaintOutput, or kitPaintDesignView in the designer).
using DrawingCallback = std::function<void(const QString& name, QPainter* painter, QRect rect, int32_t paintMode)>;

// A kind of page a report prints, told apart by the value the report gives one variable before
// it begins such a page. The page holds the lines of its table (none: the page objects alone);
// the report prints it only when the layout has that table and names the needed name.
struct PageKind {
    QString value;
    QString table;
    QString needs;
};

// What the designer is opened on: its title, the layout file (one that does not exist yet is
// made as a new layout), the names defined before the call, the names the report defines only
// while printing (a layout may name them; the designer warns that it cannot show them), the
// drawing of user-drawn objects for the sample view, and the report's kinds of page with the
// variable that tells them apart, so that the sample view shows every kind.
struct DesignSession {
    QString title;
    QString layoutFile;
    std::vector<NameEntry> names;
    QStringList printTimeNames;
    DrawingCallback drawing;
    QString pageKindVariable;
    std::vector<PageKind> pageKinds;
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
    // The layout designer, modal over parent, until the user closes it; a kit return code.
    virtual int Design(QWidget* parent, const DesignSession& session) = 0;
};

// The kit's own Qt windows.
std::shared_ptr<IKitWindows> DefaultWindows();

} // namespace ReportKit
