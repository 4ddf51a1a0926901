// The report kit's windows for benchmarks: the print options always choose the one PDF file,
// and nothing else opens.
#pragma once

#include <ReportKit/KitTypes.h>
#include <ReportKit/KitWindows.h>

#include <QString>

class PdfKitWindows : public ReportKit::IKitWindows {
public:
    explicit PdfKitWindows(QString file) : m_file(std::move(file)) {}
    QStringList PrinterNames() override { return {QStringLiteral("PDF")}; }
    std::optional<ReportKit::PrintChoice> ChoosePrinter(QWidget*, const QString&, const QStringList&) override
    {
        ReportKit::PrintChoice choice;
        choice.pdfFile = m_file;
        return choice;
    }
    std::unique_ptr<ReportKit::IProgressBox> OpenProgressBox(QWidget*, const QString&) override { return nullptr; }
    void ShowPreview(QWidget*, const QString&, const QString&, const std::vector<ReportKit::RecordedPage>&) override {}
    int Design(QWidget*, const ReportKit::DesignSession&) override
    {
        return ReportKit::kitNoDesigner;
    }

private:
    QString m_file;
};
