// The competition window's record tree: its folders and result nodes, their captions and hot
// keys (see CompetitionTree.h).
#include "CompetitionTree.h"

#include "CompetitionWindowParts.h"
#include "modMain.h"

#include <CDatabase.h>
#include <CLanguage.h>

#include <Automation/Format.h>
#include <Dao/Database.h>

#include <QTreeWidget>

#include <span>

using namespace CompetitionWindow;

namespace {

// The language section from which every folder caption and hot-key caption is loaded.
const QString kSection = QStringLiteral("CompetitionMDIForm");

// A folder's parent must come earlier in the same table, because AddNode looks the parent up among
// the nodes already added.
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
// A catalogue has no Task or Result folder. Build skips BuildResults for it, and the Result
// lookups find nothing.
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
// Image names are stored on each node, so UpdateNodeIcons can swap between the plain and the
// selected picture.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

QString ShortDate(const Automation::Variant& value)
{
    return Automation::Format(value, QStringLiteral("Short Date"));
}

std::span<const Folder> FoldersOf(bool catalog)
{
    return catalog ? std::span<const Folder>(kCatalogFolders) : std::span<const Folder>(kCompetitionFolders);
}

} // namespace

CompetitionTree::CompetitionTree(QTreeWidget* view, QHash<QString, QIcon> images)
    : m_view(view), m_images(std::move(images))
{
}

QString CompetitionTree::Text(const QString& key)
{
    return modMain::AppLanguage->LoadString(kSection, key);
}

// The task's name followed by its date, formatted as a short date, in parentheses.
QString CompetitionTree::TaskCaption(const Dao::Recordset& rs)
{
    return Automation::CStr(rs.Fields(QStringLiteral("tasName")).Value()) + QStringLiteral(" (") +
           ShortDate(rs.Fields(QStringLiteral("tasDate")).Value()) + QLatin1Char(')');
}

QTreeWidgetItem* CompetitionTree::AddNode(const QString& parentKey, const QString& key, const QString& caption,
                                          const QString& image, const QString& selectedImage)
{
    // An empty or unknown parent key adds the node at the top level.
    QTreeWidgetItem* parent = parentKey.isEmpty() ? nullptr : m_nodes.value(parentKey, nullptr);
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_view);
    node->setText(0, caption);
    node->setData(0, kKeyRole, key);
    node->setData(0, kImageRole, image);
    node->setData(0, kSelectedImageRole, selectedImage);
    node->setIcon(0, m_images.value(image));
    // A duplicate key replaces the map entry. The older node stays in the view but can no longer
    // be found by key.
    m_nodes.insert(key, node);
    return node;
}

void CompetitionTree::Build(const VXDatabase::CDatabase& database)
{
    // Signals are blocked while the tree is rebuilt, so the current-item changes from clearing and
    // adding nodes never reach the window.
    const QSignalBlocker quiet(m_view);
    m_view->clear();
    m_nodes.clear();
    // clear() deletes every item, so the pointer to the pressed node is dropped with them.
    m_nodeShownByPress = nullptr;
    const bool catalog = database.FileType() == VXDatabase::enumFileCatalog;
    for (const Folder& folder : FoldersOf(catalog)) {
        AddNode(folder.parent ? QString::fromLatin1(folder.parent) : QString(), QString::fromLatin1(folder.key),
                Text(QString::fromLatin1(folder.captionKey)), QString::fromLatin1(folder.image),
                QString::fromLatin1(folder.selectedImage));
    }
    if (!catalog)
        BuildResults(database);
    // Only one of Competition and Catalog exists for a file type. value() gives null for the
    // missing one, so only the nodes that exist are expanded.
    for (const char* key : {"Competition", "Catalog", "Result"}) {
        if (QTreeWidgetItem* node = m_nodes.value(QString::fromLatin1(key)))
            node->setExpanded(true);
    }
    UpdateNodeIcons();
}

void CompetitionTree::UpdateNodeIcons()
{
    for (QTreeWidgetItem* node : std::as_const(m_nodes)) {
        // The current node shows its selected picture and every other node its plain one. The
        // icons are therefore refreshed after each change of the current node.
        const int role = node == m_view->currentItem() ? kSelectedImageRole : kImageRole;
        node->setIcon(0, m_images.value(node->data(0, role).toString()));
    }
}

void CompetitionTree::BuildResults(const VXDatabase::CDatabase& database)
{
    QTreeWidgetItem* results = m_nodes.value(QStringLiteral("Result"), nullptr);
    if (!results)
        return;
    {
        const QSignalBlocker quiet(m_view);
        // Each result node's key, and the pressed-node pointer if it matches, is dropped before
        // the node is deleted, so neither map nor pointer is left dangling.
        while (results->childCount() > 0) {
            QTreeWidgetItem* child = results->child(0);
            m_nodes.remove(child->data(0, kKeyRole).toString());
            if (child == m_nodeShownByPress)
                m_nodeShownByPress = nullptr;
            delete child;
        }
    }
    // The digit keys 1 to 9 are reassigned from scratch, so a task that was removed loses its
    // digit. Folder letters are kept.
    for (int code = Qt::Key_1; code <= Qt::Key_9; ++code)
        m_hotKeys.remove(code);
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(QStringLiteral("lvwTask"), Dao::dbOpenSnapshot);
    const QSignalBlocker quiet(m_view);
    for (int row = 1; !rs.EOF_(); rs.MoveNext(), ++row) {
        // The key is "Result" plus the task's first field as an integer; for example, task 42
        // gives "Result42".
        const QString key = QStringLiteral("Result") + QString::number(Automation::CLng(rs.Fields(0).Value()));
        // Named as the result frame and the result forms name the task.
        AddNode(QStringLiteral("Result"), key, TaskCaption(rs), QStringLiteral("Folder"), QStringLiteral("OpenFolder"));
        // The first nine tasks, in lvwTask order, get the digit keys 1 to 9 (row 3 maps to Key_3).
        // Later tasks get a node but no hot key.
        if (row <= 9)
            m_hotKeys.insert(Qt::Key_0 + row, key);
    }
    rs.Close();
}

// With alternative set, folder captions are loaded under their key plus "Alt", and each of the
// first nine results gets its digit appended. For example, the third task reads "Name (date) (3)".
// Before Build, the call does nothing.
void CompetitionTree::SetCaptions(const VXDatabase::CDatabase& database, bool alternative)
{
    if (m_nodes.isEmpty())
        return;
    const QString suffix = alternative ? QStringLiteral("Alt") : QString();
    const bool catalog = database.FileType() == VXDatabase::enumFileCatalog;
    for (const Folder& folder : FoldersOf(catalog)) {
        if (QTreeWidgetItem* node = m_nodes.value(QString::fromLatin1(folder.key)))
            node->setText(0, Text(QString::fromLatin1(folder.captionKey) + suffix));
    }
    if (catalog)
        return;
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(QStringLiteral("lvwTask"), Dao::dbOpenSnapshot);
    // This walks lvwTask in the same order as BuildResults, so each digit matches its hot key.
    // Rows past the ninth keep their plain caption, and a row without a node is skipped.
    for (int row = 1; row <= 9 && !rs.EOF_(); ++row, rs.MoveNext()) {
        const QString key = QStringLiteral("Result") + QString::number(Automation::CLng(rs.Fields(0).Value()));
        if (QTreeWidgetItem* node = m_nodes.value(key)) {
            QString caption = TaskCaption(rs);
            if (alternative)
                caption += QStringLiteral(" (") + QString::number(row) + QLatin1Char(')');
            node->setText(0, caption);
        }
    }
    rs.Close();
}

void CompetitionTree::RegisterFolderHotKeys()
{
    // Clearing removes the digit keys too. Calling this after BuildResults therefore leaves the
    // results without hot keys until BuildResults runs again.
    m_hotKeys.clear();
    RegisterFolderHotKey(QStringLiteral("tvwCompetitionFolderAlt"), QStringLiteral("Competition"));
    RegisterFolderHotKey(QStringLiteral("tvwCatalogFolderAlt"), QStringLiteral("Catalog"));
    RegisterFolderHotKey(QStringLiteral("tvwPilotsFolderAlt"), QStringLiteral("Pilot"));
    RegisterFolderHotKey(QStringLiteral("tvwReportStringsFolderAlt"), QStringLiteral("ReportString"));
    RegisterFolderHotKey(QStringLiteral("tvwTurnpointsFolderAlt"), QStringLiteral("Turnpoint"));
    RegisterFolderHotKey(QStringLiteral("tvwTasksFolderAlt"), QStringLiteral("Task"));
    RegisterFolderHotKey(QStringLiteral("tvwOriginsFolderAlt"), QStringLiteral("Origin"));
    RegisterFolderHotKey(QStringLiteral("tvwGliderFolderAlt"), QStringLiteral("Glider"));
    RegisterFolderHotKey(QStringLiteral("tvwAttributeFolderAlt"), QStringLiteral("Attribute"));
    RegisterFolderHotKey(QStringLiteral("tvwAttributeValuesFolderAlt"), QStringLiteral("AttributeValue"));
}

void CompetitionTree::RegisterFolderHotKey(const QString& captionKey, const QString& nodeKey)
{
    // The first folder to claim a letter keeps it.
    const int code = CaptionHotKey(Text(captionKey));
    // A caption without a hot key yields 0 and is skipped. If two folders share a letter, the one
    // registered earlier in RegisterFolderHotKeys wins.
    if (code != 0 && !m_hotKeys.contains(code))
        m_hotKeys.insert(code, nodeKey);
}

QString CompetitionTree::SelectedNodeKey() const
{
    const QTreeWidgetItem* node = m_view->currentItem();
    return node ? node->data(0, kKeyRole).toString() : QString();
}

bool CompetitionTree::Select(const QString& key)
{
    QTreeWidgetItem* node = m_nodes.value(key, nullptr);
    if (!node)
        return false;
    {
        const QSignalBlocker quiet(m_view);
        // Selecting from code is kept silent, so the window's current-item handler does not run.
        // Icons are therefore refreshed by hand. An unknown key returns false and leaves the
        // selection as it was.
        m_view->setCurrentItem(node);
    }
    UpdateNodeIcons();
    return true;
}

void CompetitionTree::PressStarted()
{
    m_pressing = true;
    // A new press forgets any node an earlier press made current.
    m_nodeShownByPress = nullptr;
}

void CompetitionTree::NodeMadeCurrent(QTreeWidgetItem* node)
{
    // Only a node made current during a press is recorded, so a node reached from the keyboard or
    // from code is not treated as shown by a press.
    if (m_pressing)
        m_nodeShownByPress = node;
}

bool CompetitionTree::ClickShows(QTreeWidgetItem* node)
{
    // A click on the node that its own press already made current does not show it a second time.
    // The record is cleared either way, so the next click on the same node does show it.
    const bool shows = node != m_nodeShownByPress;
    m_nodeShownByPress = nullptr;
    return shows;
}
