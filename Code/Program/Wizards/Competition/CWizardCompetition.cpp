// The competition wizard's driver (see CWizardCompetition.h).
#include "CWizardCompetition.h"

#include "WizardCompetitionAttributesForm.h"
#include "WizardCompetitionCatalogForm.h"
#include "WizardCompetitionDirectorForm.h"
#include "WizardCompetitionFileForm.h"
#include "WizardCompetitionInputConfigForm.h"
#include "WizardCompetitionStartForm.h"

#include <Common/WizardPage.h>
#include <Common/WizardScratch.h>

#include <FileIdentity.h>
#include <modMain.h>

#include <CDatabase.h>
#include <IVXFormulaCompWizard.h>

#include <Automation/UserInterface.h>
#include <Automation/Variant.h>

using Automation::Variant;
using VXDatabase::CDatabase;

namespace {
// There are seven pages: the six program pages in Pages, plus the formula plug-in's page at number
// 2.
constexpr int16_t kPageCount = 7;
}

// The program's own pages, each made afresh for every showing by its page object.
struct CWizardCompetition::Pages {
    CWizardPage<WizardCompetitionStartForm, CWizardCompetition> start;
    CWizardPage<WizardCompetitionDirectorForm, CWizardCompetition> director;
    CWizardPage<WizardCompetitionCatalogForm, CWizardCompetition> catalog;
    CWizardPage<WizardCompetitionInputConfigForm, CWizardCompetition> inputConfig;
    CWizardPage<WizardCompetitionAttributesForm, CWizardCompetition> attributes;
    CWizardPage<WizardCompetitionFileForm, CWizardCompetition> file;
};

CWizardCompetition::CWizardCompetition() : m_pages(std::make_unique<Pages>()) {}

CWizardCompetition::~CWizardCompetition() = default;

int32_t CWizardCompetition::FAIClass() const
{
    // Outside a run the record is gone and 0 is returned; a Null or Empty field also gives 0.
    if (!m_competition)
        return 0;
    const Variant& value = m_competition->Fields(QStringLiteral("comFAIClass"))->Value();
    return value.IsNull() || value.IsEmpty() ? 0 : Automation::CLng(value);
}

void CWizardCompetition::setTurnpointList(const QList<int32_t>& value, const QString& pickedIn)
{
    // The list is stored with the catalogue it was picked in, so a later change of catalogue can
    // drop it.
    m_turnpointList = value;
    m_turnpointCatalog = pickedIn;
}

QList<int32_t> CWizardCompetition::TurnpointListOf(const QString& catalogPath) const
{
    // The paths are compared as files, not as strings, so two spellings of one catalogue still get
    // the list. Any other catalogue gets an empty list.
    return IsSameFile(catalogPath, m_turnpointCatalog) ? m_turnpointList : QList<int32_t>();
}

void CWizardCompetition::setCatalogPath(const QString& value)
{
    m_catalogPath = value;
    // If turnpoints are picked in catalogue A and the catalogue is then set to B, they are
    // cleared. Setting it back to A does not restore them.
    if (!m_turnpointList.isEmpty() && !IsSameFile(value, m_turnpointCatalog))
        m_turnpointList.clear();
}

const FormulaCollection& CWizardCompetition::FormulaCollection() const
{
    return modMain::Formulas;
}

VXDatabase::CDataObjectPtr CWizardCompetition::NewCompetitionRecord(CDatabase& database)
{
    VXDatabase::CDataObjectPtr record = database.CreateDataObject(QStringLiteral("doCompetition"));
    for (const char* field : {"comPilotSign", "comPilotNation", "comPilotRegion", "comPilotBirthdate", "comPilotGlider",
                              "comPilotSponsor", "comPilotRank", "comPilotID"})
        record->Fields(QLatin1String(field))->setValue(Variant(true));
    return record;
}

int32_t CWizardCompetition::Run()
{
    // These are cleared at the start of each run, since the same wizard object may run again.
    m_turnpointList.clear();
    m_turnpointCatalog.clear();
    try {
        // The scratch file lives for the whole run. If anything below throws, its destructor
        // closes and deletes the file and resets the pointer.
        CWizardScratchFile scratch(modMain::WizardScratchPath, modMain::TemplatesFolder, VXDatabase::enumFileCompetition);
        m_competition = NewCompetitionRecord(scratch.Database());
        m_page = 1;
        // Starting at Next makes the loop run. With m_pagesFilled false, Cancel on the untouched
        // first page asks nothing.
        m_state = enumWizardNext;
        m_pagesFilled = false;
        while (m_state != enumWizardCancel && m_state != enumWizardFinish)
            ShowPage();
        if (m_state == enumWizardFinish) {
            Finish(scratch.Database());
            // Keep comes only after Finish, including its rename, has returned without an error.
            scratch.Keep();
        } else {
            scratch.Discard();
        }
    } catch (...) {
        // The scratch file is gone already; the New command reports the error.
        m_competition.reset();
        throw;
    }
    m_competition.reset();
    return m_state;
}

void CWizardCompetition::Finish(CDatabase& database)
{
    // The wait window covers every finishing step and closes when Finish returns or throws.
    CWizardWaitScope wait(QStringLiteral("lblStatusCreatingCompetition"));
    m_competition->Fields(QStringLiteral("forParameter"))->setValue(Variant(m_formulaParameter));
    m_competition->Fields(QStringLiteral("comCatalogDatabase"))->setValue(Variant(m_catalogPath));
    database.AddDataObject(*m_competition, VXDatabase::enumOverwriteRaiseError);
    database.InsertCatalogFrom(m_catalogPath);
    if (!m_turnpointList.isEmpty()) {
        // The paste command's texts, so that a turnpoint skipped for an identifier that another
        // chosen turnpoint holds already is named to the user.
        const CLanguage& language = *modMain::AppLanguage;
        const QString section = QStringLiteral("Messages");
        const QStringList messages = {
            language.LoadString(section, QStringLiteral("MessageCannotOverwritePilotNumber")),
            language.LoadString(section, QStringLiteral("MessageCannotOverwritePilotID")),
            language.LoadString(section, QStringLiteral("MessageCannotOverwriteTurnpointID")),
            QString(),
        };
        // Passing the wait scope's message box lets the wait window step aside while a
        // skipped-turnpoint message is shown.
        database.InsertDataObjectsFrom(QStringLiteral("doTurnpoint"), m_catalogPath, m_turnpointList, nullptr, nullptr,
                                       messages, wait.MessageBox(), &modMain::AppBusyCursor());
    }
    InsertReportStrings(database);
    // The database is closed before Rename moves the file under its final name.
    database.CloseDB();
    // One step that replaces a file of that name: until it succeeds, that file is untouched.
    database.Rename(m_competitionPath);
}

void CWizardCompetition::ShowPage()
{
    ShowWizardPage(PageObject(), *this, QStringLiteral("CWizardCompetition"), kPageCount, m_page, m_state);
    // Only Next marks the pages as filled, so after any Next every later Cancel asks for
    // confirmation.
    if (m_state == enumWizardNext)
        m_pagesFilled = true;
}

bool CWizardCompetition::ConfirmCancel(bool pageChanged)
{
    // Nothing typed yet: Cancel leaves at once, as the director expects of a wizard just opened.
    if (!m_pagesFilled && !pageChanged)
        return true;
    const int answer = modMain::AppMessageBox().MsgBox(
        modMain::AppLanguage->BuildMessage(QStringLiteral("QuestionCancelCompetitionWizard")),
        Automation::vbQuestion | Automation::vbYesNo | Automation::vbDefaultButton2);
    return answer == Automation::vbYes;
}

IVXFormulaCompWizard& CWizardCompetition::PageObject()
{
    switch (m_page) {
    case 1:
        // The formula page starts from its plug-in's defaults after every visit here: the
        // formula or the FAI class may change on this page.
        m_formulaParameter.clear();
        return m_pages->start;
    case 2: {
        // The plug-in is looked up by the formula id from page 1 as decimal text, so formula 3 is
        // the item "3".
        const Variant& formula = m_competition->Fields(QStringLiteral("comFormulaID"))->Value();
        const std::shared_ptr<IVXFormula>& plugin =
            modMain::Formulas.Item(QString::number(Automation::CLng(formula)));
        IVXFormulaCompWizard* page = plugin->CompetitionWizardForm().get();
        // Raising here ends the run, and the scratch file is deleted as the run unwinds.
        if (!page)
            Automation::Raise(Automation::vbObjectError + 1, QStringLiteral("Vexal.CWizardCompetition.ShowPage"),
                              QStringLiteral("The formula %1 has no wizard page").arg(plugin->FormulaName()));
        return *page;
    }
    case 3:
        return m_pages->director;
    case 4:
        return m_pages->catalog;
    case 5:
        return m_pages->inputConfig;
    case 6:
        return m_pages->attributes;
    default:
        return m_pages->file;
    }
}

void CWizardCompetition::InsertReportStrings(CDatabase& database)
{
    const CLanguage& language = *modMain::AppLanguage;
    // The keys "1String", "2String" and so on are read until one yields "?", with no other upper
    // bound.
    for (int i = 1;; ++i) {
        const QString text = language.LoadString(QStringLiteral("ReportStrings"), QString::number(i) + QStringLiteral("String"));
        if (text == QLatin1String("?"))
            return;
        // An entry without ";" names no category; a report string without one could never be
        // chosen in its category, so the entry is passed over.
        const int separator = text.indexOf(QLatin1Char(';'));
        if (separator < 0)
            continue;
        try {
            const VXDatabase::CDataObjectPtr record = database.CreateDataObject(QStringLiteral("doReportString"));
            record->Fields(QStringLiteral("rstText"))->setValue(Variant(text.mid(separator + 1)));
            record->Fields(QStringLiteral("rstCategory"))->setValue(Variant(text.left(separator)));
            database.AddDataObject(*record, VXDatabase::enumOverwriteRaiseError);
        } catch (...) {
            // One string refused (one the catalogue brought already) costs only that string.
        }
    }
}

namespace Wizards {

void RegisterCompetitionWizard()
{
    // The factory makes a fresh wizard object each time the registry asks for one.
    NewFileWizards::Registry::Register(NewFileWizards::Kind::Competition,
                                       [] { return std::make_unique<CWizardCompetition>(); });
}

} // namespace Wizards
