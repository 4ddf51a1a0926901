// Drawing recorded pages onto any device (see RecordedPage.h). Lengths are turned into device
// units here, and fonts keep their point sizes, which the device resolves at its own
// resolution, so text and geometry scale together on screen, printer and PDF alike.
#include "RecordedPage.h"

#include "KitTypes.h"
#include "Layout.h"

#include <Automation/SafeFile.h>

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace ReportKit {

QSizeF RecordedPage::SizeMm() const
{
    const QSizeF size = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QStringList RecordedPage::Texts(const QString& source) const
{
    QStringList texts;
    for (const PageItem& item : items) {
        if (item.kind == PageItem::Text && (source.isEmpty() || item.source == source))
            texts.append(item.text);
    }
    return texts;
}

void PaintPage(QPainter& painter, const RecordedPage& page)
{
    const double scale = painter.device()->logicalDpiX() / 25.4;
    auto toDevice = [scale](const QRectF& r) {
        return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    const FontSpec* currentFont = nullptr;
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Text:
            if (!currentFont || !(*currentFont == item.font)) {
                painter.setFont(item.font.ToFont());
                currentFont = &item.font;
            }
            painter.drawText(toDevice(item.rect), item.flags, item.text);
            break;
        case PageItem::Line:
            painter.setPen(QPen(Qt::black, item.pen * scale));
            painter.drawLine(toDevice(item.rect).topLeft(), toDevice(item.rect).bottomRight());
            painter.setPen(Qt::black);
            break;
        case PageItem::Rectangle:
            painter.setPen(QPen(Qt::black, item.pen * scale));
            painter.drawRect(toDevice(item.rect));
            painter.setPen(Qt::black);
            break;
        case PageItem::Image: painter.drawImage(toDevice(item.rect), item.image); break;
        case PageItem::Drawing:
            if (item.drawing) {
                // A picture plays back enlarged by the ratio of the device's resolution to its
                // own; that ratio is taken out again so that its units stay tenths of a millimetre.
                const QPaintDevice* device = painter.device();
                painter.save();
                painter.scale(scale / kDrawingUnitsPerMm * item.drawing->logicalDpiX() / device->logicalDpiX(),
                              scale / kDrawingUnitsPerMm * item.drawing->logicalDpiY() / device->logicalDpiY());
                painter.drawPicture(0, 0, *item.drawing);
                painter.restore();
            }
            break;
        }
    }
    painter.restore();
}

QImage RenderPage(const RecordedPage& page, double dotsPerInch)
{
    const QSizeF mm = page.SizeMm();
    const double scale = dotsPerInch / 25.4;
    QImage image(qMax(1, qRound(mm.width() * scale)), qMax(1, qRound(mm.height() * scale)), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page);
    return image;
}

int WritePages(QPagedPaintDevice& device, const std::vector<RecordedPage>& pages,
               const std::function<bool()>& cancelled)
{
    std::vector<const RecordedPage*> output;
    for (const RecordedPage& page : pages) {
        if (page.output)
            output.push_back(&page);
    }
    // A job whose range holds no page gives no sheet at all.
    if (output.empty())
        return kitOK;
    auto layoutOf = [](const RecordedPage* page) {
        return QPageLayout(page->pageSize, page->orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    };
    device.setPageLayout(layoutOf(output.front()));
    QPainter painter;
    if (!painter.begin(&device))
        return kitBadPrinter;
    for (size_t i = 0; i < output.size(); ++i) {
        if (cancelled && cancelled()) {
            painter.end();
            return kitUserAbort;
        }
        if (i > 0) {
            device.setPageLayout(layoutOf(output[i]));
            if (!device.newPage()) {
                painter.end();
                return kitBadPrinter;
            }
        }
        PaintPage(painter, *output[i]);
    }
    return painter.end() ? kitOK : kitBadPrinter;
}

int WritePdf(const QString& path, const std::vector<RecordedPage>& pages, const QString& title,
             const std::function<bool()>& cancelled, QString* error)
{
    // Written beside the old PDF and put in its place only when complete: a full disk or a
    // cancel leaves the old one, and a target that is a database is never written over.
    // Nor is a report's layout: every later list of that report would find the PDF instead.
    if (HoldsLayout(path)) {
        if (error)
            *error = QStringLiteral("'%1' is a report's layout and is not replaced").arg(path);
        return kitBadPrinter;
    }
    Automation::SafeFile file(path);
    if (!file.Open()) {
        if (error)
            *error = file.ErrorString();
        return kitBadPrinter;
    }
    int code = kitOK;
    {
        QPdfWriter writer(file.Device());
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vexal"));
        code = WritePages(writer, pages, cancelled);
    }
    if (code == kitOK && !file.Commit()) {
        if (error)
            *error = file.ErrorString();
        return kitBadPrinter;
    }
    return code;
}

} // namespace ReportKit
