// The report module's main object "VXLLReport.CMain": the report catalogue read from
// VXReport.ini in the folder given to Init, and the dispatch of a catalogue entry to the window
// of its report kind. Every failure of a run reaches the program as the automation error base
// plus the report error number (an abort as base + 515, no printer as base + 516).
#pragma once

#include "modReportData.h"

#include <IVXReportModule.h>

#include <QString>

#include <memory>

class CReportMain : public IVXReportModule {
public:
    CReportMain();

    QString Name() const override;
    std::shared_ptr<CReportCollection> ReportCollection() override;
    void Init(const QString& strIniRoot, const QString& strVexalCopyright) override;
    void DoReport(const std::shared_ptr<Dao::Database>& objDatabase, const std::shared_ptr<IVXFormula>& ifcFormula,
                  const std::shared_ptr<CReport>& objReport, const QString& strReportPath, enumViewModus lModus,
                  QWidget* parentWindow) override;

    // On the class's own interface only; no caller uses it.
    int32_t IVXReportModule_ID() const { return 1; }

    // The settings the catalogue's language and the reports' unit variables come from; those of
    // the module's own folder unless a caller points them elsewhere.
    const std::shared_ptr<CSettings>& Settings() const { return m_environment.settings; }

private:
    void ReadCatalogue(CReportCollection& catalogue, const QString& file) const;

    QString m_root;
    modReportData::ReportEnvironment m_environment;
};
