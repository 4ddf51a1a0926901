// The layouts of the application folder's Reports folder: every fixed text of a page object or
// a table column fits its box at its own font, so no printed label loses its end.
#include <ReportKit/KitTypes.h>
#include <ReportKit/Layout.h>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using namespace ReportKit;

namespace {

// The width of the text in millimetres, measured on a device of the resolution a printer has.
double WidthMm(const QString& text, const FontSpec& font)
{
    constexpr double kDotsPerInch = 600.0;
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(kDotsPerInch / 0.0254));
    device.setDotsPerMeterY(qRound(kDotsPerInch / 0.0254));
    return QFontMetricsF(font.ToFont(), &device).horizontalAdvance(text) / kDotsPerInch * 25.4;
}

// Texts that name nothing print as they stand; the others depend on the data.
bool IsFixed(const CTextPattern& text)
{
    return text.Names().isEmpty() && !text.Source().isEmpty();
}

TEST(ShippedLayouts, EveryFixedTextFitsItsBox)
{
    const QDir reports(QStringLiteral(VX_APP_DIR "/Reports"));
    const QStringList files = reports.entryList({QStringLiteral("*.lay")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        Layout layout;
        QString error;
        ASSERT_EQ(ReadLayout(reports.filePath(file), layout, &error), kitOK) << file.toStdString() << ": "
                                                                            << error.toStdString();
        for (const PageObject& object : layout.objects) {
            if (object.kind == ObjectKind::Text && IsFixed(object.text))
                EXPECT_LE(WidthMm(object.text.Source(), object.font), object.rect.width())
                    << file.toStdString() << ": " << object.text.Source().toStdString();
        }
        for (const TableObject& table : layout.tables) {
            for (const auto* rows : {&table.rows, &table.footer}) {
                for (const RowDefinition& row : *rows) {
                    for (const Column& column : row.columns) {
                        if (IsFixed(column.text))
                            EXPECT_LE(WidthMm(column.text.Source(), row.font), column.width)
                                << file.toStdString() << ", table " << table.name.toStdString() << ": "
                                << column.text.Source().toStdString();
                    }
                }
            }
        }
    }
}

} // namespace
