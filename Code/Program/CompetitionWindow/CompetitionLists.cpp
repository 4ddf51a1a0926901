// The competition window's record lists, their frames, and a record form's moves through them
// (see CompetitionLists.h).
#include "CompetitionLists.h"

#include "ui_CompetitionMDIForm.h"

#include "CompetitionWindowParts.h"
#include "IRecordForm.h"
#include "RunEventGate.h"

#include <CIntelliListView.h>

#include <CDatabase.h>

#include <Automation/Error.h>

#include <QApplication>
#include <QGroupBox>

#include <optional>

using namespace CompetitionWindow;

CompetitionLists::CompetitionLists(Ui::CompetitionMDIForm& form) : ui(&form)
{
    for (int rank = 1; rank <= 9; ++rank)
        m_headerIcons << Pictures::SortRankIcon(rank);
}

CompetitionLists::~CompetitionLists()
{
    Clear();
}

void CompetitionLists::Create(QObject* owner, VXDatabase::CDatabase* database, IListViewHost* window)
{
    Clear();
    for (const ListTopic& entry : ListTopics()) {
        const QString topic = QString::fromLatin1(entry.topic);
        auto* list = new CIntelliListView(owner);
        list->Init(TopicWidgetsOf(topic).list, database, *entry.clipboardFormat, window);
        m_lists.insert(topic, list);
    }
}

void CompetitionLists::Clear()
{
    qDeleteAll(m_lists);
    m_lists.clear();
}

void CompetitionLists::SaveSettings()
{
    for (CIntelliListView* list : std::as_const(m_lists))
        list->SaveSettings();
}

QIcon CompetitionLists::HeaderIcon(int rank) const
{
    return m_headerIcons.value(std::clamp(rank, 1, 9) - 1);
}

CIntelliListView* CompetitionLists::TopicListView(const QString& topic, int16_t* clipboardFormat) const
{
    const ListTopic* entry = FindListTopic(topic);
    if (clipboardFormat)
        *clipboardFormat = entry ? *entry->clipboardFormat : 0;
    return entry ? m_lists.value(QString::fromLatin1(entry->topic), nullptr) : nullptr;
}

CompetitionLists::TopicWidgets CompetitionLists::TopicWidgetsOf(const QString& topic) const
{
    const ListTopic* entry = FindListTopic(topic);
    if (!entry)
        return {};
    const QLatin1StringView name(entry->topic);
    const std::pair<QLatin1StringView, TopicWidgets> widgets[] = {
        {QLatin1StringView("Pilot"), {ui->fraPilot, ui->lvwPilot}},
        {QLatin1StringView("Glider"), {ui->fraGlider, ui->lvwGlider}},
        {QLatin1StringView("Origin"), {ui->fraOrigin, ui->lvwOrigin}},
        {QLatin1StringView("Attribute"), {ui->fraAttribute, ui->lvwAttribute}},
        {QLatin1StringView("AttributeValue"), {ui->fraAttributeValue, ui->lvwAttributeValue}},
        {QLatin1StringView("Task"), {ui->fraTask, ui->lvwTask}},
        {QLatin1StringView("Turnpoint"), {ui->fraTurnpoint, ui->lvwTurnpoint}},
        {QLatin1StringView("ReportString"), {ui->fraReportString, ui->lvwReportString}},
        {QLatin1StringView("Result"), {ui->fraResult, ui->lvwResult}},
    };
    for (const auto& [key, found] : widgets) {
        if (key == name)
            return found;
    }
    return {};
}

bool CompetitionLists::MoveRecordset(const QString& topic, IRecordForm& form, int32_t direction)
{
    CIntelliListView* list = TopicListView(topic);
    if (!list)
        Automation::Raise(Automation::errObjectNotSet, QStringLiteral("Vexal.CompetitionMDIForm.MoveRecordset"),
                          QStringLiteral("The topic '%1' has no list").arg(topic));
    QTreeWidgetItem* selected = list->ListView()->currentItem();
    // A new record's form over a list with nothing selected (an empty list, one never shown) has
    // no record to move from: it stays where it is, as at either end of the list.
    if (!selected) {
        QApplication::beep();
        return false;
    }
    // The recordset the list was filled from, so the moves follow the list's order.
    Dao::Recordset rs = list->Recordset();
    const int32_t selectedKey = selected->data(0, Qt::UserRole).toString().mid(1).toInt();
    rs.FindFirst(rs.Fields(0).Name() + QLatin1Char('=') + QString::number(selectedKey));
    if (rs.NoMatch())
        Automation::Raise(Automation::errInvalidProcedureCall, QStringLiteral("Vexal.CompetitionMDIForm.MoveRecordset"),
                          QStringLiteral("The selected record is no longer in the list"));
    const Dao::Bookmark found = rs.Bookmark();
    rs.MoveLast();
    const int count = rs.RecordCount();
    int position = 0;
    for (rs.MoveFirst(); rs.Bookmark() != found; rs.MoveNext())
        ++position;

    const RecordMove move = PlanRecordMove(position, count, direction);
    switch (move.step) {
    case RecordMove::Step::First:
        rs.MoveFirst();
        break;
    case RecordMove::Step::Previous:
        rs.MovePrevious();
        break;
    case RecordMove::Step::Next:
        rs.MoveNext();
        break;
    case RecordMove::Step::Last:
        rs.MoveLast();
        break;
    case RecordMove::Step::Stay:
        break;
    }
    const bool moved = move.step != RecordMove::Step::Stay;
    if (move.beep)
        QApplication::beep();
    RunEventGate::ProcessEvents(nullptr);
    const int32_t key = Automation::CLng(rs.Fields(0).Value());
    form.setPrimaryKey(key);
    list->SelectListViewItem(key);
    return moved;
}

void CompetitionLists::Reopen()
{
    for (CIntelliListView* list : std::as_const(m_lists)) {
        // A list never filled opens its recordset when it is first shown.
        if (list->Recordset().IsNothing())
            continue;
        QTreeWidget* view = list->ListView();
        const auto keyOf = [](const QTreeWidgetItem* item) {
            return item->data(0, Qt::UserRole).toString().mid(1).toInt();
        };
        std::optional<int32_t> current;
        if (const QTreeWidgetItem* item = view->currentItem())
            current = keyOf(item);
        QList<int32_t> selected;
        for (const QTreeWidgetItem* item : view->selectedItems())
            selected << keyOf(item);
        // The old recordset was closed with the file: the refill opens a new one in its place.
        list->setRecordset(Dao::Recordset());
        list->FillListView(current);
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = view->topLevelItem(i);
            if (selected.contains(keyOf(item)))
                item->setSelected(true);
        }
    }
}
