// The catalogue wizard (see CWizardCatalog.h).
#include "CWizardCatalog.h"

#include "WizardCatalogFileForm.h"
#include "WizardCatalogMaintainerForm.h"
#include "WizardCatalogStartForm.h"

#include <MainFormServices.h>
#include <modMain.h>

#include <CDatabase.h>
#include <CLanguage.h>

#include <Automation/Variant.h>

#include <QFile>

using VXDatabase::CDatabase;

namespace {

// After a failure: the scratch file closed and deleted, the busy pointer reset. A file the
// scratch file had already become stays, since it is the complete new catalogue.
void CleanUpAfterFailure(CDatabase& database)
{
    try {
        database.CloseDB();
    } catch (...) {
        // The failure being raised is the one the user is told; the file is closed as far as it can be.
    }
    QFile::remove(modMain::WizardScratchPath);
    Shell::BusyCursor()->SetBusy(false);
}

} // namespace

CWizardCatalog::CWizardCatalog() = default;

CWizardCatalog::~CWizardCatalog() = default;

int32_t CWizardCatalog::FAIClass() const
{
    if (!m_record)
        return 0;
    const Automation::Variant value = m_record->Fields(QStringLiteral("comFAIClass"))->Value();
    return value.IsNull() ? 0 : Automation::CLng(value);
}

QString CWizardCatalog::PageCaption(int page)
{
    return Shell::Language().LoadString(QStringLiteral("CWizardCatalog"), QStringLiteral("frmCaption"))
           + QLatin1Char(' ') + QString::number(page) + QLatin1Char('/') + QString::number(PageCount);
}

int32_t CWizardCatalog::Run()
{
    CDatabase database;
    try {
        database.Create(modMain::WizardScratchPath, modMain::TemplatesFolder, VXDatabase::enumFileCatalog);
        database.OpenDB();
        m_record = database.CreateDataObject(QStringLiteral("doCatalog"));
        m_page = 1;
        m_State = enumWizardNext;
        while (m_State != enumWizardCancel && m_State != enumWizardFinish)
            ShowPage();
        if (m_State == enumWizardFinish) {
            database.AddDataObject(*m_record, VXDatabase::enumOverwriteRaiseError);
            // The data store's Rename closes the file, replaces what stands at the target and
            // reopens the file under its new name.
            database.Rename(m_CatalogPath);
            database.CloseDB();
        } else {
            database.CloseDB();
            QFile::remove(database.Path());
        }
    } catch (...) {
        CleanUpAfterFailure(database);
        m_record.reset();
        throw;
    }
    m_record.reset();
    return m_State;
}

void CWizardCatalog::ShowPage()
{
    IVXFormulaCompWizard& page = Page(m_page);
    page.setWizard(this);
    page.setCaption(PageCaption(m_page));
    page.Show();
    if (m_State == enumWizardNext)
        ++m_page;
    else if (m_State == enumWizardPrevious)
        --m_page;
}

IVXFormulaCompWizard& CWizardCatalog::Page(int page)
{
    std::unique_ptr<IVXFormulaCompWizard>& slot = m_pages.at(page - 1);
    if (!slot) {
        switch (page) {
        case 1: slot = std::make_unique<WizardCatalogStartForm>(); break;
        case 2: slot = std::make_unique<WizardCatalogMaintainerForm>(); break;
        default: slot = std::make_unique<WizardCatalogFileForm>(); break;
        }
    }
    return *slot;
}

namespace Wizards {

void RegisterCatalogWizard()
{
    NewFileWizards::Registry::Register(NewFileWizards::Kind::Catalog,
                                       []() -> std::unique_ptr<INewFileWizard> { return std::make_unique<CWizardCatalog>(); });
}

} // namespace Wizards
