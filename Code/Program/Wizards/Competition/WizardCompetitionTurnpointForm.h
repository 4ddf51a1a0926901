// The window in which the user marks the turnpoints of a catalogue file that a new competition
// takes over. It reads the catalogue's list query lvwTurnpointWizard through the database it is
// given (which it neither opens nor closes) and hands back the marked turnpoints' keys.
//
// The search box finds the first turnpoint whose sort fields begin with the comma-separated
// parts typed, compared in memory as the data store compares text (every letter without regard
// to case, each part literally), so nothing typed ever becomes part of a query.
#pragma once

#include <Automation/Variant.h>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QTreeWidgetItem;

namespace VXDatabase {
class CDatabase;
}
namespace Ui {
class WizardCompetitionTurnpointForm;
}

class WizardCompetitionTurnpointForm : public QDialog {
    Q_OBJECT
public:
    explicit WizardCompetitionTurnpointForm(QWidget* parent = nullptr);
    ~WizardCompetitionTurnpointForm() override;

    // The open catalogue; every read goes through it.
    void setDatabase(VXDatabase::CDatabase* database) { m_database = database; }
    // The chosen turnpoints' keys, in list order after OK; empty after Cancel.
    const QList<int32_t>& TurnpointList() const { return m_turnpointList; }
    void setTurnpointList(const QList<int32_t>& value) { m_turnpointList = value; }

    // Loads the list and shows the window modally; errors of the database are raised.
    void ShowModal();
    // Loads the texts, the column widths and the list, and marks the list handed in.
    void Form_Load();

    // The sort field list of entry index of cboSort; empty for none.
    static QStringList SortFields(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    struct Row {
        int32_t key = 0;
        QList<Automation::Variant> values; // the record's fields, the key first
    };

    void FillTurnpointList(const QString& source);
    void StoreSelection();
    void ShowSelection();
    void cboSort_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void txtSearch_Change();
    // The first row, in list order, whose fields begin with the parts; none when no row does.
    std::optional<int32_t> FindFirst(const QStringList& fields, const QStringList& parts) const;
    QTreeWidgetItem* ItemOfKey(int32_t key) const;
    // An error of a command closes the window; ShowModal raises it to the caller.
    void Guarded(const std::function<void()>& action);

    std::unique_ptr<Ui::WizardCompetitionTurnpointForm> m_ui;
    VXDatabase::CDatabase* m_database = nullptr;
    QList<int32_t> m_turnpointList;
    bool m_loading = false;
    bool m_loaded = false;
    QStringList m_fieldNames;
    QVector<Row> m_rows;
    std::exception_ptr m_failure;
};
