// Long runs that write many records (merges, scoring) group their writes in transactions, so
// that they do not pay one disk sync per record, while every record finished before a failure or
// a cancel stays stored, as it would have one by one. Each record's own save still runs in its
// own nested transaction and rolls back alone when it fails.
//
// A commit of the group can fail (another program reads the file past the busy wait, the disk
// is full). The group is then rolled back and the commit's error raised: a transaction left
// open would take every later save of the connection into it, each reported as done, and all
// of them would vanish when the file closes.
#pragma once

#include <Dao/DaoErrors.h>
#include <Dao/Database.h>

#include <QtGlobal>

namespace VXDatabase {

class WriteGroup {
public:
    explicit WriteGroup(const Dao::Database& db) : m_db(db) { m_db.BeginTrans(); }
    // Leaving through an error keeps what was finished; the error on its way out is the one
    // the caller must see, so a commit failing here is rolled back and only logged.
    ~WriteGroup()
    {
        if (!m_open)
            return;
        try {
            m_db.CommitTrans();
        } catch (const Automation::Error& error) {
            qWarning("WriteGroup: the finished records could not be committed: %s", error.what());
            try {
                m_db.Rollback();
            } catch (const Automation::Error& rollback) {
                if (rollback.Number() != Dao::errNoTransaction)
                    qWarning("WriteGroup: rollback failed: %s", rollback.what());
            }
        }
    }
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

    // One record done; every few hundred the group is made durable.
    void Step()
    {
        if (++m_count % 200 == 0)
            Break();
    }
    // Makes what was written durable, before a window waits for the user with the file unlocked.
    void Break()
    {
        Commit();
        m_db.BeginTrans();
        m_open = true;
    }
    void Finish() { Commit(); }

private:
    void Commit()
    {
        m_open = false;
        try {
            m_db.CommitTrans();
        } catch (...) {
            // The group's records are lost either way; rolled back, the connection is clean
            // and every later save commits or raises on its own.
            try {
                m_db.Rollback();
            } catch (const Automation::Error& error) {
                // SQLite ends a transaction itself on some failures; then nothing is left open.
                if (error.Number() != Dao::errNoTransaction)
                    throw;
            }
            throw;
        }
    }

    Dao::Database m_db;
    bool m_open = true;
    int m_count = 0;
};

} // namespace VXDatabase
