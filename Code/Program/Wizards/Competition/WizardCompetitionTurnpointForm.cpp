// The turnpoint picker of the competition wizard (see WizardCompetitionTurnpointForm.h).
#include "WizardCompetitionTurnpointForm.h"

#include "ui_WizardCompetitionTurnpointForm.h"

#include <ListViewColumns.h>
#include <modMain.h>
#include <modTools.h>
#include <modToolsGui.h>

#include <CDatabase.h>

#include <Dao/Recordset.h>

#include <QKeyEvent>

namespace {

// A snapshot of this source fills the list in its own order; sorting wraps it in a query with an
// ORDER BY clause.
const QString kSource = QStringLiteral("lvwTurnpointWizard");

// Each item carries "K" plus its key in its user data, for example 42 becomes "K42";
// StoreSelection strips the letter again to get 42.
QString ItemKey(int32_t key)
{
    return QStringLiteral("K") + QString::number(key);
}

} // namespace

WizardCompetitionTurnpointForm::WizardCompetitionTurnpointForm(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::WizardCompetitionTurnpointForm>())
{
    m_ui->setupUi(this);
    setModal(true);
    m_ui->cmdOK->setDefault(true);
    // Guarded turns a failure in a handler into a closed dialog, and ShowModal raises it
    // afterwards.
    connect(m_ui->cmdOK, &QPushButton::clicked, this, [this] { Guarded([this] { cmdOK_Click(); }); });
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, [this] { Guarded([this] { cmdCancel_Click(); }); });
    connect(m_ui->cmdSelectAll, &QPushButton::clicked, this, [this] {
        m_ui->lvwTurnpoints->selectAll();
        m_ui->lvwTurnpoints->setFocus();
    });
    connect(m_ui->cmdUnselectAll, &QPushButton::clicked, this, [this] {
        m_ui->lvwTurnpoints->clearSelection();
        m_ui->lvwTurnpoints->setFocus();
    });
    // activated fires on the user's choice only, so the setCurrentIndex call in Form_Load does not
    // refill the list.
    connect(m_ui->cboSort, &QComboBox::activated, this, [this] { Guarded([this] { cboSort_Click(); }); });
    connect(m_ui->txtSearch, &QLineEdit::textChanged, this, [this] { Guarded([this] { txtSearch_Change(); }); });
}

WizardCompetitionTurnpointForm::~WizardCompetitionTurnpointForm() = default;

QStringList WizardCompetitionTurnpointForm::SortFields(int index)
{
    switch (index) {
    case 0:
        return {QStringLiteral("trnID")};
    case 1:
        return {QStringLiteral("trnName")};
    case 2:
        return {QStringLiteral("natCode3"), QStringLiteral("oriRegion"), QStringLiteral("trnName")};
    default:
        return {};
    }
}

// ShowModal loads the list before the window's loop starts and raises again any failure the loop
// caught, once it has ended. The failure is cleared first, so a later showing does not raise it
// again.
void WizardCompetitionTurnpointForm::ShowModal()
{
    Form_Load();
    exec();
    if (m_failure) {
        std::exception_ptr failure = m_failure;
        m_failure = nullptr;
        std::rethrow_exception(failure);
    }
}

void WizardCompetitionTurnpointForm::Form_Load()
{
    // While loading is set, StoreSelection does nothing, so the marks being rebuilt cannot replace
    // the stored list.
    m_loading = true;
    modMain::AppLanguage->LoadResStrings(this);
    ListViewColumns columns(m_ui->lvwTurnpoints);
    QString sort = m_ui->cboSort->currentText();
    modMain::AppSettings->GetListViewSettings(columns, &sort);
    // The list opens in the query's own order, by identifier: the box names that order, so it
    // never stands empty over a sorted list.
    m_ui->cboSort->setCurrentIndex(0);
    FillTurnpointList(kSource);
    ShowSelection();
    // No events are let through here: the window's own loop starts right after, and a click
    // reaching the page below while the list loads would close the page under the picker.
    m_loading = false;
    modMain::AppBusyCursor().SetBusy(false);
}

// The first field of the source has to be the turnpoint key; columns beyond the list's column
// count are kept in the rows for searching but not shown. Every call empties the list and reloads
// all rows.
void WizardCompetitionTurnpointForm::FillTurnpointList(const QString& source)
{
    if (!m_database)
        Automation::Raise(91, QStringLiteral("Vexal.WizardCompetitionTurnpointForm.FillTurnpointList"),
                          QStringLiteral("No catalogue was given"));
    Dao::Recordset rs = m_database->DatabaseObject().OpenRecordset(source, Dao::dbOpenSnapshot);
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i)
        names << rs.Fields(i).Name();
    QVector<Row> rows;
    QTreeWidget* list = m_ui->lvwTurnpoints;
    list->clear();
    const int columns = list->columnCount();
    while (!rs.EOF_()) {
        Row row;
        for (int i = 0; i < names.size(); ++i)
            row.values << rs.Fields(i).Value();
        row.key = Automation::CLng(row.values.front());
        // Each row gets an item, and the rows are kept in the same order as the items, so
        // FindFirst finds the first match in the order on screen.
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, modTools::FormatValueOrEmpty(row.values.front()));
        item->setData(0, Qt::UserRole, ItemKey(row.key));
        for (int j = 1; j < columns && j < row.values.size(); ++j)
            item->setText(j, modTools::FormatValueOrEmpty(row.values.at(j)));
        rows << row;
        rs.MoveNext();
    }
    rs.Close();
    modTools::WidenColumnToFit(list, 2);
    // Field names and rows are replaced only after a full read, so a failing read leaves the last
    // loaded ones for the search.
    m_fieldNames = names;
    m_rows = rows;
    // Marks the list settings as due to be saved when the dialog closes.
    m_loaded = true;
}

// Reads the marks back into keys, in the list's current order.
void WizardCompetitionTurnpointForm::StoreSelection()
{
    if (m_loading)
        return;
    QList<int32_t> keys;
    QTreeWidget* list = m_ui->lvwTurnpoints;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->isSelected())
            keys << item->data(0, Qt::UserRole).toString().mid(1).toInt();
    }
    m_turnpointList = keys;
}

void WizardCompetitionTurnpointForm::ShowSelection()
{
    m_ui->lvwTurnpoints->clearSelection();
    for (int32_t key : m_turnpointList)
        // A key without an item (a list picked in another catalogue) is passed over.
        if (QTreeWidgetItem* item = ItemOfKey(key))
            item->setSelected(true);
}

// A linear search by the stored key text, so it finds an item whatever order the list is sorted
// in.
QTreeWidgetItem* WizardCompetitionTurnpointForm::ItemOfKey(int32_t key) const
{
    const QString wanted = ItemKey(key);
    QTreeWidget* list = m_ui->lvwTurnpoints;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == wanted)
            return list->topLevelItem(i);
    return nullptr;
}

// The marks are taken as keys before the refill clears the items, and they are set again
// afterwards, so a selection survives a new order.
void WizardCompetitionTurnpointForm::cboSort_Click()
{
    StoreSelection();
    FillTurnpointList(QStringLiteral("SELECT * FROM ") + kSource + QStringLiteral(" ORDER BY ")
                      + SortFields(m_ui->cboSort->currentIndex()).join(QLatin1Char(',')));
    ShowSelection();
}

void WizardCompetitionTurnpointForm::cmdOK_Click()
{
    StoreSelection();
    accept();
}

void WizardCompetitionTurnpointForm::cmdCancel_Click()
{
    // Cancel returns an empty list rather than the list the picker was given.
    m_turnpointList.clear();
    accept();
}

// Only the current item loses its mark and the found row gains one; other marks stay, so a search
// adds to the selection step by step.
void WizardCompetitionTurnpointForm::txtSearch_Change()
{
    // The list stands in identifier order until another entry is chosen (the box opens on it).
    const int entry = m_ui->cboSort->currentIndex();
    const QStringList fields = SortFields(entry < 0 ? 0 : entry);
    QString text = m_ui->txtSearch->text();
    // An empty box is searched as one space, so it moves to a row whose first sort field begins
    // with a space.
    if (text.isEmpty())
        text = QStringLiteral(" ");
    // Comma-separated parts pair up with the sort fields in order. With the third sort entry,
    // "GER,Ba" looks for a nation code starting "ger" and a region starting "ba" (case folded),
    // and the name is not tested.
    const std::optional<int32_t> found = FindFirst(fields, text.split(QLatin1Char(',')));
    QTreeWidgetItem* item = found ? ItemOfKey(*found) : nullptr;
    if (!item)
        return; // no match: the marks stay as they are
    QTreeWidget* list = m_ui->lvwTurnpoints;
    if (QTreeWidgetItem* current = list->currentItem())
        current->setSelected(false);
    list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    item->setSelected(true);
    list->scrollToItem(item);
}

std::optional<int32_t> WizardCompetitionTurnpointForm::FindFirst(const QStringList& fields, const QStringList& parts) const
{
    QList<int> columns;
    QStringList folded;
    // Only as many conditions as the shorter of the two lists are built; a sort field missing from
    // the loaded fields raises error 3265.
    for (int i = 0; i < fields.size() && i < parts.size(); ++i) {
        const int column = m_fieldNames.indexOf(fields.at(i), 0);
        if (column < 0)
            Automation::Raise(3265, QStringLiteral("Vexal.WizardCompetitionTurnpointForm.FindFirst"),
                              QStringLiteral("Item not found in this collection: ") + fields.at(i));
        columns << column;
        folded << parts.at(i).toCaseFolded();
    }
    for (const Row& row : m_rows) {
        bool meets = true;
        for (int i = 0; meets && i < columns.size(); ++i) {
            const Automation::Variant& value = row.values.at(columns.at(i));
            // A field without a value never meets a condition, not even an empty part.
            meets = !value.IsNull() && !value.IsEmpty()
                    && modTools::FormatValueOrEmpty(value).toCaseFolded().startsWith(folded.at(i));
        }
        if (meets)
            return row.key;
    }
    return std::nullopt;
}

void WizardCompetitionTurnpointForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button; the close box keeps the list as last stored.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Guarded([this] { cmdCancel_Click(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// The loaded flag makes the settings save run once, even when a failed save leads Guarded to call
// done a second time. The first failure kept is the one ShowModal raises.
void WizardCompetitionTurnpointForm::done(int result)
{
    if (m_loaded) {
        m_loaded = false;
        try {
            ListViewColumns columns(m_ui->lvwTurnpoints);
            modMain::AppSettings->SaveListViewSettings(columns, m_ui->cboSort->currentText());
        } catch (...) {
            if (!m_failure)
                m_failure = std::current_exception();
        }
    }
    QDialog::done(result);
}

// After a failure the dialog closes as Rejected, and the caught exception waits in m_failure for
// ShowModal.
void WizardCompetitionTurnpointForm::Guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (...) {
        m_failure = std::current_exception();
        done(QDialog::Rejected);
    }
}
