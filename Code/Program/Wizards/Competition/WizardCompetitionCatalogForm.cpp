// Page 4 of the competition wizard (see WizardCompetitionCatalogForm.h).
#include "WizardCompetitionCatalogForm.h"

#include "CWizardCompetition.h"
#include "WizardCompetitionTurnpointForm.h"
#include "ui_WizardCompetitionCatalogForm.h"

#include <modMain.h>
#include <modTools.h>

#include <CDatabase.h>
#include <CatalogCheck.h>
#include <EnumError.h>

using VXDatabase::CDatabase;

namespace {
const QString kStandardCatalogName = QStringLiteral("Standard Catalog.mdb");
}

// The box opens on the catalogue already chosen, so coming back from a later page keeps it; before
// any choice it proposes the program's standard catalogue.
WizardCompetitionCatalogForm::WizardCompetitionCatalogForm(CWizardCompetition& wizard, QWidget* parent)
    : CWizardPageForm(wizard, parent), m_wizard(wizard), m_ui(std::make_unique<Ui::WizardCompetitionCatalogForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::Middle);
    modMain::AppLanguage->LoadResStrings(this);
    m_ui->txtFileName->setText(m_wizard.CatalogPath().isEmpty() ? modMain::StandardCatalogPath : m_wizard.CatalogPath());
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, [this] {
        BrowseInto(m_ui->txtFileName, QStringLiteral("lblBrowseCatalog"), QStringLiteral("lblCatalogDatabaseFilter"));
    });
    // Guarded shows a failure of the picker as a message instead of letting it leave the click
    // handler.
    connect(m_ui->cmdTurnpoints, &QPushButton::clicked, this, [this] { Guarded([this] { cmdTurnpoints_Click(); }); });
}

WizardCompetitionCatalogForm::~WizardCompetitionCatalogForm() = default;

bool WizardCompetitionCatalogForm::Check()
{
    const int style = Automation::vbExclamation | Automation::vbOKOnly;
    const QString path = m_ui->txtFileName->text();
    // A name of blanks only counts as no name at all.
    if (path.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("MessageMissingValue"), style, Automation::Variant(ControlName(QStringLiteral("txtFileName"))));
        return false;
    }
    CDatabase catalog;
    catalog.setPath(path);
    // Any value but 0 is an error code: a wrong file type or a file that is not one of the
    // program's databases gets the invalid message, and every other code gets the not-found
    // message.
    const int32_t valid = catalog.IsValidFile(VXDatabase::enumFileCatalog);
    if (valid != 0) {
        const bool notCatalog = valid == VXDatabase::enumErrorFileWrongType || valid == VXDatabase::enumErrorFileNoVexalMDB;
        ShowMessage(notCatalog ? QStringLiteral("MessageCatalogFileInvalid") : QStringLiteral("MessageCatalogFileNotFound"),
                    style);
        m_ui->txtFileName->setFocus();
        return false;
    }
    catalog.OpenDB();
    // Refused here, while every page typed is still there to go back to, rather than at Finish.
    try {
        VXDatabase::CheckCatalogGliders(catalog);
    } catch (const Automation::Error& e) {
        catalog.CloseDB();
        ShowMessage(QStringLiteral("MessageCatalogGliderClass"), style, Automation::Variant(e.Description()));
        m_ui->txtFileName->setFocus();
        return false;
    }
    // The FAI class comparison runs on an open catalogue, after the file check and the glider
    // check have passed.
    const int32_t catalogClass = catalog.CompetitionFAIClass();
    QString fileName = catalog.Path();
    // Only the bare file name is compared, so a copy of the standard catalogue in any folder is
    // taken without the question.
    fileName = modTools::GetFileNamePart(fileName);
    // The question is asked only when the classes differ, since && stops early. For example, a
    // catalogue of class 2 for a competition of class 1 is asked about; any answer but Yes keeps
    // the page open. A competition record holding no class counts as 0.
    if (fileName != kStandardCatalogName && catalogClass != m_wizard.FAIClass()
        && ShowMessage(QStringLiteral("QuestionCatalogFileWrongFAIClass"), Automation::vbExclamation | Automation::vbYesNo)
               != Automation::vbYes) {
        catalog.CloseDB();
        return false;
    }
    catalog.CloseDB();
    return true;
}

void WizardCompetitionCatalogForm::Next()
{
    if (!Check())
        return;
    // The path is stored only once it has passed Check; setCatalogPath also empties the turnpoint
    // list when the file named differs from the one it was picked in.
    m_wizard.setCatalogPath(m_ui->txtFileName->text());
    Leave(enumWizardNext);
}

void WizardCompetitionCatalogForm::Back()
{
    // Back keeps the typed path without a check, so an unfinished entry is still there when the
    // user returns.
    m_wizard.setCatalogPath(m_ui->txtFileName->text());
    Leave(enumWizardPrevious);
}

void WizardCompetitionCatalogForm::cmdTurnpoints_Click()
{
    if (!Check())
        return;
    const QString path = m_ui->txtFileName->text();
    CDatabase catalog;
    catalog.setPath(path);
    catalog.OpenDB();
    WizardCompetitionTurnpointForm picker(this);
    picker.setDatabase(&catalog);
    // Keys picked in another catalogue would mark other turnpoints of this one.
    picker.setTurnpointList(m_wizard.TurnpointListOf(path));
    try {
        picker.ShowModal();
    } catch (...) {
        try {
            catalog.CloseDB();
        } catch (...) {
            // The picker's error is the one reported.
        }
        throw;
    }
    // The list is stored together with the catalogue it was picked in. A Cancel in the picker
    // returns an empty list, so it clears any earlier choice.
    m_wizard.setTurnpointList(picker.TurnpointList(), path);
    catalog.CloseDB();
}
