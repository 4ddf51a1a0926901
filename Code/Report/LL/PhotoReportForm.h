// The photo check sheet of one task: the task's turnpoints with their leg and total distances,
// then one line per pilot (by pilot number) under a header whose 15 columns are the task's
// turnpoints counted back from the last, for ticking off each pilot's turnpoint photographs.
#pragma once

#include "CReportForm.h"

#include <Dao/Database.h>

class PhotoReportForm : public CReportForm {
public:
    using CReportForm::CReportForm;

    // An empty Parameter becomes "TaskList=0;"; a task key that is not a whole number fails the
    // run before the job starts.
    void DoReport(const Dao::Database& objDatabase, CReport& objReport);

private:
    void Run(const Dao::Database& database, CReport& report);
    // keepWithNext: not at the foot of a page without a pilot's line beneath it (after the
    // course; a new page always has room).
    void PrintTurnpointHeader(bool keepWithNext = false);
    void PrintPilotLine();

    modReportData::RecordsetPtr m_competition, m_pilots, m_task, m_taskHead, m_turnpoints;
};
