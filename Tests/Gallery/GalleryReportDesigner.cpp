// The report kit's layout designer in the gallery, opened as a design run of the task result
// report opens it: on the template database with the names the report defines for the GAP
// formula, on a copy of the shipped layout, with a result column chosen in its tree; also on its
// statistics and its diagram page, the diagram chosen.
#include "Gallery.h"
#include "GalleryKitWindows.h"

#include "modMain.h"

#include <CReportMain.h>
#include <modLLTools.h>

#include <ReportKit/LayoutDesigner.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <optional>

namespace {

// Keeps what the design call hands over instead of opening the designer.
class SessionWindows : public Gallery::CapturingWindows {
public:
    int Design(QWidget*, const ReportKit::DesignSession& given) override
    {
        session = given;
        return ReportKit::kitOK;
    }
    ReportKit::DesignSession session;
};

std::unique_ptr<ReportKit::LayoutDesigner> Designer(const ReportKit::LayoutPath& chosen)
{
    static QTemporaryDir folder;
    const QString layout = folder.filePath(QStringLiteral("TaskResultGAP.lay"));
    QFile::remove(layout);
    QFile::copy(modMain::AppFolder + QStringLiteral("/Reports/TaskResultGAP.lay"), layout);

    VXDatabase::CDatabase database;
    database.setPath(modMain::TemplateDatabasePath);
    database.OpenDB();
    auto windows = std::make_shared<SessionWindows>();
    modLLTools::SetKitWindows(windows);
    CReportMain main;
    main.Init(modMain::AppFolder, QStringLiteral("Vexal"));
    auto entry = std::make_shared<CReport>();
    entry->setName(QStringLiteral("Task result"));
    entry->setContent(QStringLiteral("TaskResult"));
    entry->setFile(QStringLiteral("TaskResultGAP.lay"));
    std::shared_ptr<IVXFormula> formula =
        modMain::Formulas.Exists(QStringLiteral("1")) ? modMain::Formulas.Item(QStringLiteral("1")) : nullptr;
    main.DoReport(std::make_shared<Dao::Database>(database.DatabaseObject()), formula, entry,
                  modMain::AppFolder + QStringLiteral("/Reports"), enumViewDesign, nullptr);
    modLLTools::SetKitWindows(nullptr);
    database.CloseDB();

    ReportKit::DesignSession session = windows->session;
    session.layoutFile = layout;
    auto designer = std::make_unique<ReportKit::LayoutDesigner>(session);
    designer->Load();
    designer->Select(chosen);
    return designer;
}

const Gallery::Registration column(QStringLiteral("LayoutDesigner"), [](Gallery::Sample&) -> std::unique_ptr<QWidget> {
    return Designer({ReportKit::LayoutPath::Column, 0, 8, false, 3});
});
const Gallery::Registration page(QStringLiteral("LayoutDesigner-page"), [](Gallery::Sample&) -> std::unique_ptr<QWidget> {
    return Designer({});
});
const Gallery::Registration text(QStringLiteral("LayoutDesigner-text"), [](Gallery::Sample&) -> std::unique_ptr<QWidget> {
    return Designer({ReportKit::LayoutPath::Object, 2});
});
// The sample page of a page kind ("StatisticsPage"), with the first page object of a kind chosen.
std::unique_ptr<QWidget> KindPage(const QString& kind, std::optional<ReportKit::ObjectKind> chosenKind)
{
    std::unique_ptr<ReportKit::LayoutDesigner> designer = Designer({});
    const std::vector<ReportKit::PageObject>& objects = designer->CurrentLayout().objects;
    for (size_t i = 0; chosenKind && i < objects.size(); ++i) {
        if (objects[i].kind == *chosenKind) {
            designer->Select({ReportKit::LayoutPath::Object, static_cast<int>(i)});
            break;
        }
    }
    // The caption above the sample page names the kind of page shown.
    const auto* caption = designer->findChild<QLabel*>(QStringLiteral("lblPreviewPage"));
    for (int i = 0; caption && i < static_cast<int>(designer->SamplePages().size()); ++i) {
        designer->ShowSamplePage(i);
        if (caption->text().contains(kind))
            break;
    }
    return designer;
}
const Gallery::Registration statistics(QStringLiteral("LayoutDesigner-statistics"), [](Gallery::Sample&) -> std::unique_ptr<QWidget> {
    return KindPage(QStringLiteral("StatisticsPage"), std::nullopt);
});
const Gallery::Registration diagram(QStringLiteral("LayoutDesigner-diagram"), [](Gallery::Sample&) -> std::unique_ptr<QWidget> {
    return KindPage(QStringLiteral("DiagramPage"), ReportKit::ObjectKind::Drawing);
});

} // namespace
