// A competition window of the tests: it opens no database, records which routed operations
// reach it, and keeps the lifecycle the main window relies on (the open and close handlers,
// the recent-file list). A path can be set up to fail while the window loads.
#pragma once

#include "ICompetitionWindow.h"

#include <QStringList>
#include <QWidget>

class StandInWindow : public QWidget, public ICompetitionWindow {
public:
    // The calls of every stand-in, in order: "CompressDatabase", "mnuReport_Click 12", ...
    static QStringList& Calls();
    // Loading a path of this name raises, after the window has counted itself open.
    static QString& FailingPath();
    // How many stand-ins exist: a closed, released window is gone from this count.
    static int& Alive();

    StandInWindow();
    ~StandInWindow() override;

    QWidget* Window() override { return this; }
    QString DatabasePath() const override { return m_path; }
    void SetDatabase(const QString& strPath) override;

    void FollowFileChange() override { Calls() << "FollowFileChange"; }
    void CompressDatabase() override { Calls() << "CompressDatabase"; }
    void mnuFileExportDB_Click() override { Calls() << "mnuFileExportDB_Click"; }
    void mnuFileImportTaskResult_Click() override { Calls() << "mnuFileImportTaskResult_Click"; }
    void mnuFileExportTask_Click() override { Calls() << "mnuFileExportTask_Click"; }
    void mnuFileExportTaskResult_Click() override { Calls() << "mnuFileExportTaskResult_Click"; }
    void mnuFileProperties_Click() override { Calls() << "mnuFileProperties_Click"; }
    void mnuEditAdd_Click() override { Calls() << "mnuEditAdd_Click"; }
    void mnuEditDelete_Click() override { Calls() << "mnuEditDelete_Click"; }
    void mnuEditCopy_Click() override { Calls() << "mnuEditCopy_Click"; }
    void mnuEditPaste_Click() override { Calls() << "mnuEditPaste_Click"; }
    void mnuEditProperties_Click() override { Calls() << "mnuEditProperties_Click"; }
    void mnuEditScoreTask_Click() override { Calls() << "mnuEditScoreTask_Click"; }
    void mnuEditScoreCompetition_Click() override { Calls() << "mnuEditScoreCompetition_Click"; }
    void mnuReport_Click(const QString& strReportID) override { Calls() << "mnuReport_Click " + strReportID; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_path;
    bool m_loaded = false;
};
