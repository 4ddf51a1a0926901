// The preview of a job's pages: one page at a time, paged through and zoomed, printed through
// the print options or saved as a PDF file. The pages are drawn by the same routine that prints
// them.
#pragma once

#include "KitWindows.h"
#include "RecordedPage.h"

#include <QDialog>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QProgressBar;
class QScrollArea;

namespace ReportKit {

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // windows offers the printers and the print options of the window's Print command.
    PreviewWindow(const std::vector<RecordedPage>& pages, const QString& pdfFolder, IKitWindows* windows,
                  QWidget* parent = nullptr);

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    int CurrentPage() const { return m_current + 1; }
    double Zoom() const { return m_zoom; }
    // Chooses the file of Save as PDF, starting with a suggested path in the PDF folder; an
    // empty answer saves nothing. A save file dialog unless replaced.
    void setFileChooser(std::function<QString(QWidget* parent, const QString& suggested)> chooser)
    {
        m_chooseFile = std::move(chooser);
    }

public slots:
    void ShowPage(int page);
    void NextPage() { ShowPage(CurrentPage() + 1); }
    void PreviousPage() { ShowPage(CurrentPage() - 1); }
    void ZoomIn();
    void ZoomOut();
    void Print();
    void SaveAsPdf();

public:
    // Writes every page into the file; false, after telling the user, when it cannot be written.
    bool SavePdf(const QString& path);

private:
    void Render();
    void Tell(const QString& text);

    std::vector<RecordedPage> m_pages;
    QString m_pdfFolder;
    IKitWindows* m_windows;
    int m_current = 0;
    double m_zoom = 1.0;
    std::function<QString(QWidget*, const QString&)> m_chooseFile;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_image = nullptr;
    QScrollArea* m_scroll = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
};

// The progress box of a running job (see IProgressBox).
class ProgressBox : public QDialog, public IProgressBox {
    Q_OBJECT
public:
    ProgressBox(const QString& title, QWidget* parent = nullptr);
    void SetText(const QString& text, int percent) override;
    bool CancelPressed() override;

protected:
    void reject() override;

private:
    void LetEventsThrough(bool now);

    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_cancelled = false;
    qint64 m_lastEvents = -1;
};

} // namespace ReportKit
