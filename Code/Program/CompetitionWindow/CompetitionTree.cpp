// The competition window's record tree: its folders and result nodes, their captions and hot
// keys, and what a chosen node shows (see CompetitionMDIForm.h).
#include "CompetitionMDIForm.h"

#include "ui_CompetitionMDIForm.h"

#include "CompetitionWindowParts.h"
#include "modMain.h"

#include <CIntelliListView.h>

#include <CDatabase.h>
#include <CLanguage.h>

#include <Automation/Format.h>
#include <Automation/UserInterface.h>
#include <Dao/Database.h>

#include <QGroupBox>

#include <span>
#include <QTreeWidget>

using namespace CompetitionWindow;

namespace {

const QString kSection = QStringLiteral("CompetitionMDIForm");

struct Folder {
    const char* key;
    const char* parent; // none for the root
    const char* captionKey;
    const char* image;
    const char* selectedImage;
};

// The folders of each file type in the order they are added.
const Folder kCompetitionFolders[] = {
    {"Competition", nullptr, "tvwCompetitionFolder", "Competition", "Competition"},
    {"Pilot", "Competition", "tvwPilotsFolder", "Pilots", "Pilots"},
    {"Glider", "Pilot", "tvwGliderFolder", "Folder", "OpenFolder"},
    {"Origin", "Pilot", "tvwOriginsFolder", "Folder", "OpenFolder"},
    {"Attribute", "Pilot", "tvwAttributeFolder", "Folder", "OpenFolder"},
    {"AttributeValue", "Attribute", "tvwAttributeValuesFolder", "Folder", "OpenFolder"},
    {"Task", "Competition", "tvwTasksFolder", "Tasks", "Tasks"},
    {"Turnpoint", "Task", "tvwTurnpointsFolder", "Folder", "OpenFolder"},
    {"Result", "Competition", "tvwResultsFolder", "Results", "Results"},
    {"ReportString", "Competition", "tvwReportStringsFolder", "ReportStrings", "ReportStrings"},
};
const Folder kCatalogFolders[] = {
    {"Catalog", nullptr, "tvwCatalogFolder", "Catalog", "Catalog"},
    {"Pilot", "Catalog", "tvwPilotsFolder", "Pilots", "Pilots"},
    {"Glider", "Pilot", "tvwGliderFolder", "Folder", "OpenFolder"},
    {"Origin", "Pilot", "tvwOriginsFolder", "Folder", "OpenFolder"},
    {"Attribute", "Pilot", "tvwAttributeFolder", "Folder", "OpenFolder"},
    {"AttributeValue", "Attribute", "tvwAttributeValuesFolder", "Folder", "OpenFolder"},
    {"Turnpoint", "Catalog", "tvwTurnpointsFolder", "Turnpoints", "Turnpoints"},
    {"ReportString", "Catalog", "tvwReportStringsFolder", "ReportStrings", "ReportStrings"},
};

// Where a node keeps its key and its two pictures.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

QString ShortDate(const Automation::Variant& value)
{
    return Automation::Format(value, QStringLiteral("Short Date"));
}

QString RefreshedResultCaption(const Dao::Recordset& rs)
{
    return Automation::CStr(rs.Fields(QStringLiteral("tasName")).Value()) + QStringLiteral(" (") +
           ShortDate(rs.Fields(QStringLiteral("tasDate")).Value()) + QLatin1Char(')');
}

std::span<const Folder> FoldersOf(bool catalog)
{
    return catalog ? std::span<const Folder>(kCatalogFolders) : std::span<const Folder>(kCompetitionFolders);
}

} // namespace

QString CompetitionMDIForm::TreeText(const QString& key) const
{
    return modMain::AppLanguage->LoadString(kSection, key);
}

QTreeWidgetItem* CompetitionMDIForm::AddNode(const QString& parentKey, const QString& key, const QString& caption,
                                             const QString& image, const QString& selectedImage)
{
    QTreeWidgetItem* parent = parentKey.isEmpty() ? nullptr : m_nodes.value(parentKey, nullptr);
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->tvwMain);
    node->setText(0, caption);
    node->setData(0, kKeyRole, key);
    node->setData(0, kImageRole, image);
    node->setData(0, kSelectedImageRole, selectedImage);
    node->setIcon(0, m_ilTreeView.value(image));
    m_nodes.insert(key, node);
    return node;
}

void CompetitionMDIForm::BuildTree()
{
    const QSignalBlocker quiet(ui->tvwMain);
    ui->tvwMain->clear();
    m_nodes.clear();
    const bool catalog = m_database->FileType() == VXDatabase::enumFileCatalog;
    for (const Folder& folder : FoldersOf(catalog)) {
        AddNode(folder.parent ? QString::fromLatin1(folder.parent) : QString(), QString::fromLatin1(folder.key),
                TreeText(QString::fromLatin1(folder.captionKey)), QString::fromLatin1(folder.image),
                QString::fromLatin1(folder.selectedImage));
    }
    if (!catalog)
        BuildTreeResults();
    for (const char* key : {"Competition", "Catalog", "Result"}) {
        if (QTreeWidgetItem* node = m_nodes.value(QString::fromLatin1(key)))
            node->setExpanded(true);
    }
    UpdateNodeIcons();
}

void CompetitionMDIForm::UpdateNodeIcons()
{
    for (QTreeWidgetItem* node : std::as_const(m_nodes)) {
        const int role = node == ui->tvwMain->currentItem() ? kSelectedImageRole : kImageRole;
        node->setIcon(0, m_ilTreeView.value(node->data(0, role).toString()));
    }
}

void CompetitionMDIForm::BuildTreeResults()
{
    QTreeWidgetItem* results = m_nodes.value(QStringLiteral("Result"), nullptr);
    if (!results)
        return;
    {
        const QSignalBlocker quiet(ui->tvwMain);
        while (results->childCount() > 0) {
            QTreeWidgetItem* child = results->child(0);
            m_nodes.remove(child->data(0, kKeyRole).toString());
            delete child;
        }
    }
    for (int code = Qt::Key_1; code <= Qt::Key_9; ++code)
        m_hotKeys.remove(code);
    Dao::Recordset rs = m_database->DatabaseObject().OpenRecordset(QStringLiteral("lvwTask"), Dao::dbOpenSnapshot);
    const QSignalBlocker quiet(ui->tvwMain);
    for (int row = 1; !rs.EOF_(); rs.MoveNext(), ++row) {
        const QString key = QStringLiteral("Result") + QString::number(Automation::CLng(rs.Fields(0).Value()));
        AddNode(QStringLiteral("Result"), key,
                ShortDate(rs.Fields(QStringLiteral("tasDate")).Value()) + QStringLiteral(": ") +
                    Automation::CStr(rs.Fields(QStringLiteral("tasName")).Value()),
                QStringLiteral("Folder"), QStringLiteral("OpenFolder"));
        if (row <= 9)
            m_hotKeys.insert(Qt::Key_0 + row, key);
    }
    rs.Close();
}

void CompetitionMDIForm::SetTreeCaptions(bool alternative)
{
    if (m_nodes.isEmpty() || !m_database)
        return;
    const QString suffix = alternative ? QStringLiteral("Alt") : QString();
    const bool catalog = m_database->FileType() == VXDatabase::enumFileCatalog;
    for (const Folder& folder : FoldersOf(catalog)) {
        if (QTreeWidgetItem* node = m_nodes.value(QString::fromLatin1(folder.key)))
            node->setText(0, TreeText(QString::fromLatin1(folder.captionKey) + suffix));
    }
    if (catalog)
        return;
    Dao::Recordset rs = m_database->DatabaseObject().OpenRecordset(QStringLiteral("lvwTask"), Dao::dbOpenSnapshot);
    for (int row = 1; row <= 9 && !rs.EOF_(); ++row, rs.MoveNext()) {
        const QString key = QStringLiteral("Result") + QString::number(Automation::CLng(rs.Fields(0).Value()));
        if (QTreeWidgetItem* node = m_nodes.value(key)) {
            QString caption = RefreshedResultCaption(rs);
            if (alternative)
                caption += QStringLiteral(" (") + QString::number(row) + QLatin1Char(')');
            node->setText(0, caption);
        }
    }
    rs.Close();
}

void CompetitionMDIForm::RegisterFolderHotKey(const QString& captionKey, const QString& nodeKey)
{
    const QString text = TreeText(captionKey);
    if (text.size() < 2 || !text.endsWith(QLatin1Char(')')))
        return;
    const int code = text.at(text.size() - 2).unicode();
    if (!m_hotKeys.contains(code))
        m_hotKeys.insert(code, nodeKey);
}

QString CompetitionMDIForm::SelectedNodeKey() const
{
    const QTreeWidgetItem* node = ui->tvwMain->currentItem();
    return node ? node->data(0, kKeyRole).toString() : QString();
}

bool CompetitionMDIForm::SelectNode(const QString& nodeKey, bool focusList)
{
    QTreeWidgetItem* node = m_nodes.value(nodeKey, nullptr);
    if (!node)
        return false;
    {
        const QSignalBlocker quiet(ui->tvwMain);
        ui->tvwMain->setCurrentItem(node);
    }
    UpdateNodeIcons();
    ShowNode(focusList);
    return true;
}

void CompetitionMDIForm::ShowNode(bool focusList)
{
    Automation::BusyScope busy(&modMain::AppBusyCursor());
    QTreeWidgetItem* node = ui->tvwMain->currentItem();
    if (!node || !m_database)
        return;
    const QString key = node->data(0, kKeyRole).toString();
    CIntelliListView* list = TopicListView(key);
    if (key == QLatin1String("Competition")) {
        if (ui->fraCompetition->isHidden())
            ShowTopicFrame(ui->fraCompetition, ui->cmdCompetitionProperties);
    } else if (key == QLatin1String("Catalog")) {
        if (ui->fraCatalog->isHidden())
            ShowTopicFrame(ui->fraCatalog, ui->cmdCatalogProperties);
    } else if (key == QLatin1String("Result")) {
        ShowTopicFrame(ui->fraResultRoot, ui->lvwResult);
    } else if (key.left(6) == QLatin1String("Result")) {
        const int32_t task = ResultTaskKey(key);
        if (ui->fraResult->isHidden() || !ui->fraResult->title().endsWith(node->text(0))) {
            list->setQueryParameter(task);
            list->FillListView();
            ShowTopicFrame(ui->fraResult, ui->lvwResult);
            SetResultCaption(task);
        }
        if (focusList)
            ui->lvwResult->setFocus();
    } else if (list) {
        QGroupBox* frame = TopicWidgetsOf(key).frame;
        if (frame->isHidden()) {
            list->FillListView();
            ShowTopicFrame(frame, list->ListView());
        }
        if (focusList)
            list->ListView()->setFocus();
    }
    UpdateEditMenus();
}

void CompetitionMDIForm::SetResultCaption(int32_t taskPk)
{
    Dao::Recordset rs = m_database->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM lvwTask WHERE tasPk = ?1"), Dao::dbOpenSnapshot, {Automation::Variant(taskPk)});
    if (!rs.EOF_())
        ui->fraResult->setTitle(RefreshedResultCaption(rs));
    rs.Close();
}
