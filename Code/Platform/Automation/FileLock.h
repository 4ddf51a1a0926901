// The lock a copy of the program holds on each database file it has open: a lock file beside
// the database ("<file>.lock", with the holder's process, program and host), taken over when
// the process that made it is gone. Two copies writing one SQLite file each through its own
// connection lose each other's saves, and a compaction of one copy renamed over the file the
// other still writes leaves a file neither can open; with the lock the second copy reads only.
//
// Within one process every holder of a file shares one lock (the competition window, a form
// reading the same catalogue, a compaction in between); it is released when the last goes.
// The table of holders lives in this shared library so that the program, its libraries and the
// plug-ins all see the same one.
#pragma once

#include <QString>

#include <memory>

namespace Automation {

class FileLock {
public:
    // Takes the lock for this process, or joins the holders in this process.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // This process holds the file's lock.
    bool IsHeld() const { return m_held; }
    // Another copy holds it: where, as "host <host>, process <pid> (<program>)"; empty otherwise.
    const QString& Owner() const { return m_owner; }
    // The lock was free and this holder took it: no other copy has the file open, and what lies
    // beside it from an earlier run may be cleared away.
    bool TakenNow() const { return m_takenNow; }

    // Whether this process holds the lock of that file, without taking it.
    static bool IsHeldHere(const QString& path);
    // Who else holds that file's lock (see Owner), or empty; takes nothing.
    static QString OwnerElsewhere(const QString& path);

private:
    QString m_key;
    QString m_owner;
    bool m_held = false;
    bool m_takenNow = false;
};

} // namespace Automation
