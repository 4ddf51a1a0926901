// The wizard that sets up a new competition file in seven pages: the start page, the formula
// plug-in's own page, the meet director, the catalogue with its turnpoints, the pilot input
// switches, the pilot attributes and the file name. Everything entered lives in the competition
// record and the wizard's properties until Finish; then the file is built in the scratch file of
// the data folder from the template and the chosen catalogue and moved to its name in one step.
// Cancel, and any failure on the way, leave no scratch file and no new file behind.
#pragma once

#include <IVXWizard.h>
#include <NewFileWizards.h>

#include <CDataObject.h>
#include <FormulaPlugins.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class IVXFormulaCompWizard;

namespace VXDatabase {
class CDatabase;
}

class CWizardCompetition : public IVXWizard, public INewFileWizard {
public:
    CWizardCompetition();
    ~CWizardCompetition() override;

    // The move the closing page asks for (enumWizardState).
    void setState(enumWizardState value) override { m_state = value; }
    // Once a page was passed with Next, or the page showing was changed, Cancel asks first.
    bool ConfirmCancel(bool pageChanged) override;
    int32_t State() const { return m_state; }
    QString FormulaParameter() const override { return m_formulaParameter; }
    void setFormulaParameter(const QString& value) override { m_formulaParameter = value; }
    // comFAIClass of the competition record as a whole number; 0 while it holds none.
    int32_t FAIClass() const override;
    // The keys of the catalogue's turnpoints the competition takes over, empty for none.
    const QList<int32_t>& TurnpointList() const { return m_turnpointList; }
    // pickedIn is the catalogue the keys are keys of; a later CatalogPath naming another file
    // empties the list, so that no key of one catalogue is copied from another.
    void setTurnpointList(const QList<int32_t>& value, const QString& pickedIn);
    // The keys of TurnpointList when they were picked in that catalogue file, else none.
    QList<int32_t> TurnpointListOf(const QString& catalogPath) const;
    const QString& CompetitionPath() const { return m_competitionPath; }
    void setCompetitionPath(const QString& value) { m_competitionPath = value; }
    const QString& CatalogPath() const { return m_catalogPath; }
    void setCatalogPath(const QString& value);
    const ::FormulaCollection& FormulaCollection() const;
    const QString& FileNameProposal() const { return m_fileNameProposal; }
    void setFileNameProposal(const QString& value) { m_fileNameProposal = value; }
    // The competition record the pages bind to; none outside Run.
    const VXDatabase::CDataObjectPtr& CompetitionDataObject() const { return m_competition; }
    // Run makes its own; the gallery shows the pages outside a run on a record of its choice.
    void setCompetitionDataObject(const VXDatabase::CDataObjectPtr& record) { m_competition = record; }
    // The record a run starts on: a new competition of the file, asking for all eight optional
    // pilot fields until the director turns some off on the input page.
    static VXDatabase::CDataObjectPtr NewCompetitionRecord(VXDatabase::CDatabase& database);
    // 1 when the file exists at CompetitionPath, 0 when the user cancelled. A failure is raised
    // after the scratch file is gone, the wait window closed and the pointer reset.
    int32_t Run() override;

    // The files open in the program's competition windows, which the file page refuses.
    void SetOpenPaths(const QStringList& paths) override { m_openPaths = paths; }
    const QStringList& OpenPaths() const { return m_openPaths; }
    QString NewPath() const override { return m_competitionPath; }

    // The page number being shown (1 to 7), for the pages' own tests.
    int16_t Page() const { return m_page; }

private:
    void ShowPage();
    IVXFormulaCompWizard& PageObject();
    void InsertReportStrings(VXDatabase::CDatabase& database);
    void Finish(VXDatabase::CDatabase& database);

    int32_t m_state = enumWizardCancel;
    bool m_pagesFilled = false;
    QString m_formulaParameter;
    QList<int32_t> m_turnpointList;
    QString m_turnpointCatalog;
    QString m_competitionPath;
    QString m_catalogPath;
    QString m_fileNameProposal;
    QStringList m_openPaths;
    VXDatabase::CDataObjectPtr m_competition;
    int16_t m_page = 1;

    struct Pages;
    std::unique_ptr<Pages> m_pages;
};

namespace Wizards {
// Makes the competition wizard the New command's wizard for competitions.
void RegisterCompetitionWizard();
}
