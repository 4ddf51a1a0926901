// The pages a print job has laid out, as a list of what to draw on each, in millimetres from
// the page's top-left corner. The same list is drawn into the preview, onto a printer and into
// a PDF file, so what the preview shows is what prints. Pages outside the chosen page range are
// laid out like the others and marked as not for output.
#pragma once

#include "Layout.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace ReportKit {

struct PageItem {
    enum Kind { Text, Line, Rectangle, Image, Drawing } kind = Text;
    QRectF rect;       // a line runs from the top-left to the bottom-right corner
    QString text;
    FontSpec font;
    int flags = 0;     // Qt alignment and word-wrap flags of a text
    double pen = 0.2;  // width of a line or a border
    QImage image;      // already fitted: rect keeps the picture's proportions
    // A user drawing, recorded while the page was produced, in tenths of a millimetre.
    std::shared_ptr<const QPicture> drawing;
    // The layout object it comes from: an object's or a table's name.
    QString source;
};

struct RecordedPage {
    int number = 0;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool output = true;  // within the page range
    std::vector<PageItem> items;

    QSizeF SizeMm() const;
    // The texts on the page in the order they were laid out; of one source when it is given.
    QStringList Texts(const QString& source = {}) const;
};

// Device units of the job's painter for user drawings: tenths of a millimetre.
inline constexpr double kDrawingUnitsPerMm = 10.0;

// Draws the page with the painter's origin at the page's top-left corner, at the resolution of
// the painter's device.
void PaintPage(QPainter& painter, const RecordedPage& page);
// The page as a picture of the given resolution, on white.
QImage RenderPage(const RecordedPage& page, double dotsPerInch);

// Draws the pages marked for output onto a printer or a PDF writer, one sheet each. cancelled
// is asked between pages. kitOK, kitUserAbort when it answered true, kitBadPrinter when the
// device cannot be drawn on.
int WritePages(QPagedPaintDevice& device, const std::vector<RecordedPage>& pages,
               const std::function<bool()>& cancelled = {});
// The same into a PDF file, which replaces the one at path only when it is complete: after a
// cancel or a failure the old file is as it was. A target that is no regular file or is a
// database is refused (kitBadPrinter), with the reason, like a failed write's, in error.
int WritePdf(const QString& path, const std::vector<RecordedPage>& pages, const QString& title = {},
             const std::function<bool()>& cancelled = {}, QString* error = nullptr);

} // namespace ReportKit
