// The scratch file of a wizard and the wait window of its finish (see WizardScratch.h).
#include "WizardScratch.h"

#include "WizardFileName.h"

#include <WaitForm.h>
#include <modMain.h>

#include <EnumError.h>

#include <Automation/Error.h>

#include <QFile>
#include <QFileInfo>

CWizardScratchFile::CWizardScratchFile(const QString& path, const QString& templatesFolder, int32_t fileType)
    : m_scratchPath(path)
{
    try {
        // Said before any page is shown: in a folder that cannot be written no name would do.
        if (const QString why = WizardFileName::NewFileFolderRefusal(QFileInfo(path).absolutePath()); !why.isEmpty())
            Automation::Raise(VXDatabase::enumErrorCreate, QStringLiteral("Vexal.CWizardScratchFile"), why);
        m_database.Create(path, templatesFolder, fileType);
        m_database.OpenDB();
    } catch (...) {
        RemoveScratch();
        modMain::AppBusyCursor().SetBusy(false);
        throw;
    }
}

CWizardScratchFile::~CWizardScratchFile()
{
    if (m_done)
        return;
    try {
        m_database.CloseDB();
    } catch (...) {
        // The run failed already; its first error is the one the caller reports.
    }
    RemoveScratch();
    modMain::AppBusyCursor().SetBusy(false);
}

void CWizardScratchFile::Discard()
{
    m_database.CloseDB();
    RemoveScratch();
    m_done = true;
}

void CWizardScratchFile::RemoveScratch() const
{
    // Only the scratch name: a file the final rename already put in place is the user's file.
    QFile::remove(m_scratchPath);
}

CWizardWaitScope::CWizardWaitScope(const QString& statusKey) : m_messages(modMain::AppMessageBox())
{
    m_window = std::make_unique<WaitForm>();
    m_window->show();
    m_window->SetInfo(modMain::AppLanguage->LoadString(QStringLiteral("WaitForm"), statusKey));
    modMain::AppBusyCursor().SetBusy(true);
}

// The wait window refuses to be closed by the user; the run ends it by dropping it.
CWizardWaitScope::~CWizardWaitScope() = default;

