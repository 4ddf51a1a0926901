// What the benchmarks share to make their competition files with the bare SQLite API and to run
// the program's operations without a window: a statement that must succeed, a file opened with
// the program's text collation, and a progress window that shows nothing.
#pragma once

#include <Automation/UserInterface.h>
#include <Dao/TextCollation.h>

#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Runs the statements; a failure ends the benchmark program, whose file would be wrong.
inline void Exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), message ? message : "?");
        std::exit(1);
    }
}

// The file with the collation its declared text columns name.
inline sqlite3* OpenRaw(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    Dao::RegisterTextCollation(db);
    return db;
}

class NoProgress : public Automation::IProgress {
public:
    void SetInfo(std::optional<double>, std::optional<QString>) override {}
    void SetRange(double, double) override {}
    void setRaiseErrorIfCanceled(bool) override {}
    bool CancelPressed() const override { return false; }
};
