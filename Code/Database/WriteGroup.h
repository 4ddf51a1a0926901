// Long runs that write many records (merges, imports) group their writes in transactions, so
// that they do not pay one disk sync per record, while every record finished before a failure or
// a cancel stays stored, as it would have one by one. Each record's own save still runs in its
// own nested transaction and rolls back alone when it fails.
#pragma once

#include <Dao/Database.h>

namespace VXDatabase {

class WriteGroup {
public:
    explicit WriteGroup(const Dao::Database& db) : m_db(db) { m_db.BeginTrans(); }
    // Leaving through an error keeps what was finished; the error on its way out is the one
    // the caller must see, so a failing commit here stays silent.
    ~WriteGroup()
    {
        if (m_open) {
            try {
                m_db.CommitTrans();
            } catch (...) {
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
        m_open = false;
        m_db.CommitTrans();
        m_db.BeginTrans();
        m_open = true;
    }
    void Finish()
    {
        m_open = false;
        m_db.CommitTrans();
    }

private:
    Dao::Database m_db;
    bool m_open = true;
    int m_count = 0;
};

} // namespace VXDatabase
