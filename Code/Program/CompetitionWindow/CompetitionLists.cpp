// The competition window's right pane: the topics with their lists, frames and forms, and what
// the record forms call to keep the lists in step (see CompetitionMDIForm.h).
#include "CompetitionMDIForm.h"

#include "ui_CompetitionMDIForm.h"

#include "CompetitionWindowParts.h"
#include "RunEventGate.h"
#include "TopicForms.h"

#include <CIntelliListView.h>

#include <CDatabase.h>
#include <Twips.h>

#include <Automation/Error.h>

#include <modTools.h>

#include <QApplication>
#include <QGroupBox>

using namespace CompetitionWindow;

void CompetitionMDIForm::CreateListControllers()
{
    qDeleteAll(m_lists);
    m_lists.clear();
    for (const ListTopic& entry : ListTopics()) {
        const QString topic = QString::fromLatin1(entry.topic);
        auto* list = new CIntelliListView(this);
        list->Init(TopicWidgetsOf(topic).list, m_database.get(), *entry.clipboardFormat, this);
        m_lists.insert(topic, list);
    }
}

CIntelliListView* CompetitionMDIForm::TopicListView(const QString& topic, int16_t* clipboardFormat) const
{
    const ListTopic* entry = FindListTopic(topic);
    if (clipboardFormat)
        *clipboardFormat = entry ? *entry->clipboardFormat : 0;
    return entry ? m_lists.value(QString::fromLatin1(entry->topic), nullptr) : nullptr;
}

QList<QGroupBox*> CompetitionMDIForm::Frames() const
{
    QList<QGroupBox*> frames;
    for (QGroupBox* frame : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        if (frame->objectName().startsWith(QLatin1String("fra")))
            frames << frame;
    }
    return frames;
}

CompetitionMDIForm::TopicWidgets CompetitionMDIForm::TopicWidgetsOf(const QString& topic) const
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

void CompetitionMDIForm::ShowTopicFrame(QGroupBox* shown, QWidget* control)
{
    if (!shown) {
        m_currentFrame = nullptr;
        m_currentControl = nullptr;
    }
    for (QGroupBox* frame : Frames()) {
        if (frame == shown) {
            frame->move(Twips::ToPixels(m_rightPaneLeft), Twips::ToPixels(m_frameTop));
            frame->setVisible(true);
            m_currentFrame = frame;
        } else {
            frame->setVisible(false);
        }
    }
    Form_Resize();
    if (control)
        m_currentControl = control;
    if (QTreeWidgetItem* node = ui->tvwMain->currentItem())
        m_currentTopic = node->data(0, Qt::UserRole).toString();
}

std::unique_ptr<IRecordForm> CompetitionMDIForm::TopicForm(const QString& topic) const
{
    if (FindListTopic(topic) && topic.left(6) != QLatin1String("Result"))
        return TopicForms::TopicForm(topic);
    if (topic == QLatin1String("Competition") || topic == QLatin1String("Catalog"))
        return TopicForms::TopicForm(topic);
    // Any other topic is a result node, whose task decides the form.
    const int32_t task = ResultTaskKey(topic);
    const QString resultsType = TaskResultsTypeOf(m_database->DatabaseObject(), task);
    return TopicForms::TopicForm(topic, resultsType);
}

QString CompetitionMDIForm::RecordText(const QString& type, int32_t key) const
{
    const ListTopic* entry = type.startsWith(QLatin1String("do")) ? FindListTopic(type.mid(2)) : nullptr;
    if (!entry || !entry->textFields[0] || type.mid(2).left(6) == QLatin1String("Result"))
        return QString();
    const VXDatabase::CDataObjectPtr record = m_database->GetDataObject(type, key);
    QStringList parts;
    for (const char* field : entry->textFields) {
        if (field)
            parts << modTools::FormatValueOrEmpty(record->Fields(QString::fromLatin1(field))->Value());
    }
    return parts.join(QLatin1Char(' '));
}

void CompetitionMDIForm::RefreshListView(const QString& topic, int32_t key)
{
    if (CIntelliListView* list = TopicListView(topic))
        list->FillListView(key);
}

bool CompetitionMDIForm::MoveRecordset(const QString& topic, IRecordForm& form, int32_t direction)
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

    bool moved = false;
    switch (direction) {
    case 0:
    case 1:
        moved = position != 0;
        if (moved) {
            if (direction == 0)
                rs.MoveFirst();
            else
                rs.MovePrevious();
        }
        break;
    case 2:
    case 3:
        moved = position < count - 1;
        if (moved) {
            if (direction == 3)
                rs.MoveLast();
            else
                rs.MoveNext();
        }
        break;
    default:
        break;
    }
    if (!moved && direction >= 0 && direction <= 3)
        QApplication::beep();
    RunEventGate::ProcessEvents(nullptr);
    const int32_t key = Automation::CLng(rs.Fields(0).Value());
    form.setPrimaryKey(key);
    list->SelectListViewItem(key);
    return moved;
}

void CompetitionMDIForm::ReopenLists()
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
