// The scratch file in which a wizard builds its new database file, and the wait window of its
// finishing steps.
//
// Every run builds under a name of its own beside the scratch name it is given ("__new__.mdb"
// becomes "__new__-Xy12Ab.mdb"), so that two copies of the program on one data folder never
// write into or delete each other's file. The run holds the name by a lock (flock) on a lock
// file beside it ("...mdb.run"), which goes with the process however it ends; a later start
// removes the scratch files whose lock is free, since the copy that made them is gone, and keeps
// every one a living copy holds. A run leaves no scratch file behind, however it ends: Cancel deletes it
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
    // Creates a file of a name of its own beside path from the template of the templates folder
    // as a file of the type (enumFileType), and opens it. A failure deletes what was made of the
    // file and is raised.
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
    void Keep();

    // Removes the scratch files made beside scratchPath whose lock no process holds, with their
    // database engine's side files and lock files; the number removed. One that a copy has open
    // as a database stays.
    static int RemoveLeftovers(const QString& scratchPath);
    // True when path is the scratch name itself or a name a run makes beside it: a name no new
    // file may take, since a run or the clean-up of a later start would replace or remove it.
    static bool IsScratchName(const QString& path, const QString& scratchPath);

private:
    void Reserve(const QString& scratchPath);
    void RemoveScratch() const;
    void Release();

    VXDatabase::CDatabase m_database;
    QString m_scratchPath;
    QString m_lockPath;
    int m_lock = -1;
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
