// The lock a copy of the program holds on each database file it has open. Two copies writing one
// SQLite file each through its own connection lose each other's saves, and a compaction of one
// copy renamed over the file the other still writes leaves a file neither can open; with the
// lock the second copy reads only.
//
// The lock itself is the system's lock (flock) on the database file, so it is the same for every
// name of the file (a hard link, a symbolic link, a relative path) and goes with the process that
// held it, however it ended. Beside the file, "<file>.lock" records who holds it (process,
// program and host, as QLockFile writes them, then the user) and is locked the same way, so that the name is
// also held while the file itself is being replaced and before a new one exists. A record left
// by a process that is gone, or one that is empty, garbage, a link, a pipe, or unreadable and
// unchanged for a while, is taken over; a folder or a device in its place is left alone and the
// file is locked without a record. Neither is ever opened in a way that can wait.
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
    // Another copy holds it, or may: who, as "user <user> on host <host>, process <pid> of
    // <program>" ("host ..." alone from the record of an older copy), or why
    // that cannot be told, naming the lock file where deleting it is what frees the file; empty
    // when nobody else holds it.
    const QString& Owner() const { return m_owner; }
    // The lock was free and this holder took it: no other copy has the file open, and what lies
    // beside it from an earlier run may be cleared away.
    bool TakenNow() const { return m_takenNow; }

    // Whether this process holds the lock of that file, without taking it.
    static bool IsHeldHere(const QString& path);
    // The file beside a database that records who holds it.
    static QString RecordPath(const QString& path);

    struct Group;

private:
    std::shared_ptr<Group> m_group; // what this process's holders of the file share
    QString m_owner;
    bool m_held = false;
    bool m_takenNow = false;
};

} // namespace Automation
