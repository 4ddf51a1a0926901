#include "FileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>

#include <map>

namespace Automation {

namespace {

struct Holders {
    std::unique_ptr<QLockFile> lock;
    int count = 0;
};

QMutex& TableLock()
{
    static QMutex mutex;
    return mutex;
}

std::map<QString, Holders>& Table()
{
    static std::map<QString, Holders> table;
    return table;
}

// One name for one file however it is reached (a link, a relative path), also for a file that
// does not exist yet.
QString Key(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QDir(info.absolutePath()).canonicalPath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

std::unique_ptr<QLockFile> NewLock(const QString& key)
{
    auto lock = std::make_unique<QLockFile>(key + QStringLiteral(".lock"));
    // A copy may keep a file open for days; only a holder that is gone makes a lock stale.
    lock->setStaleLockTime(0);
    return lock;
}

QString OwnerText(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host, program;
    if (!lock.getLockInfo(&pid, &host, &program))
        return QStringLiteral("an unknown process");
    return QStringLiteral("host %1, process %2 (%3)").arg(host).arg(pid).arg(program);
}

} // namespace

FileLock::FileLock(const QString& path) : m_key(Key(path))
{
    QMutexLocker locker(&TableLock());
    Holders& holders = Table()[m_key];
    if (holders.count > 0) {
        ++holders.count;
        m_held = true;
        return;
    }
    std::unique_ptr<QLockFile> lock = NewLock(m_key);
    if (lock->tryLock(0)) {
        holders.lock = std::move(lock);
        holders.count = 1;
        m_held = m_takenNow = true;
        return;
    }
    Table().erase(m_key);
    // A folder no lock file can be made in (a read-only medium) is one no copy can write a
    // database in either: the file is used without a lock, as before.
    if (lock->error() == QLockFile::LockFailedError)
        m_owner = OwnerText(*lock);
}

FileLock::~FileLock()
{
    if (!m_held)
        return;
    QMutexLocker locker(&TableLock());
    const auto found = Table().find(m_key);
    if (found != Table().end() && --found->second.count <= 0)
        Table().erase(found); // the lock file goes with its QLockFile
}

bool FileLock::IsHeldHere(const QString& path)
{
    QMutexLocker locker(&TableLock());
    const auto found = Table().find(Key(path));
    return found != Table().end() && found->second.count > 0;
}

QString FileLock::OwnerElsewhere(const QString& path)
{
    const QString key = Key(path);
    if (IsHeldHere(key) || !QFileInfo::exists(key + QStringLiteral(".lock")))
        return QString();
    const FileLock probe(key);
    return probe.Owner();
}

} // namespace Automation
