// The kit's own windows on real widgets: the preview paged through, zoomed, saved as PDF and
// printed; the progress box's Cancel; the real windows opened by a job and closed by a timer.
#include "KitTestSupport.h"

#include <ReportKit/KitTypes.h>
#include <ReportKit/PreviewWindow.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace ReportKit;
using KitTest::Job;
using KitTest::Line;

namespace {

const QString kTwoPages = QStringLiteral(R"(
  <text x="0" y="0" width="80" height="6">Page head</text>
  <table name="T" x="0" y="8" width="80" height="30"><row height="5"><column width="80">Line {Item}</column></row></table>)");

// The pages of a two-page preview job, run on the windows given.
int RunTwoPageJob(Job& job, const QString& layout)
{
    // A failed Start gives -1 and begins no page, so SetUp's check against kitOK fails before any
    // page is counted.
    if (job->Start(kitListProject, layout, kitTargetPreview, 0, nullptr, QStringLiteral("Generating")) != kitOK)
        return -1;
    // The first page is begun before any line, since each line prints onto the page that is open.
    job->BeginPage();
    for (int i = 1; i <= 9; ++i) {
        Line(*job.job, QString(), QString::number(i));
        // A line that does not fit is not printed. A new page is begun and the same line is
        // printed again there, so no number is lost at the page break.
        if (job->PrintLine() == kitLineDoesNotFit) {
            job->BeginPage();
            job->PrintLine();
        }
    }
    // The table is closed before End, and End's result becomes the job's result.
    job->EndTable();
    return job->End(0);
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
QAction* Action(QWidget& window, const char* name)
{
    QAction* action = window.findChild<QAction*>(QLatin1String(name));
    EXPECT_TRUE(action) << name;
    return action;
}

// Each test starts from a finished two-page preview job, whose test windows are then handed to the
// preview window.
class KitWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        layout = KitTest::WriteLayout(folder, kTwoPages);
        // An ASSERT in SetUp stops the test before its body runs, so no test sees a failed job.
        ASSERT_EQ(RunTwoPageJob(job, layout), kitOK);
        ASSERT_EQ(job->Pages().size(), 2u);
    }
    // Declared first so it is destroyed last, after the job that read the layout from it.
    QTemporaryDir folder;
    QString layout;
    Job job;
};

TEST_F(KitWindows, ThePreviewPagesThroughAndZooms)
{
    // The preview shows the job's pages, uses the temporary folder as its output folder and opens
    // its dialogs through the job's test windows.
    PreviewWindow window(job->Pages(), folder.path(), job.windows.get());
    window.show();
    auto* label = window.findChild<QLabel*>(QStringLiteral("lblPage"));
    auto* image = window.findChild<QLabel*>(QStringLiteral("lblPageImage"));
    ASSERT_TRUE(label && image);
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of 2"));
    // On the first page there is nothing before it, so Previous is disabled.
    EXPECT_FALSE(Action(window, "actPreviousPage")->isEnabled());
    Action(window, "actNextPage")->trigger();
    EXPECT_EQ(window.CurrentPage(), 2);
    EXPECT_EQ(label->text(), QStringLiteral("Page 2 of 2"));
    // On the last page both Next and Last are disabled.
    EXPECT_FALSE(Action(window, "actNextPage")->isEnabled());
    EXPECT_FALSE(Action(window, "actLastPage")->isEnabled());
    Action(window, "actPreviousPage")->trigger();
    EXPECT_EQ(window.CurrentPage(), 1);
    Action(window, "actLastPage")->trigger();
    EXPECT_EQ(window.CurrentPage(), 2);

    // One Zoom In must widen the shown page, and two Zoom Outs from there must bring it below the
    // starting width.
    const int width = image->pixmap().width();
    Action(window, "actZoomIn")->trigger();
    EXPECT_GT(image->pixmap().width(), width);
    Action(window, "actZoomOut")->trigger();
    Action(window, "actZoomOut")->trigger();
    EXPECT_LT(image->pixmap().width(), width);

    // The page shows its lines: not a white sheet.
    const QImage shown = image->pixmap().toImage();
    // Counts pixels whose gray level is below 128, the darker half of 0 to 255. More than 20 of
    // them means text and lines were drawn on the page.
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 20);
}

TEST_F(KitWindows, SaveAsPdfMakesTheOutputFolderBeforeTheFirstFileAndProposesTheTitle)
{
    // The Output folder does not exist yet; saving must create it before the file chooser opens.
    const QString output = folder.filePath(QStringLiteral("Output"));
    PreviewWindow window(job->Pages(), output, job.windows.get());
    window.setWindowTitle(QStringLiteral("Alpine Open - Race 1 - Results"));
    QString suggested;
    bool folderThere = false;
    // The chooser records what it was offered and whether the folder existed at that moment. Its
    // empty answer acts as a cancelled dialog.
    window.setFileChooser([&](QWidget*, const QString& path) {
        suggested = path;
        folderThere = QFileInfo(output).isDir();
        return QString();
    });
    Action(window, "actSavePdf")->trigger();
    EXPECT_TRUE(folderThere) << "the dialog would open somewhere else";
    // The proposed name is the window title with ".pdf" added, in the output folder; hyphens and
    // spaces in the title are kept.
    EXPECT_EQ(suggested, output + QStringLiteral("/Alpine Open - Race 1 - Results.pdf"));
}

TEST_F(KitWindows, ThePreviewSavesEveryPageAsPdfStartingInTheFolderNamed)
{
    PreviewWindow window(job->Pages(), folder.path(), job.windows.get());
    window.setWindowTitle(QStringLiteral("Preview - Task: Results"));
    QString suggested;
    const QString target = folder.filePath(QStringLiteral("Saved.pdf"));
    window.setFileChooser([&](QWidget*, const QString& path) {
        suggested = path;
        return target;
    });
    Action(window, "actSavePdf")->trigger();
    // From the title "Preview - Task: Results" the "Preview - " part is dropped and the colon
    // becomes an underscore, giving "Task_ Results.pdf".
    EXPECT_EQ(suggested, folder.filePath(QStringLiteral("Task_ Results.pdf")));
    ASSERT_TRUE(QFileInfo::exists(target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every PDF file begins with "%PDF-".
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    if (!KitTest::Poppler(QStringLiteral("pdftotext")).isEmpty()) {
        const QString text =
            QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdftotext"), {target, QStringLiteral("-")}));
        EXPECT_EQ(text.count(QStringLiteral("Page head")), 2);
        EXPECT_TRUE(text.contains(QStringLiteral("Line 9")));
    }
    // A cancelled file dialog saves nothing.
    window.setFileChooser([](QWidget*, const QString&) { return QString(); });
    // The target is removed first, so the check after the cancelled save shows that nothing was
    // written.
    QFile::remove(target);
    Action(window, "actSavePdf")->trigger();
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(KitWindows, ThePreviewPrintsTheRangeChosenInThePrintOptions)
{
    // The test windows answer the print options with a PDF file and the range 2 to 2, so printing
    // writes a file that can be checked.
    job.windows->pdfFile = folder.filePath(QStringLiteral("Printed.pdf"));
    job.windows->fromPage = 2;
    job.windows->toPage = 2;
    PreviewWindow window(job->Pages(), folder.path(), job.windows.get());
    Action(window, "actPrint")->trigger();
    ASSERT_TRUE(QFileInfo::exists(job.windows->pdfFile));
    if (!KitTest::Poppler(QStringLiteral("pdfinfo")).isEmpty()) {
        const QString info = QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdfinfo"), {job.windows->pdfFile}));
        // The \b keeps a count such as 12 from matching; exactly one page must have been printed.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    }
}

TEST(KitRealWindows, TheProgressBoxCancelAbortsTheJob)
{
    QTemporaryDir folder;
    // Default-constructed, the job opens real widgets, so its progress box can be found among the
    // application's top-level windows.
    ReportKit::CListPrintJob job;  // the kit's own windows
    ASSERT_EQ(job.Start(kitListProject, KitTest::WriteLayout(folder, kTwoPages), kitTargetPreview, 0, nullptr,
                        QStringLiteral("Generating Report 'Results'")),
              kitOK);
    ProgressBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Only a visible box counts; one left hidden by an earlier test would not show this job's
        // title.
        if (auto* candidate = qobject_cast<ProgressBox*>(widget); candidate && candidate->isVisible())
            box = candidate;
    }
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Generating Report 'Results'"));
    EXPECT_EQ(job.BeginPage(), kitOK);
    EXPECT_EQ(job.SetBoxText(QStringLiteral("Lines"), 40), kitOK);
    auto* cancel = box->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_TRUE(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The wait gives the box's event handling time to see the click. After it, both the next page
    // and End report the abort.
    QTest::qWait(60);  // the box looks at its events a few times a second
    EXPECT_EQ(job.BeginPage(), kitUserAbort);
    EXPECT_EQ(job.End(0), kitUserAbort);
}

TEST(KitRealWindows, ThePreviewWindowOpensModallyWithTheJobsPages)
{
    QTemporaryDir folder;
    ReportKit::CListPrintJob job;
    // The line's value is set before Start, and the job takes it.
    Line(job, QString(), QStringLiteral("1"));
    ASSERT_EQ(job.Start(kitListProject, KitTest::WriteLayout(folder, kTwoPages), kitTargetPreview, 0, nullptr,
                        QStringLiteral("Generating")),
              kitOK);
    ASSERT_EQ(job.BeginPage(), kitOK);
    // Two BeginPage calls make two pages, which the preview must show.
    ASSERT_EQ(job.BeginPage(), kitOK);
    ASSERT_EQ(job.End(0), kitOK);
    int pages = 0;
    QString title;
    // ShowPreview blocks in the window's own event loop. This zero-delay timer runs inside that
    // loop, reads the window's page count and title, and accepts the window so that ShowPreview
    // returns.
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget())) {
            pages = preview->PageCount();
            title = preview->windowTitle();
            preview->accept();
        }
    });
    EXPECT_EQ(job.ShowPreview(QString(), QString(), nullptr), kitOK);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(title, QStringLiteral("Preview - Test"));
}

TEST(KitRealWindows, CancelInThePrintDialogChoosesNothing)
{
    // DefaultWindows gives the real dialogs, here the real print dialog.
    std::shared_ptr<IKitWindows> windows = DefaultWindows();
    bool seen = false;
    // The timer fires once the dialog's modal loop is running and rejects the dialog, as Cancel
    // would.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            dialog->reject();
        }
    });
    EXPECT_FALSE(windows->ChoosePrinter(nullptr, QStringLiteral("Print"), {QStringLiteral("Any")}));
    EXPECT_TRUE(seen);
}

// The real print dialog's "Print to File": the file is written as a saved PDF is, so that a
// database (the competition typed as the name) or a folder is never written over, whatever the
// dialog's own question about replacing it was answered.
TEST(KitRealWindows, PrintingToAFileInThePrintDialogNeverWritesOverADatabase)
{
    QTemporaryDir folder;
    KitTest::Job job;
    ASSERT_EQ(RunTwoPageJob(job, KitTest::WriteLayout(folder, kTwoPages)), kitOK);
    // Only ChoosePrinter is passed to the real dialog; every other window stays a test window.
    struct RealPrintDialog : KitTest::TestWindows {
        std::shared_ptr<IKitWindows> real = DefaultWindows();
        std::optional<PrintChoice> ChoosePrinter(QWidget* parent, const QString& title, const QStringList& names) override
        {
            return real->ChoosePrinter(parent, title, names);
        }
    } windows;
    // The file starts with SQLite's 16-byte header, including its terminating zero byte, padded
    // with 4080 bytes to 4096 in all.
    const QByteArray database = QByteArray("SQLite format 3", 16) + QByteArray(4080, 'x');
    const struct {
        const char* name;
        QString file;
        bool written;
    } cases[] = {
        {"a database", KitTest::WriteFile(folder.filePath(QStringLiteral("cup.mdb")), database), false},
        {"a new file", folder.filePath(QStringLiteral("Printed.pdf")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Collects the text of each message box that does not ask a Yes question, so the case can
        // check what the user was told.
        QStringList told;
        bool chosen = false;
        // The dialog prints to the file; its question whether to replace it is answered Yes, and
        // a message the preview tells is read and closed.
        QTimer answer;
        // Every 10 ms the active modal widget is looked at. The chosen flag makes sure the print
        // dialog is filled in and accepted only once per case.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QPrintDialog*>(modal); dialog && !chosen) {
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                // An ASSERT here leaves only this timer call, not the whole test.
                ASSERT_TRUE(printers && name);
                // The last entry of the printer list is taken as printing to a file, and the
                // case's file name goes into the dialog's filename field.
                printers->setCurrentIndex(printers->count() - 1);
                name->setText(c.file);
                chosen = true;
                dialog->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // The dialog's question about replacing the file is answered Yes, so the refusal
                // must come from the preview and not from the dialog.
                if (box->standardButtons() & QMessageBox::Yes) {
                    box->button(QMessageBox::Yes)->click();
                } else {
                    told << box->text();
                    box->accept();
                }
            }
        });
        answer.start(10);
        PreviewWindow window(job->Pages(), folder.path(), &windows);
        window.findChild<QAction*>(QStringLiteral("actPrint"))->trigger();
        // trigger returns only after every modal loop has closed, so the timer is stopped after
        // it.
        answer.stop();
        EXPECT_TRUE(chosen);
        QFile file(c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A new file holds a PDF and nothing was reported. The database must keep all 4096 bytes
        // and produce exactly one message naming the file and the word "database".
        if (c.written) {
            EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(file.readAll(), database);
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.front().contains(c.file) && told.front().contains(QLatin1String("database")))
                << told.front().toStdString();
        }
    }
}

} // namespace
