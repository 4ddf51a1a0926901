// What the kit writes, a layout saved by the designer and a report saved as PDF, replaces the old
// file only when it is complete: a full disk leaves the old file whole and says why, and a
// database file typed as the target is never written over.
#include "FullDisk.h"

#include <ReportKit/KitTypes.h>
#include <ReportKit/Layout.h>
#include <ReportKit/RecordedPage.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestFiles.h"

using namespace ReportKit;

namespace {

// Writes a layout or a PDF of a few pages to path; the reason of a failure in error.
struct Writer {
    const char* name;
    bool (*write)(const QString& path, QString* error);
};

std::vector<RecordedPage> Pages()
{
    std::vector<RecordedPage> pages(40);
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i].number = int(i) + 1;
        for (int line = 0; line < 60; ++line) {
            PageItem item;
            item.rect = QRectF(10, 10 + line * 4, 180, 4);
            item.text = QStringLiteral("Pilot %1 of page %2 with a score of %3").arg(line).arg(i).arg(line * 17);
            pages[i].items.push_back(item);
        }
    }
    return pages;
}

const Writer kWriters[] = {
    {"Layout",
     [](const QString& path, QString* error) {
         Layout layout;
         for (int i = 0; i < 400; ++i) {
             PageObject text;
             text.name = QStringLiteral("Text%1").arg(i);
             text.rect = QRectF(0, i, 100, 5);
             layout.objects.push_back(text);
         }
         return WriteLayout(layout, path, error);
     }},
    {"Pdf", [](const QString& path, QString* error) { return WritePdf(path, Pages(), "Results", {}, error) == kitOK; }},
};

class KitOutput : public ::testing::TestWithParam<Writer> {};

TEST_P(KitOutput, AFullDiskLeavesTheOldFileWhole)
{
    FullDisk disk;
    SKIP_WITHOUT_FULL_DISK(disk);
    const QString path = disk.FilePath("Results.out");
    const QByteArray old(5000, 'o');
    Put(path, old);
    disk.Fill();
    QString error;
    EXPECT_FALSE(GetParam().write(path, &error));
    EXPECT_TRUE(error.contains(path) && error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << error.toStdString();
    EXPECT_EQ(Contents(path), old);
}

TEST_P(KitOutput, ADatabaseFileIsNeverWrittenOver)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("meet.mdb");
    const QByteArray database("SQLite format 3\0 and the competition's pages", 44);
    Put(path, database);
    QString error;
    EXPECT_FALSE(GetParam().write(path, &error));
    EXPECT_TRUE(error.contains(path) && error.contains("database")) << error.toStdString();
    EXPECT_EQ(Contents(path), database);
    // The same writer replaces an ordinary file.
    const QString other = folder.filePath("Results.out");
    Put(other, "old");
    EXPECT_TRUE(GetParam().write(other, &error)) << error.toStdString();
    EXPECT_NE(Contents(other), QByteArray("old"));
}

// A report's layout typed as the PDF's name (in the print dialog's "Print to File" or in "Save as
// PDF"), by its name or a link to it, is never written over: every later list of that report
// would find a PDF instead.
TEST(SafeOutput, APdfNeverReplacesAReportsLayout)
{
    QTemporaryDir folder;
    const QString layoutFile = folder.filePath("Results.lay");
    QString error;
    ASSERT_TRUE(WriteLayout(Layout(), layoutFile, &error)) << error.toStdString();
    const QByteArray layout = Contents(layoutFile);
    const QString link = folder.filePath("Results.pdf");
    ASSERT_TRUE(QFile::link(layoutFile, link));
    for (const QString& path : {layoutFile, link}) {
        SCOPED_TRACE(path.toStdString());
        error.clear();
        EXPECT_NE(WritePdf(path, Pages(), "Results", {}, &error), kitOK);
        EXPECT_TRUE(error.contains(path) && error.contains("layout")) << error.toStdString();
        EXPECT_EQ(Contents(layoutFile), layout);
    }
}

INSTANTIATE_TEST_SUITE_P(SafeOutput, KitOutput, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
