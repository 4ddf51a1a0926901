// The kit's windows: the preview, the progress box, and the default set of windows with the
// print dialog and the designer. Their texts are the kit's own, in English.
#include "PreviewWindow.h"

#include "KitTypes.h"
#include "LayoutDesigner.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>

namespace ReportKit {

namespace {

// These zoom steps are in ascending order; ZoomIn and ZoomOut move one step, and the first zoom is
// picked from them.
constexpr std::array<double, 8> kZooms = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};
// Screen pixels per inch at zoom 1: pages show at about their real size.
constexpr double kScreenDotsPerInch = 96.0;

// The action gets an object name and, when a key is given, a shortcut.
QAction* AddAction(QToolBar* bar, const char* name, const QString& text, const QKeySequence& key = {})
{
    QAction* action = bar->addAction(text);
    action->setObjectName(QLatin1String(name));
    if (!key.isEmpty())
        action->setShortcut(key);
    return action;
}

} // namespace

PreviewWindow::PreviewWindow(const std::vector<RecordedPage>& pages, const QString& pdfFolder, IKitWindows* windows,
                             QWidget* parent)
    : QDialog(parent), m_pages(pages), m_pdfFolder(pdfFolder), m_windows(windows)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Preview"));
    // Saved and printed from here, every page is output whatever range the job had.
    for (RecordedPage& page : m_pages)
        page.output = true;
    // SaveAsPdf asks for its path through this member; an empty answer counts as cancel.
    m_chooseFile = [](QWidget* owner, const QString& suggested) {
        return QFileDialog::getSaveFileName(owner, QStringLiteral("Save as PDF"), suggested,
                                            QStringLiteral("PDF files (*.pdf)"));
    };

    auto* bar = new QToolBar(this);
    m_first = AddAction(bar, "actFirstPage", QStringLiteral("First"), QKeySequence(Qt::Key_Home));
    m_previous = AddAction(bar, "actPreviousPage", QStringLiteral("Previous"), QKeySequence(Qt::Key_PageUp));
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    m_next = AddAction(bar, "actNextPage", QStringLiteral("Next"), QKeySequence(Qt::Key_PageDown));
    m_last = AddAction(bar, "actLastPage", QStringLiteral("Last"), QKeySequence(Qt::Key_End));
    bar->addSeparator();
    QAction* zoomOut = AddAction(bar, "actZoomOut", QStringLiteral("Zoom out"), QKeySequence::ZoomOut);
    QAction* zoomIn = AddAction(bar, "actZoomIn", QStringLiteral("Zoom in"), QKeySequence::ZoomIn);
    bar->addSeparator();
    QAction* print = AddAction(bar, "actPrint", QStringLiteral("Print..."), QKeySequence::Print);
    QAction* save = AddAction(bar, "actSavePdf", QStringLiteral("Save as PDF..."), QKeySequence::Save);
    bar->addSeparator();
    QAction* close = AddAction(bar, "actClose", QStringLiteral("Close"));

    // First and Last go through ShowPage, which clamps the page number.
    connect(m_first, &QAction::triggered, this, [this] { ShowPage(1); });
    connect(m_previous, &QAction::triggered, this, &PreviewWindow::PreviousPage);
    connect(m_next, &QAction::triggered, this, &PreviewWindow::NextPage);
    connect(m_last, &QAction::triggered, this, [this] { ShowPage(PageCount()); });
    connect(zoomIn, &QAction::triggered, this, &PreviewWindow::ZoomIn);
    connect(zoomOut, &QAction::triggered, this, &PreviewWindow::ZoomOut);
    connect(print, &QAction::triggered, this, &PreviewWindow::Print);
    connect(save, &QAction::triggered, this, &PreviewWindow::SaveAsPdf);
    connect(close, &QAction::triggered, this, &QDialog::accept);
    // With no pages there is nothing to print or save.
    print->setEnabled(!m_pages.empty());
    save->setEnabled(!m_pages.empty());

    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("lblPageImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPage"));
    m_scroll->setWidget(m_image);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    // The window size is 900 by 1000, limited to 90% of the available screen.
    QSize size(900, 1000);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.9);
    resize(size);
    // A first zoom that shows the page's whole width.
    if (!m_pages.empty()) {
        // A4 is 210 mm, or 8.27 in, which is about 794 px at zoom 1. With a 900 px window, fit is
        // 860/794, about 1.08, so zoom 1.0 is chosen. The loop keeps the largest step not above
        // fit. When fit is below every step, the zoom stays at 0.25.
        const double widthInches = m_pages.front().SizeMm().width() / 25.4;
        const double fit = (size.width() - 40) / (widthInches * kScreenDotsPerInch);
        m_zoom = kZooms.front();
        for (double z : kZooms) {
            if (z <= fit)
                m_zoom = z;
        }
    }
    Render();
}

void PreviewWindow::ShowPage(int page)
{
    if (m_pages.empty())
        return;
    // m_current is 0-based; ShowPage(0) shows the first page and ShowPage(99) the last.
    m_current = std::clamp(page, 1, PageCount()) - 1;
    Render();
}

void PreviewWindow::ZoomIn()
{
    for (double z : kZooms) {
        // The 1e-9 tolerance keeps floating-point noise from picking the current step again. At
        // the top step the zoom stays, but the page is still rendered again.
        if (z > m_zoom + 1e-9) {
            m_zoom = z;
            break;
        }
    }
    Render();
}

void PreviewWindow::ZoomOut()
{
    for (auto it = kZooms.rbegin(); it != kZooms.rend(); ++it) {
        if (*it < m_zoom - 1e-9) {
            m_zoom = *it;
            break;
        }
    }
    Render();
}

void PreviewWindow::Print()
{
    if (!m_windows)
        return;
    // Printing is refused when there are no windows, and with a message when there is no printer;
    // a cancelled dialog does nothing.
    const QStringList printers = m_windows->PrinterNames();
    if (printers.isEmpty()) {
        Tell(QStringLiteral("No printer is installed. Save the report as a PDF file instead."));
        return;
    }
    const std::optional<PrintChoice> choice = m_windows->ChoosePrinter(this, QStringLiteral("Print"), printers);
    if (!choice)
        return;
    // Only a copy is limited to the range, so m_pages keeps every page output for a later print or
    // save.
    std::vector<RecordedPage> pages = m_pages;
    for (RecordedPage& page : pages) {
        // A bound of 0 or below is open: from 2 to 0 prints page 2 onwards.
        page.output = (choice->fromPage <= 0 || page.number >= choice->fromPage) &&
                      (choice->toPage <= 0 || page.number <= choice->toPage);
    }
    int code = kitOK;
    QString error;
    // pdfFile is set when the dialog's print to file was chosen.
    if (!choice->pdfFile.isEmpty()) {
        code = WritePdf(choice->pdfFile, pages, windowTitle(), {}, &error);
    } else {
        // Full-page mode puts the origin at the paper's corner, not the printable area's.
        choice->printer->setFullPage(true);
        code = WritePages(*choice->printer, pages);
    }
    // A file that may not be replaced is named, with why.
    if (code != kitOK)
        Tell(QStringLiteral("The report could not be printed.") + (error.isEmpty() ? QString() : u'\n' + error));
}

void PreviewWindow::SaveAsPdf()
{
    // The file name is the window title without "Preview - ", with characters file names refuse
    // turned into "_". The title "Preview - Results 1/2" proposes "Results 1_2.pdf", and an empty
    // name proposes "Report.pdf".
    QString name = windowTitle();
    name.remove(QStringLiteral("Preview - "));
    for (const QChar bad : QStringLiteral("/\\:*?\"<>|"))
        name.replace(bad, QLatin1Char('_'));
    // The output folder belongs to the program; before the first file it may not exist yet, and
    // the dialog would then open somewhere else.
    if (!m_pdfFolder.isEmpty())
        QDir().mkpath(m_pdfFolder);
    const QString suggested = QDir(m_pdfFolder).filePath((name.isEmpty() ? QStringLiteral("Report") : name) + ".pdf");
    const QString path = m_chooseFile(this, suggested);
    if (!path.isEmpty())
        SavePdf(path);
}

// Returns true when written; otherwise it warns with the path in native separators and the
// writer's error.
bool PreviewWindow::SavePdf(const QString& path)
{
    QString error;
    if (WritePdf(path, m_pages, windowTitle(), {}, &error) == kitOK)
        return true;
    Tell(QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path)) +
         (error.isEmpty() ? QString() : QStringLiteral("\n") + error));
    return false;
}

void PreviewWindow::Render()
{
    if (m_pages.empty()) {
        m_pageLabel->setText(QStringLiteral("No pages"));
        m_image->setText(QStringLiteral("The report has no pages."));
    } else {
        m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(CurrentPage()).arg(PageCount()));
        // Each page is rendered at 96 dots per inch times the zoom: zoom 1.5 gives 144.
        m_image->setPixmap(QPixmap::fromImage(RenderPage(m_pages[static_cast<size_t>(m_current)],
                                                         kScreenDotsPerInch * m_zoom)));
    }
    // The navigation actions follow the position: nothing before the first page, nothing after the
    // last.
    m_first->setEnabled(m_current > 0);
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < PageCount());
    m_last->setEnabled(m_current + 1 < PageCount());
}

void PreviewWindow::Tell(const QString& text)
{
    QMessageBox::warning(this, windowTitle(), text);
}

ProgressBox::ProgressBox(const QString& title, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressBox"));
    setWindowTitle(title);
    // The box is application modal and shown at once. Events are let through straight away so it
    // paints before the job's first step.
    setWindowModality(Qt::ApplicationModal);
    m_text = new QLabel(title, this);
    m_text->setObjectName(QStringLiteral("lblText"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgProgress"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Cancel only sets the flag; the job learns of it through CancelPressed.
    connect(cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    show();
    LetEventsThrough(true);
}

void ProgressBox::SetText(const QString& text, int percent)
{
    m_text->setText(text);
    m_bar->setValue(percent);
    LetEventsThrough(false);
}

bool ProgressBox::CancelPressed()
{
    LetEventsThrough(false);
    return m_cancelled;
}

void ProgressBox::LetEventsThrough(bool now)
{
    // The job runs on the window thread; a few turns of the event loop a second keep the box
    // painted and its Cancel button alive without slowing a long list down.
    const qint64 time = QDateTime::currentMSecsSinceEpoch();
    // Without now, events run at most once per 50 ms: calls at 0, 20 and 60 ms let events through
    // at 0 and 60. A negative m_lastEvents counts as never.
    if (!now && m_lastEvents >= 0 && time - m_lastEvents < 50)
        return;
    m_lastEvents = time;
    QApplication::processEvents();
}

void ProgressBox::reject()
{
    // Escape and the close box cancel the job like the button; the box stays until the job ends.
    m_cancelled = true;
}

namespace {

class KitWindows : public IKitWindows {
public:
    QStringList PrinterNames() override { return QPrinterInfo::availablePrinterNames(); }

    // The printer list passed in is ignored; the dialog offers pages 1 to 9999 but neither current
    // page nor selection.
    std::optional<PrintChoice> ChoosePrinter(QWidget* parent, const QString& title, const QStringList&) override
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        QPrintDialog dialog(printer.get(), parent);
        dialog.setWindowTitle(title);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setMinMax(1, 9999);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        PrintChoice choice;
        choice.printer = printer;
        // "Print to File": the printer would write the file itself, over whatever the name holds
        // (the open competition, a folder's file, a report's layout) and cut off by a full disk.
        // It is written as a saved PDF is, which refuses what may not be replaced.
        if (!printer->outputFileName().isEmpty()) {
            choice.pdfFile = printer->outputFileName();
            // Clearing the file name stops the printer from writing the file itself; Print writes
            // pdfFile through WritePdf.
            printer->setOutputFileName(QString());
        }
        // From and to are read only when the user chose a page range.
        if (printer->printRange() == QPrinter::PageRange) {
            choice.fromPage = printer->fromPage();
            choice.toPage = printer->toPage();
        }
        return choice;
    }

    std::unique_ptr<IProgressBox> OpenProgressBox(QWidget* parent, const QString& title) override
    {
        return std::make_unique<ProgressBox>(title, parent);
    }

    void ShowPreview(QWidget* parent, const QString& title, const QString& pdfFolder,
                     const std::vector<RecordedPage>& pages) override
    {
        // The window runs modally; ShowPreview returns when it closes.
        PreviewWindow window(pages, pdfFolder, this, parent);
        window.setWindowTitle(title);
        window.exec();
    }

    int Design(QWidget* parent, const DesignSession& session) override
    {
        LayoutDesigner designer(session, parent);
        QString error;
        const int code = designer.Load(&error);
        // When the layout fails to load, the user sees the error and the code is returned, and the
        // designer is never shown.
        if (code != kitOK) {
            QMessageBox::warning(parent, session.title, error);
            return code;
        }
        designer.exec();
        return kitOK;
    }
};

} // namespace

std::shared_ptr<IKitWindows> DefaultWindows()
{
    // Each call makes a new set of windows.
    return std::make_shared<KitWindows>();
}

} // namespace ReportKit
