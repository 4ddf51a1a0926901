// The scratch file in which a wizard builds its new database file, and the wait window of its
// finishing steps. A run leaves no scratch file behind, however it ends: Cancel deletes it
// (Discard), Finish gives it its new name (Keep once renamed), and a failure anywhere (a page,
// the data store, the final rename) closes and deletes it when the run unwinds, and gives the
// mouse pointer back. The file under the new name stays as it was unless the final rename,
// which replaces it in one step, succeeded.
#pragma once

#include <CDatabase.h>
#include <RunEventGate.h>

#include <QString>

#include <cstdint>
#include <memory>

class WaitForm;

class CWizardScratchFile {
public:
    // Creates the file at path from the template of the templates folder as a file of the type
    // (enumFileType), replacing a file left there by an earlier run, and opens it. A failure
    // deletes what was made of the file and is raised.
    CWizardScratchFile(const QString& path, const QString& templatesFolder, int32_t fileType);
    // Unless kept or discarded: closes and deletes the file, never raising, and resets the
    // mouse pointer.
    ~CWizardScratchFile();
    CWizardScratchFile(const CWizardScratchFile&) = delete;
    CWizardScratchFile& operator=(const CWizardScratchFile&) = delete;

    VXDatabase::CDatabase& Database() { return m_database; }
    const QString& ScratchPath() const { return m_scratchPath; }

    // Cancel: closes the file and deletes it.
    void Discard();
    // The file now has its final name and is the wizard's result.
    void Keep() { m_done = true; }

private:
    void RemoveScratch() const;

    VXDatabase::CDatabase m_database;
    QString m_scratchPath;
    bool m_done = false;
};

// The wait window with the busy pointer while a wizard's finishing steps run. It closes when the
// object goes; the pointer stays busy, since the New command opens the new file next (after a
// failure the scratch file's clean-up gives it back).
class CWizardWaitScope {
public:
    // The text is the key of section "WaitForm".
    explicit CWizardWaitScope(const QString& statusKey);
    ~CWizardWaitScope();
    CWizardWaitScope(const CWizardWaitScope&) = delete;
    CWizardWaitScope& operator=(const CWizardWaitScope&) = delete;

    // The program's message box for the steps' messages: the wait window steps aside while one
    // is shown, so that no message stands behind its "please wait".
    Automation::IMessageBox* MessageBox() { return &m_messages; }

private:
    std::unique_ptr<WaitForm> m_window;
    RunMessageBox m_messages;
};
