// The competition window's record tree: the folders of the file's topics and one result node per
// task, their captions (the hot-key captions while Ctrl is held), the hot keys that reach them,
// the node's pictures, and what the tree knows of a click and of its focus. It knows nothing of
// the right pane: the window shows what a chosen node stands for.
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;

namespace Dao {
class Recordset;
}
namespace VXDatabase {
class CDatabase;
}

class CompetitionTree {
public:
    // The tree of the window's tvwMain, with the window's image list.
    CompetitionTree(QTreeWidget* view, QHash<QString, QIcon> images);

    // The folders of the file's type, its result nodes, the root and Results folders open.
    void Build(const VXDatabase::CDatabase& database);
    // The result nodes anew, one per task in the order of lvwTask; the first nine with the digit
    // hot keys.
    void BuildResults(const VXDatabase::CDatabase& database);
    // The folders' and the first nine result nodes' captions: with alternative, the ones that
    // name their hot key.
    void SetCaptions(const VXDatabase::CDatabase& database, bool alternative);
    // The folders' letter hot keys, as their alternative captions name them; the digit hot keys
    // come with the result nodes.
    void RegisterFolderHotKeys();
    void ClearHotKeys() { m_hotKeys.clear(); }
    const QHash<int, QString>& HotKeys() const { return m_hotKeys; }

    QTreeWidgetItem* Node(const QString& key) const { return m_nodes.value(key, nullptr); }
    // The key of the selected node; empty when none is.
    QString SelectedNodeKey() const;
    // Makes the node of the key the selected one without telling anyone; false when there is none.
    bool Select(const QString& key);
    // Every node shows its picture, the selected one its selected picture.
    void UpdateNodeIcons();

    // A caption of the tree from the window's language texts.
    static QString Text(const QString& key);
    // A task's result caption once refreshed, "Name (date)", from a row of lvwTask.
    static QString TaskCaption(const Dao::Recordset& rs);

    bool HasFocus() const { return m_hasFocus; }
    void setHasFocus(bool hasFocus) { m_hasFocus = hasFocus; }

    // A mouse press on the tree: the node it makes current is shown by the press, and the click
    // that ends it must not show it again.
    void PressStarted();
    void PressEnded() { m_pressing = false; }
    void NodeMadeCurrent(QTreeWidgetItem* node);
    // Whether the click on the node shows it; it forgets the press either way.
    bool ClickShows(QTreeWidgetItem* node);

private:
    QTreeWidgetItem* AddNode(const QString& parentKey, const QString& key, const QString& caption,
                             const QString& image, const QString& selectedImage);
    void RegisterFolderHotKey(const QString& captionKey, const QString& nodeKey);

    QTreeWidget* m_view;
    QHash<QString, QIcon> m_images;
    QHash<QString, QTreeWidgetItem*> m_nodes;
    QHash<int, QString> m_hotKeys;
    bool m_hasFocus = false;
    // The node that the press of the last click made current, and so has shown already.
    QTreeWidgetItem* m_nodeShownByPress = nullptr;
    bool m_pressing = false;
};
