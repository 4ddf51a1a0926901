// The catalogue wizard (see CWizardCatalog.h).
#include "CWizardCatalog.h"

#include "WizardCatalogFileForm.h"
#include "WizardCatalogMaintainerForm.h"
#include "WizardCatalogStartForm.h"

#include <Common/WizardPage.h>
#include <Common/WizardScratch.h>

#include <modMain.h>

#include <CDatabase.h>

#include <Automation/Variant.h>

struct CWizardCatalog::Pages {
    CWizardPage<WizardCatalogStartForm, CWizardCatalog> start;
    CWizardPage<WizardCatalogMaintainerForm, CWizardCatalog> maintainer;
    CWizardPage<WizardCatalogFileForm, CWizardCatalog> file;
};

CWizardCatalog::CWizardCatalog() : m_pages(std::make_unique<Pages>()) {}

CWizardCatalog::~CWizardCatalog() = default;

int32_t CWizardCatalog::FAIClass() const
{
    if (!m_record)
        return 0;
    const Automation::Variant value = m_record->Fields(QStringLiteral("comFAIClass"))->Value();
    return value.IsNull() ? 0 : Automation::CLng(value);
}

int32_t CWizardCatalog::Run()
{
    try {
        CWizardScratchFile scratch(modMain::WizardScratchPath, modMain::TemplatesFolder, VXDatabase::enumFileCatalog);
        VXDatabase::CDatabase& database = scratch.Database();
        m_record = database.CreateDataObject(QStringLiteral("doCatalog"));
        m_page = 1;
        m_State = enumWizardNext;
        while (m_State != enumWizardCancel && m_State != enumWizardFinish)
            ShowPage();
        if (m_State == enumWizardFinish) {
            database.AddDataObject(*m_record, VXDatabase::enumOverwriteRaiseError);
            // Renamed while open: the data store closes the file, replaces what stands at the
            // target in one step and reopens the file under its new name; closed afterwards.
            database.Rename(m_CatalogPath);
            database.CloseDB();
            scratch.Keep();
        } else {
            scratch.Discard();
        }
    } catch (...) {
        // The scratch file is gone already; the New command reports the error.
        m_record.reset();
        throw;
    }
    m_record.reset();
    return m_State;
}

void CWizardCatalog::ShowPage()
{
    ShowWizardPage(PageObject(), *this, QStringLiteral("CWizardCatalog"), PageCount, m_page, m_State);
}

IVXFormulaCompWizard& CWizardCatalog::PageObject()
{
    switch (m_page) {
    case 1: return m_pages->start;
    case 2: return m_pages->maintainer;
    default: return m_pages->file;
    }
}

namespace Wizards {

void RegisterCatalogWizard()
{
    NewFileWizards::Registry::Register(NewFileWizards::Kind::Catalog,
                                       []() -> std::unique_ptr<INewFileWizard> { return std::make_unique<CWizardCatalog>(); });
}

} // namespace Wizards
