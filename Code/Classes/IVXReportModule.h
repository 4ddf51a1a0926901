// The contract of a report plug-in that builds the report catalogue and runs its reports, and
// the view modes and outcomes of a run. A plug-in signals a failed run by raising the automation
// error base plus one of the enumReportError numbers; the program ends quietly on a user abort.
#pragma once

#include "CReport.h"
#include "CReportCollection.h"
#include "IVXFormula.h"
#include "VXFormulaTypes.h"

#include <Com/Object.h>

#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

enum enumViewModus : int32_t {
    enumViewPreview = 1,
    enumViewPrint = 2,
    enumViewDesign = 3,
};

enum enumReportError : int32_t {
    enumReportErrorOK = 512,
    enumReportErrorBuildList = 513, // the catalogue could not be read
    enumReportErrorGeneral = 514,
    enumReportErrorUserAbort = 515,
    enumReportErrorNoPrinter = 516,
    // The printer or the file the pages were to go to could not be written (a file that may not
    // be replaced, a full disk); the description is the kit's reason, naming the file.
    enumReportErrorOutput = 517,
};

class IVXReportModule : public virtual Com::IObject {
public:
    // The value of CReport::Module for this plug-in's entries ("LL").
    virtual QString Name() const = 0;
    // The catalogue, built from the catalogue file in the folder given to Init.
    virtual std::shared_ptr<CReportCollection> ReportCollection() = 0;
    // The folder of the catalogue file and a copyright text for the reports; called first.
    virtual void Init(const QString& strIniRoot, const QString& strVexalCopyright) = 0;
    // Runs the entry on the open database. ifcFormula is the plug-in named by the entry's
    // FormulaID, none when that is 0; strReportPath is the reports folder; parentWindow the
    // program's main window, parent of the report windows. Returns when the preview, the printing
    // or the designer has ended.
    virtual void DoReport(const std::shared_ptr<Dao::Database>& objDatabase,
                          const std::shared_ptr<IVXFormula>& ifcFormula, const std::shared_ptr<CReport>& objReport,
                          const QString& strReportPath, enumViewModus lModus, QWidget* parentWindow) = 0;
};
