// The report kit's windows for the gallery: a preview job hands its pages here instead of to a
// window of its own, so the gallery can picture them in the kit's preview window.
#pragma once

#include <ReportKit/KitTypes.h>
#include <ReportKit/KitWindows.h>

#include <vector>

namespace Gallery {

class CapturingWindows : public ReportKit::IKitWindows {
public:
    std::vector<ReportKit::RecordedPage> pages;
    QStringList PrinterNames() override { return {}; }
    std::optional<ReportKit::PrintChoice> ChoosePrinter(QWidget*, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }
    std::unique_ptr<ReportKit::IProgressBox> OpenProgressBox(QWidget*, const QString&) override { return nullptr; }
    void ShowPreview(QWidget*, const QString&, const QString&, const std::vector<ReportKit::RecordedPage>& shown) override
    {
        pages = shown;
    }
    int Design(QWidget*, const ReportKit::DesignSession&) override
    {
        return ReportKit::kitNoDesigner;
    }
};

} // namespace Gallery
