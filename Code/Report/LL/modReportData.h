// The report data: how the columns of a stored report query become the kit's variables and
// fields ("rptTask" and tasDistance give "Task.Distance"), their type codes and their texts, and
// the common variables of every report (competition, title, comment, status, logo, copyright,
// units).
//
// Each source is defined twice: a definition pass before the designer or the job starts (the
// recordset is nothing: the source is opened as a read-only snapshot and left in it, and every
// name is defined with its own name as contents) and a printing pass for every record printed
// (only the names the layout uses get the record's value).
#pragma once

#include <CReport.h>
#include <CSettings.h>

#include <Automation/Variant.h>
#include <Dao/Database.h>
#include <Dao/Recordset.h>
#include <ReportKit/ListPrintJob.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace modReportData {

// What the module holds for every run: the copyright text given to Init and the settings.
struct ReportEnvironment {
    QString copyright;
    std::shared_ptr<CSettings> settings;
    QString outputFolder;  // where the preview's Save as PDF begins
};

using RecordsetPtr = std::shared_ptr<Dao::Recordset>;

// The word after the first word "FROM" (the whole text when there is none, "Unknown" when
// "FROM" ends it), and that name less its first three characters.
QString TableName(const QString& source);
QString Prefix(const QString& source);

int32_t FieldTypeToLL(int fieldType);
int32_t VarTypeToLL(const Automation::Variant& value);
QString FieldValueText(const Dao::Field& field);
// A formula's report field: 0 and false go over as the number and "false", Null as empty.
QString VariantText(const Automation::Variant& value);
double NullToZero(const Automation::Variant& value);

void DefineReportVariables(ReportKit::CListPrintJob& ll, const Dao::Database& database, const CReport& report,
                           const QString& reportDir, const ReportEnvironment& environment,
                           RecordsetPtr& competition);
void DefineVariables(ReportKit::CListPrintJob& ll, const Dao::Database& database, RecordsetPtr& recordset,
                     const QString& source);
// copy: in the definition pass the number of numbered copies (0: none), in the printing pass
// the copy to fill.
void DefineFields(ReportKit::CListPrintJob& ll, const Dao::Database& database, RecordsetPtr& recordset,
                  const QString& source, int copy = 0);
// The printing pass of a copy that has no row: every used field of the copy empty.
void ClearFields(ReportKit::CListPrintJob& ll, const Dao::Recordset& recordset, const QString& source, int copy);

// Closes the recordset when it is open; never raises (it runs while an error is handled).
void CloseRecordset(RecordsetPtr& recordset) noexcept;

} // namespace modReportData
