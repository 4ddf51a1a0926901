// A simple report: one table line for every row of the catalogue entry's SQL statement, with the
// common report variables for the page heads. The statement is the catalogue's own; the data
// store opens only statements that read, so a catalogue entry cannot change the file.
#pragma once

#include "CReportForm.h"

#include <Dao/Database.h>

class SimpleReportForm : public CReportForm {
public:
    using CReportForm::CReportForm;

    void DoReport(const Dao::Database& objDatabase);

private:
    void Run(const Dao::Database& database);

    modReportData::RecordsetPtr m_competition, m_rows;
};
