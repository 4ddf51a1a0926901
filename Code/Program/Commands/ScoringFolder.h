// The temporary folder a list is scored in when its file may not be written (ScoringCopy in
// ReportRun.cpp), and the clearing of such folders that a killed run left behind.
//
// The folder is made in the system's temporary folder under a name of its own kind and held, for
// as long as it exists, by a lock (flock) on the folder itself, which goes with the process however
// it ends. A later start of the program removes the folders of that kind whose lock is free: a
// process that is gone left them. It keeps every folder a living copy holds, one that is not a
// folder of this user's own (a link, another user's), any other name, and one made within the
// last minute, whose maker may not have taken its lock yet.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace Commands {

class ScoringFolder {
public:
    // Makes and holds a new folder; isValid tells whether it could be made.
    ScoringFolder();
    // Removes the folder with what it holds, then lets the lock go.
    ~ScoringFolder();
    ScoringFolder(const ScoringFolder&) = delete;
    ScoringFolder& operator=(const ScoringFolder&) = delete;

    bool isValid() const { return m_folder.isValid() && m_held >= 0; }
    QString errorString() const;
    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // Removes the folders of the kind in the temporary folder that no process holds and that
    // were made at least graceSeconds ago; the number removed.
    static int RemoveLeftovers(int graceSeconds = 60);
    // The names the folders have: a prefix and six characters.
    static QString NamePattern();

private:
    int m_held = -1; // the descriptor holding the lock; declared first, so closed last
    QTemporaryDir m_folder;
};

} // namespace Commands
