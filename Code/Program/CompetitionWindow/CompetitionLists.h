// The competition window's record lists: one list controller per list topic of the tree (the
// result nodes share the result list), the frame and list view of each topic, the header icons
// of the sort ranks, a record form's moves through its list, and the lists' current and selected
// records kept over a new recordset after a compaction.
#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

#include <cstdint>

class CIntelliListView;
class IListViewHost;
class IRecordForm;
class QGroupBox;
class QObject;
class QTreeWidget;

namespace Ui {
class CompetitionMDIForm;
}
namespace VXDatabase {
class CDatabase;
}

class CompetitionLists {
public:
    explicit CompetitionLists(Ui::CompetitionMDIForm& ui);
    ~CompetitionLists();
    CompetitionLists(const CompetitionLists&) = delete;
    CompetitionLists& operator=(const CompetitionLists&) = delete;

    // A controller for every list topic on the file, owned by owner, reporting to window.
    void Create(QObject* owner, VXDatabase::CDatabase* database, IListViewHost* window);
    // The controllers go, before the file they read.
    void Clear();

    // The controller of a topic with its record kind's clipboard format; none and 0 for a topic
    // without a list.
    CIntelliListView* TopicListView(const QString& topic, int16_t* clipboardFormat = nullptr) const;
    // The frame and the record list of a list topic (the result list for every result key);
    // none for any other key.
    struct TopicWidgets {
        QGroupBox* frame = nullptr;
        QTreeWidget* list = nullptr;
    };
    TopicWidgets TopicWidgetsOf(const QString& topic) const;

    // Every filled list keeps its columns and sort in the settings.
    void SaveSettings();
    // Every filled list anew on the file as it is open now, with its current and selected records.
    void Reopen();
    // Moves the record form through the topic's list (see IParentForm::MoveRecordset).
    bool MoveRecordset(const QString& topic, IRecordForm& form, int32_t direction);

    QIcon HeaderIcon(int rank) const;

private:
    Ui::CompetitionMDIForm* ui;
    QHash<QString, CIntelliListView*> m_lists;
    QList<QIcon> m_headerIcons;
};
