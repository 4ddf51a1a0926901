// A disk that fails under the files of one folder, for a test of a hardware or network fault
// while the program writes or reads: the engine's default file layer is wrapped, and while a
// fault is set every write (or every sync to the disk, every read, or every lock taken or asked
// for, as on a share whose lock service is gone) of the chosen kinds of file in the folder fails
// as the system's own layer fails it. Every other file stays as it is. One at a
// time; it is the default file layer from its making to its end, which must come after every
// connection opened under it is closed.
#pragma once

#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <cstring>

class FailingDisk {
public:
    enum Fault { None, Writes, Syncs, Reads, Locks };
    // The kinds of file a fault hits (the engine's open flags).
    static constexpr int kDatabase = SQLITE_OPEN_MAIN_DB;
    static constexpr int kJournal = SQLITE_OPEN_MAIN_JOURNAL;

    explicit FailingDisk(const QString& folder)
    {
        State& state = Shared();
        state.folders[0] = folder + QLatin1Char('/');
        state.folders[1] = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
        state.fault = None;
        state.real = sqlite3_vfs_find(nullptr);
        state.vfs = *state.real;
        state.vfs.zName = "vx-failing-disk";
        state.vfs.szOsFile = int(sizeof(File)) + state.real->szOsFile;
        state.vfs.xOpen = &Open;
        sqlite3_vfs_register(&state.vfs, 1);
    }
    ~FailingDisk() { sqlite3_vfs_unregister(&Shared().vfs); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    void Fail(Fault fault, int kinds = kDatabase | kJournal)
    {
        Shared().fault = fault;
        Shared().kinds = kinds;
    }
    void Heal() { Shared().fault = None; }
    // How many calls the fault failed.
    int Failed() const { return Shared().failed; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        int kind;
        bool inFolder;
    };
    struct State {
        sqlite3_vfs vfs{};
        sqlite3_vfs* real = nullptr;
        QString folders[2];
        Fault fault = None;
        int kinds = 0;
        int failed = 0;
    };
    static State& Shared()
    {
        static State state;
        return state;
    }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static bool Hit(sqlite3_file* file, Fault fault)
    {
        const File* own = reinterpret_cast<File*>(file);
        if (!own->inFolder || Shared().fault != fault || !(own->kind & Shared().kinds))
            return false;
        ++Shared().failed;
        return true;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        File* own = reinterpret_cast<File*>(file);
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        own->kind = flags & (kDatabase | kJournal);
        const QString path = name ? QString::fromUtf8(name) : QString();
        own->inFolder = !path.isEmpty()
                        && (path.startsWith(Shared().folders[0]) || path.startsWith(Shared().folders[1]));
        const int rc = Shared().real->xOpen(Shared().real, name, own->real, flags, outFlags);
        file->pMethods = own->real->pMethods ? &Methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& Methods()
    {
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
            [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
                return Hit(f, Reads) ? SQLITE_IOERR_READ : Real(f)->pMethods->xRead(Real(f), data, amount, offset);
            },
            [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
                return Hit(f, Writes) ? SQLITE_IOERR_WRITE : Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                return Hit(f, Writes) ? SQLITE_IOERR_TRUNCATE : Real(f)->pMethods->xTruncate(Real(f), size);
            },
            [](sqlite3_file* f, int flags) {
                return Hit(f, Syncs) ? SQLITE_IOERR_FSYNC : Real(f)->pMethods->xSync(Real(f), flags);
            },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int level) {
                return Hit(f, Locks) ? SQLITE_IOERR_LOCK : Real(f)->pMethods->xLock(Real(f), level);
            },
            [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
            [](sqlite3_file* f, int* out) {
                return Hit(f, Locks) ? SQLITE_IOERR_CHECKRESERVEDLOCK
                                     : Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            },
            [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->iVersion >= 2
                           ? Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out)
                           : SQLITE_IOERR_SHMMAP;
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->iVersion >= 2 ? Real(f)->pMethods->xShmLock(Real(f), offset, n, flags)
                                                        : SQLITE_IOERR_SHMLOCK;
            },
            [](sqlite3_file* f) {
                if (Real(f)->pMethods->iVersion >= 2)
                    Real(f)->pMethods->xShmBarrier(Real(f));
            },
            [](sqlite3_file* f, int remove) {
                return Real(f)->pMethods->iVersion >= 2 ? Real(f)->pMethods->xShmUnmap(Real(f), remove) : SQLITE_OK;
            },
            // Pages are read through xRead, never mapped, so that no write bypasses the fault.
            [](sqlite3_file*, sqlite3_int64, int, void** out) {
                *out = nullptr;
                return SQLITE_OK;
            },
            [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
        };
        return methods;
    }
};
