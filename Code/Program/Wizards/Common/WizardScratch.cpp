// The scratch file of a wizard and the wait window of its finish (see WizardScratch.h).
#include "WizardScratch.h"

#include "WizardFileName.h"

#include <WaitForm.h>
#include <modMain.h>

#include <EnumError.h>

#include <Automation/Error.h>
#include <Automation/FileLock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSource = QStringLiteral("Vexal.CWizardScratchFile");
// Not ".lock": the data store keeps a lock file of that name beside every file it opens.
const QLatin1String kLockSuffix(".run");
constexpr int kUniqueLength = 6;

// The files the database engine and the data store's lock may keep beside a database file.
constexpr const char* kSideFiles[] = {"", "-journal", "-wal", "-shm", ".lock"};

QString UniqueText()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < kUniqueLength; ++i)
        text += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return text;
}

// The name of a run's file beside the scratch name: its stem, a dash, six letters or digits,
// its suffix.
QString RunPath(const QFileInfo& scratch, const QString& unique)
{
    return scratch.absolutePath() + QLatin1Char('/') + scratch.completeBaseName() + QLatin1Char('-') + unique
        + QLatin1Char('.') + scratch.suffix();
}

QRegularExpression RunNames(const QFileInfo& scratch, bool scratchItself)
{
    const QString stem = QRegularExpression::escape(scratch.completeBaseName());
    const QString suffix = QRegularExpression::escape(scratch.suffix());
    const QString unique = QStringLiteral("-[A-Za-z0-9]{%1}").arg(kUniqueLength);
    return QRegularExpression(QLatin1Char('^') + stem + (scratchItself ? QStringLiteral("(%1)?").arg(unique) : unique)
                              + QStringLiteral("\\.") + suffix + QLatin1Char('$'));
}

// True when the descriptor is still the file the path names: a clean-up of another start may
// have removed the lock file between its making and its locking.
bool StillNamed(int fd, const QString& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A copy has the file open as a database: opened since its run was killed, to see what the run
// had, it is no scratch file any more.
bool OpenElsewhere(const QString& path)
{
    const Automation::FileLock database(path);
    return !database.IsHeld() && !database.Owner().isEmpty();
}

void RemoveWithSideFiles(const QString& path)
{
    for (const char* side : kSideFiles)
        QFile::remove(path + QLatin1String(side));
}

} // namespace

CWizardScratchFile::CWizardScratchFile(const QString& path, const QString& templatesFolder, int32_t fileType)
{
    try {
        // Said before any page is shown: in a folder that cannot be written no name would do.
        if (const QString why = WizardFileName::NewFileFolderRefusal(QFileInfo(path).absolutePath()); !why.isEmpty())
            Automation::Raise(VXDatabase::enumErrorCreate, kSource, why);
        Reserve(path);
        m_database.Create(m_scratchPath, templatesFolder, fileType);
        m_database.OpenDB();
    } catch (...) {
        RemoveScratch();
        Release();
        modMain::AppBusyCursor().SetBusy(false);
        throw;
    }
}

CWizardScratchFile::~CWizardScratchFile()
{
    if (!m_done) {
        try {
            m_database.CloseDB();
        } catch (...) {
            // The run failed already; its first error is the one the caller reports.
        }
        RemoveScratch();
        modMain::AppBusyCursor().SetBusy(false);
    }
    Release();
}

void CWizardScratchFile::Discard()
{
    m_database.CloseDB();
    RemoveScratch();
    m_done = true;
    Release();
}

void CWizardScratchFile::Keep()
{
    m_done = true;
    Release();
}

void CWizardScratchFile::Reserve(const QString& scratchPath)
{
    const QFileInfo scratch(scratchPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = RunPath(scratch, UniqueText());
        const QString lock = path + kLockSuffix;
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            const int cause = errno;
            Automation::Raise(VXDatabase::enumErrorCreate, kSource,
                              QStringLiteral("the file '%1', in which the program builds the new file, cannot be "
                                             "made (%2)")
                                  .arg(QDir::toNativeSeparators(lock), QString::fromLocal8Bit(std::strerror(cause))));
        }
        // A file system without locks (some network shares) holds the name without one: the
        // clean-up of a start, which cannot lock it either, leaves it alone. A file of the name
        // that no run holds (a director's own) is left alone too.
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (taken || !StillNamed(fd, lock) || QFileInfo::exists(path)) {
            if (StillNamed(fd, lock))
                ::unlink(QFile::encodeName(lock).constData());
            ::close(fd);
            continue;
        }
        m_lock = fd;
        m_lockPath = lock;
        m_scratchPath = path;
        return;
    }
    Automation::Raise(VXDatabase::enumErrorCreate, kSource,
                      QStringLiteral("no free name for the file in which the program builds the new file was found "
                                     "in the folder '%1'")
                          .arg(QDir::toNativeSeparators(scratch.absolutePath())));
}

void CWizardScratchFile::RemoveScratch() const
{
    // Only the run's own name: a file the final rename already put in place is the user's file.
    if (!m_scratchPath.isEmpty())
        RemoveWithSideFiles(m_scratchPath);
}

void CWizardScratchFile::Release()
{
    if (m_lock < 0)
        return;
    // The lock file goes while it is still held, so no start of another copy takes it for a
    // leftover in between.
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_lock);
    m_lock = -1;
}

int CWizardScratchFile::RemoveLeftovers(const QString& scratchPath)
{
    const QFileInfo scratch(scratchPath);
    const QDir folder(scratch.absolutePath());
    const QRegularExpression names = RunNames(scratch, false);
    int removed = 0;
    for (const QString& entry : folder.entryList({scratch.completeBaseName() + QStringLiteral("-*.") + scratch.suffix()
                                                  + kLockSuffix},
                                                 QDir::Files | QDir::Hidden | QDir::System)) {
        const QString lock = folder.filePath(entry);
        const QString path = lock.chopped(kLockSuffix.size());
        if (!names.match(QFileInfo(path).fileName()).hasMatch())
            continue;
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A running copy holds the lock of its run; it is free only when that copy is gone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, lock) && !OpenElsewhere(path)) {
            RemoveWithSideFiles(path);
            ::unlink(QFile::encodeName(lock).constData());
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

bool CWizardScratchFile::IsScratchName(const QString& path, const QString& scratchPath)
{
    const QFileInfo file(path);
    const QFileInfo scratch(scratchPath);
    return file.absolutePath() == scratch.absolutePath()
        && RunNames(scratch, true).match(file.fileName()).hasMatch();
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

