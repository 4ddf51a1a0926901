// The controller of one report-style list of the competition window. It fills the list from the
// stored query that bears the list's name (field 0 the record's key, then one field a column),
// sorts it by the columns the user clicks (Ctrl adds or removes a column), keeps the sort and the
// column widths in the settings, selects a record by its key, builds the clipboard text of the
// selection and copies records dragged onto the list from another competition file.
//
// The stored sort is a list of field numbers and only ever becomes field names of the query, so
// no text of the settings file reaches an SQL statement; a number outside the query's fields is
// dropped. Drag data is UTF-8, so any path can be dragged.
#pragma once

#include <Dao/Recordset.h>

#include <Automation/UserInterface.h>

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class IListViewHost;
class QMimeData;

namespace VXDatabase {
class CDatabase;
}

class CIntelliListView : public QObject {
    Q_OBJECT
public:
    // At most this many keys go into the clipboard text and the drag data, and the drag data
    // holds at most this many bytes: whole keys only.
    static constexpr int MaxKeys = 8192;
    static constexpr int MaxDragBytes = 32768;

    explicit CIntelliListView(QObject* parent = nullptr);
    ~CIntelliListView() override;

    QTreeWidget* ListView() const { return m_listView; }
    void setListView(QTreeWidget* listView);
    const Dao::Recordset& Recordset() const { return m_recordset; }
    // The window may put another open recordset in place of the list's; it closes the old one.
    void setRecordset(const Dao::Recordset& rs) { m_recordset = rs; }
    int32_t QueryParameter() const { return m_queryParameter; }
    void setQueryParameter(int32_t value) { m_queryParameter = value; }

    // The list, the window's database, the record kind's clipboard format and the window that
    // answers the Ctrl key, the pop-up menu, the Properties command and the header icons.
    void Init(QTreeWidget* listView, VXDatabase::CDatabase* database, int16_t clipboardFormat,
              IListViewHost* window);
    // Refills the list and selects the record of the key, or the record that was current.
    void FillListView(std::optional<int32_t> primaryKey = std::nullopt);
    // Error 5 when no item has the key.
    void SelectListViewItem(int32_t primaryKey);
    QString ListViewClipboardSetData() const;
    void SaveSettings();

    // The sort as field numbers joined by ",", the main sort column first.
    const QString& SortText() const { return m_sortText; }
    // What a column header click does; section counts from 0 (0 is the hidden key column).
    void ColumnClick(int section);
    // Whether the list takes a drop of this data, and the drop itself; what the list view's
    // drag events call.
    bool CanDrop(const QMimeData* data) const;
    void Drop(const QMimeData* data);
    // The drag data of the selection, in the list's format.
    QMimeData* DragData() const;
    // Copies the records of the keys from the source file into the list's file under the
    // progress window and the overwrite question, then refills the list, also after a failure,
    // since the records copied before it stay. The progress window is closed and the pointer
    // normal on every way out; a failure passes to the caller.
    void InsertRecordsFrom(const QString& sourcePath, const QList<int32_t>& keys);

    // The overwrite question of a drop; the program's window unless a test gives another.
    using AskOverwriteFactory = std::function<std::unique_ptr<Automation::IAskOverwrite>()>;
    void setAskOverwriteFactory(AskOverwriteFactory factory) { m_newAskOverwrite = std::move(factory); }

signals:
    // The list was filled anew from the file.
    void Filled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString ListName() const;
    QStringList SortFieldNames() const;
    QString OrderClause(bool withPrefix) const;
    void ReadSettings();
    void MarkSortColumns();
    void Fill(std::optional<int32_t> primaryKey);
    // Widens every shown column that cuts its heading or a row's text; hidden columns stay hidden.
    void FitColumnsToContents();
    QTreeWidgetItem* ItemOfKey(int32_t key) const;
    QList<int32_t> SelectedKeys(int limit) const;
    void StartDrag();

    QPointer<QTreeWidget> m_listView;
    VXDatabase::CDatabase* m_database = nullptr;
    int16_t m_clipboardFormat = 0;
    IListViewHost* m_window = nullptr;
    int32_t m_queryParameter = 0;
    Dao::Recordset m_recordset;
    bool m_filled = false;
    QString m_sortText;
    // The query's field names, read at the first fill.
    QStringList m_fields;
    QHash<int32_t, QTreeWidgetItem*> m_items;
    QPoint m_dragStart;
    bool m_dragArmed = false;
    AskOverwriteFactory m_newAskOverwrite;
};
