// The competition window's right pane, its summary panel and the splitter between tree and
// pane (see CompetitionPanel.h).
#include "CompetitionPanel.h"

#include "ui_CompetitionMDIForm.h"

#include "CompetitionWindowParts.h"
#include "modMain.h"

#include <CDatabase.h>
#include <Twips.h>

#include <Dao/Database.h>

#include <modTools.h>

using namespace CompetitionWindow;

namespace {

// Counts a table's rows with one COUNT(*) query over a snapshot recordset, closing it before
// returning. The table name is appended to the query text as given, and the shown callers pass
// only tblPilot and tblTask.
int TableCount(const Dao::Database& db, const QString& table)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + table, Dao::dbOpenSnapshot);
    const int count = Automation::CLng(rs.Fields(0).Value());
    rs.Close();
    return count;
}

} // namespace

// Keeps the form by pointer. The relayout function runs after every ShowFrame and SplitterUp, so
// the window can place its controls again once the pane or the bar has moved.
CompetitionPanel::CompetitionPanel(QWidget* window, Ui::CompetitionMDIForm& form, std::function<void()> relayout)
    : m_window(window), ui(&form), m_relayout(std::move(relayout))
{
}

// Reads the pilot frame's top as the form placed it and keeps it in twips. ShowFrame moves every
// frame it shows to this top, so Load has to run before the first ShowFrame.
void CompetitionPanel::Load()
{
    m_frameTop = Twips::FromPixels(ui->fraPilot->y());
    m_currentFrame = nullptr;
    m_currentControl = nullptr;
}

// Only group boxes that are direct children of the window and whose object name begins with "fra"
// count as pane frames. Nested group boxes are never moved or hidden here.
QList<QGroupBox*> CompetitionPanel::Frames() const
{
    QList<QGroupBox*> frames;
    for (QGroupBox* frame : m_window->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        if (frame->objectName().startsWith(QLatin1String("fra")))
            frames << frame;
    }
    return frames;
}

// With a null frame, every pane frame is hidden and the current frame and control are cleared. A
// frame that is not among Frames() also hides them all, but it leaves the current frame as it was.
// A null control keeps the previous control.
void CompetitionPanel::ShowFrame(QGroupBox* shown, QWidget* control)
{
    if (!shown) {
        m_currentFrame = nullptr;
        m_currentControl = nullptr;
    }
    for (QGroupBox* frame : Frames()) {
        if (frame == shown) {
            // The shown frame goes to the right pane's left edge from the last SplitterUp and to
            // the top kept by Load, both converted from twips to pixels.
            frame->move(Twips::ToPixels(m_rightPaneLeft), Twips::ToPixels(m_frameTop));
            frame->setVisible(true);
            m_currentFrame = frame;
        } else {
            frame->setVisible(false);
        }
    }
    m_relayout();
    if (control)
        m_currentControl = control;
}

void CompetitionPanel::FillValues(const VXDatabase::CDatabase& database)
{
    const VXDatabase::CDataObject& record = *database.CompetitionObject();
    const auto text = [&record](const char* field) {
        return modTools::FormatValueOrEmpty(record.Fields(QString::fromLatin1(field))->Value());
    };
    const auto date = [&record](const char* field) {
        return modTools::FormatDateOrEmpty(record.Fields(QString::fromLatin1(field))->Value(), QStringLiteral("Short Date"));
    };
    if (database.FileType() == VXDatabase::enumFileCatalog) {
        ui->lblCatalogNameValue->setText(text("comName"));
        ui->lblCatalogMaintainedValue->setText(text("comMeetDirName"));
        ui->lblCatalogCreatedValue->setText(date("comDateFrom"));
        ui->lblCatalogLastModifiedValue->setText(date("comDateTo"));
        return;
    }
    ui->lblCompetitionNameValue->setText(text("comName"));
    // The template leaves the class at 0; a class outside the three shows no name.
    const Automation::Variant faiClass = record.Fields(QStringLiteral("comFAIClass"))->Value();
    // A null class counts as 0. For example, class 2 picks classNames[1], and the label shows the
    // text of lblFAIClass2.
    const int32_t classNumber = faiClass.IsNull() ? 0 : Automation::CLng(faiClass);
    const QLabel* classNames[] = {ui->lblFAIClass1, ui->lblFAIClass2, ui->lblFAIClass3};
    const QLabel* className = classNumber >= 1 && classNumber <= 3 ? classNames[classNumber - 1] : nullptr;
    ui->lblCompetitionFAIClassValue->setText(className ? className->text() : QString());
    ui->lblLocationValue->setText(text("comLocation"));
    ui->lblMeetDirValue->setText(text("comMeetDirName"));
    const QString formula = FormulaKey(record.Fields(QStringLiteral("comFormulaID"))->Value());
    // A file only read keeps a formula that is not installed; the panel says so where the
    // formula's name would stand.
    const QString refusal = ScoringRefusal(database);
    // The formula's name is looked up only when the file may be scored; otherwise the refusal text
    // stands in its place.
    ui->lblFormulaValue->setText(refusal.isEmpty() ? modMain::Formulas.Item(formula)->FormulaName() : refusal);
    const Automation::Variant finished = record.Fields(QStringLiteral("comFinished"))->Value();
    // A null comFinished counts as running, so the running label shows.
    const bool isFinished = !finished.IsNull() && Automation::CBool(finished);
    ui->lblStatusFinished->setVisible(isFinished);
    ui->lblStatusRunning->setVisible(!isFinished);
    const Dao::Database& db = database.DatabaseObject();
    // Both counts are queried afresh each time the panel is filled.
    ui->lblPilotsValue->setText(QString::number(TableCount(db, QStringLiteral("tblPilot"))));
    ui->lblTasksValue->setText(QString::number(TableCount(db, QStringLiteral("tblTask"))));
}

void CompetitionPanel::ShowGliderPicture(const VXDatabase::CDatabase& database)
{
    if (database.FileType() != VXDatabase::enumFileCompetition)
        return;
    const Automation::Variant faiClass = database.CompetitionObject()->Fields(QStringLiteral("comFAIClass"))->Value();
    // A null class or any class other than 3 shows the hang glider. A catalogue returns early and
    // leaves both pictures as they were.
    const bool paraglider = !faiClass.IsNull() && Automation::CLng(faiClass) == 3;
    ui->imgParaglider->setVisible(paraglider);
    ui->imgHangglider->setVisible(!paraglider);
}

// Stores the bar position, then lets SplitterUp apply it to the tree width and the pane's left
// edge. This also ends any drag in progress.
void CompetitionPanel::PlaceSplitter(int barLeft)
{
    m_barLeft = barLeft;
    ui->picSplitter->move(Twips::ToPixels(m_barLeft), ui->picSplitter->y());
    SplitterUp();
}

// Starts a drag. The bar picture covers the grip at half its width and 20 twips shorter, and the
// bar position restarts at the grip's left edge. For example, a grip 120 twips wide gives a bar 60
// twips wide.
void CompetitionPanel::SplitterDown()
{
    const QRect grip = ui->imgSplitter->geometry();
    const int halfWidth = Twips::FromPixels(grip.width()) / 2;
    const int height = Twips::FromPixels(grip.height()) - 20;
    m_barLeft = Twips::FromPixels(grip.x());
    ui->picSplitter->setGeometry(grip.x(), grip.y(), Twips::ToPixels(halfWidth), Twips::ToPixels(height));
    ui->picSplitter->show();
    ui->picSplitter->raise();
    m_splitterMoving = true;
}

void CompetitionPanel::SplitterMove(int xTwips)
{
    if (!m_splitterMoving)
        return;
    // xTwips is measured from the grip, so the wanted position is the grip's left edge plus the
    // offset. SplitterBarLeft then derives the bar's left edge from it and the window's width.
    // Calls outside a drag change nothing.
    const int wanted = Twips::FromPixels(ui->imgSplitter->x()) + xTwips;
    const int width = Twips::FromPixels(m_window->width());
    const int left = SplitterBarLeft(wanted, width);
    m_barLeft = left;
    ui->picSplitter->move(Twips::ToPixels(left), ui->picSplitter->y());
}

void CompetitionPanel::SplitterUp()
{
    QTreeWidget* tree = ui->tvwMain;
    // The bar's position is kept in twips: a stored position comes back unchanged.
    const int barLeft = m_barLeft;
    // The tree's width is the bar position minus the tree's left edge, and never less than zero.
    // For example, a bar at 3000 twips and a tree at 120 give 2880 twips.
    tree->resize(std::max(0, Twips::ToPixels(barLeft - Twips::FromPixels(tree->x()))), tree->height());
    // The pane starts just right of the grip: the bar position plus the grip's width.
    m_rightPaneLeft = barLeft + Twips::FromPixels(ui->imgSplitter->width());
    // Only the current frame moves here; the hidden frames are placed when ShowFrame shows them.
    if (m_currentFrame)
        m_currentFrame->move(Twips::ToPixels(m_rightPaneLeft), m_currentFrame->y());
    m_relayout();
    ui->picSplitter->hide();
    m_splitterMoving = false;
}
