#include "FileLock.h"

#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>

#include <cerrno>
#include <ctime>
#include <map>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Automation {

namespace {

// A record that cannot be read may be one its maker is still writing; once it has not changed
// for this long it is taken for left over.
constexpr time_t kUnreadableRecordSeconds = 10;
// A name that is given to another file (a compaction's rename) between looking at it and
// locking it is looked at again, a few times at most.
constexpr int kAttempts = 8;

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// One name for one file however it is reached (a link, a relative path), also for a file that
// does not exist yet: the one a write to path would make.
QString CanonicalName(const QString& path)
{
    return FileBehindLinks(path);
}

QString InodeKey(const struct stat& info)
{
    return QStringLiteral("inode %1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
}

// The file itself where it is a regular file, else its name.
QString Key(const QString& name)
{
    struct stat info {};
    if (::stat(Encoded(name).constData(), &info) == 0 && S_ISREG(info.st_mode))
        return InodeKey(info);
    return QStringLiteral("name ") + name;
}

bool WouldBlock(int number)
{
    return number == EWOULDBLOCK || number == EAGAIN;
}

bool SameFile(int fd, const QByteArray& name, bool followLinks)
{
    struct stat open {}, named {};
    if (::fstat(fd, &open) != 0)
        return false;
    const int found = followLinks ? ::stat(name.constData(), &named) : ::lstat(name.constData(), &named);
    return found == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

QByteArray ReadAll(int fd)
{
    QByteArray content;
    char buffer[512];
    for (off_t at = 0; content.size() < 4096;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        content.append(buffer, n);
        at += n;
    }
    return content;
}

struct Holder {
    qint64 pid = 0;
    QString program;
    QString host;
    QString user; // empty in the records of older copies, which did not name theirs
};

constexpr char kUserLine[] = "user=";

// The record as QLockFile writes it: process, program and host, one a line; then the user the
// copy runs as on a line of its own, which the assistant of a shared folder needs to know.
// Lines after the third that a reader does not know are passed over.
bool ParseRecord(const QByteArray& content, Holder& holder)
{
    const QList<QByteArray> lines = content.split('\n');
    if (lines.size() < 3)
        return false;
    bool number = false;
    holder.pid = lines[0].trimmed().toLongLong(&number);
    holder.program = QString::fromUtf8(lines[1]);
    holder.host = QString::fromUtf8(lines[2]);
    for (qsizetype i = 3; i < lines.size(); ++i) {
        if (lines[i].startsWith(kUserLine))
            holder.user = QString::fromUtf8(lines[i].mid(qsizetype(sizeof kUserLine) - 1));
    }
    return number && holder.pid > 0;
}

// Read inside the brackets of a message, so it has none of its own.
QString HolderText(const Holder& holder)
{
    const QString where = QStringLiteral("host %1, process %2 of %3").arg(holder.host).arg(holder.pid).arg(holder.program);
    return holder.user.isEmpty() ? where : QStringLiteral("user %1 on ").arg(holder.user) + where;
}

// The name this process runs as, or its number where the system names none.
QByteArray UserName()
{
    const uid_t uid = ::geteuid();
    if (const passwd* entry = ::getpwuid(uid); entry && entry->pw_name && *entry->pw_name)
        return QByteArray(entry->pw_name);
    return QByteArray::number(qulonglong(uid));
}

QByteArray OwnRecord()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n'
           + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n'
           + kUserLine + UserName() + '\n';
}

bool WriteRecord(int fd)
{
    const QByteArray record = OwnRecord();
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, record.constData(), size_t(record.size()), 0) == record.size();
}

// Where the system cannot lock a file (some network shares), the record alone tells: one naming
// a live process on this host, or any process on another, which cannot be asked, is held.
bool NamesLiveHolder(const QByteArray& content)
{
    Holder holder;
    if (!ParseRecord(content, holder))
        return false;
    if (holder.host != QSysInfo::machineHostName())
        return true;
    if (holder.pid == QCoreApplication::applicationPid())
        return false;
    return ::kill(pid_t(holder.pid), 0) == 0 || errno == EPERM;
}

// No record beside a file that is locked: its holder could not make one where the folder may not
// be written, else it opened the file under another name.
QString UnknownHolder(const QString& recordPath)
{
    const QString record = QDir::toNativeSeparators(recordPath);
    if (::access(Encoded(QFileInfo(recordPath).absolutePath()).constData(), W_OK) != 0)
        return QStringLiteral("a copy that cannot name itself in '%1', since that folder cannot be written").arg(record);
    return QStringLiteral("a copy that does not name itself in '%1', as one that may not write that folder or that "
                          "opened the file under another name")
        .arg(record);
}

QString UnreadableRecord(const QString& recordPath)
{
    return QStringLiteral("its lock file '%1' cannot be read; if no copy of the program has the file open, delete "
                          "that lock file")
        .arg(QDir::toNativeSeparators(recordPath));
}

// One lock taken with flock: of the database file, or of its record (which is removed when it
// is released, while it is still the file under that name).
struct Hold {
    int fd = -1;
    QByteArray record;
    ~Hold()
    {
        if (!record.isEmpty() && SameFile(fd, record, false))
            ::unlink(record.constData());
        ::close(fd);
    }
};

} // namespace

// What one file's holders in this process share: the lock of the database file, by device and
// inode, and that of its record, by name.
struct FileLock::Group {
    std::shared_ptr<Hold> file;
    std::shared_ptr<Hold> record;
};

namespace {

using Group = FileLock::Group;

QMutex& TableLock()
{
    static QMutex mutex;
    return mutex;
}

// By Key: the files this process holds.
std::map<QString, std::weak_ptr<Group>>& Files()
{
    static std::map<QString, std::weak_ptr<Group>> table;
    return table;
}

// By name: the records this process keeps, shared by the file a compaction replaced and the one
// that replaced it.
std::map<QString, std::weak_ptr<Hold>>& Records()
{
    static std::map<QString, std::weak_ptr<Hold>> table;
    return table;
}

template <typename Table> void Forget(Table& table, const QString& key)
{
    const auto found = table.find(key);
    if (found != table.end() && found->second.expired())
        table.erase(found);
}

enum class Outcome { Locked, HeldElsewhere, NoLock };

// Locks the database file itself, never waiting: a process that holds it is alive, since the
// system lets go of a dead process's locks. Its key is that of the file actually locked.
Outcome LockFile(const QString& name, std::shared_ptr<Hold>& hold, QString& key)
{
    const QByteArray encoded = Encoded(name);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return Outcome::NoLock; // the engine tells why the file cannot be read
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return Outcome::NoLock;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int number = errno;
            ::close(fd);
            return WouldBlock(number) ? Outcome::HeldElsewhere : Outcome::NoLock;
        }
        if (SameFile(fd, encoded, true)) {
            hold = std::make_shared<Hold>();
            hold->fd = fd;
            key = InodeKey(info);
            return Outcome::Locked;
        }
        ::close(fd);
    }
    return Outcome::NoLock;
}

// The record locked through fd becomes this process's: it names this process from now on.
Outcome Keep(int fd, const QString& recordPath, std::shared_ptr<Hold>& hold)
{
    WriteRecord(fd);
    hold = std::make_shared<Hold>();
    hold->fd = fd;
    hold->record = Encoded(recordPath);
    Records()[recordPath] = hold;
    return Outcome::Locked;
}

// Takes the record beside the file. Only a regular file is ever opened, and without waiting; a
// link, a pipe or a socket is no record of this program and is replaced, a folder or a device
// is left alone (and no record kept).
Outcome LockRecord(const QString& recordPath, std::shared_ptr<Hold>& hold, QString& owner)
{
    if (const std::shared_ptr<Hold> shared = Records()[recordPath].lock()) {
        hold = shared;
        return Outcome::Locked;
    }
    Forget(Records(), recordPath);
    const QByteArray encoded = Encoded(recordPath);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct stat info {};
        if (::lstat(encoded.constData(), &info) != 0) {
            if (errno != ENOENT)
                return Outcome::NoLock;
            const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return Outcome::NoLock; // a folder no file can be made in
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && WouldBlock(errno)) {
                ::close(fd); // another copy made it at the same moment
                continue;
            }
            return Keep(fd, recordPath, hold);
        }
        if (S_ISLNK(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
            if (::unlink(encoded.constData()) != 0 && errno != ENOENT)
                return Outcome::NoLock;
            continue;
        }
        if (!S_ISREG(info.st_mode))
            return Outcome::NoLock;
        constexpr int kOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::open(encoded.constData(), O_RDWR | kOpen);
        bool writable = true;
        if (fd < 0 && (errno == EACCES || errno == EPERM)) {
            fd = ::open(encoded.constData(), O_RDONLY | kOpen);
            writable = false;
        }
        if (fd < 0) {
            if (errno != EACCES && errno != EPERM)
                return Outcome::NoLock; // a read-only medium: nobody writes the file there
            if (std::time(nullptr) - info.st_mtime < kUnreadableRecordSeconds) {
                owner = UnreadableRecord(recordPath);
                return Outcome::HeldElsewhere;
            }
            if (::unlink(encoded.constData()) != 0 && errno != ENOENT)
                return Outcome::NoLock;
            continue;
        }
        if (!SameFile(fd, encoded, false)) {
            ::close(fd);
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int number = errno;
            const QByteArray content = ReadAll(fd);
            if (WouldBlock(number) || NamesLiveHolder(content)) {
                Holder holder;
                owner = ParseRecord(content, holder) ? HolderText(holder) : UnreadableRecord(recordPath);
                ::close(fd);
                return Outcome::HeldElsewhere;
            }
        }
        // Whatever it holds, nobody holds it: it is left over and becomes this process's, made
        // anew where it may not be written.
        if (!writable) {
            ::close(fd);
            if (::unlink(encoded.constData()) != 0 && errno != ENOENT)
                return Outcome::NoLock;
            continue;
        }
        return Keep(fd, recordPath, hold);
    }
    return Outcome::NoLock;
}

// Who holds a file whose lock this process could not take, from its record when that is live.
QString OwnerOfHeld(const QString& recordPath)
{
    const QByteArray encoded = Encoded(recordPath);
    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return UnknownHolder(recordPath);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return UnreadableRecord(recordPath);
    QString owner = UnknownHolder(recordPath);
    Holder holder;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && WouldBlock(errno) && ParseRecord(ReadAll(fd), holder))
        owner = HolderText(holder);
    ::close(fd);
    return owner;
}

} // namespace

FileLock::FileLock(const QString& path)
{
    const QString name = CanonicalName(path);
    const QString recordPath = RecordPath(name);
    QMutexLocker locker(&TableLock());
    QString key = Key(name);
    if (std::shared_ptr<Group> group = Files()[key].lock()) {
        m_group = std::move(group);
        m_held = true;
        return;
    }
    Forget(Files(), key);

    std::shared_ptr<Hold> file;
    if (key.startsWith(QLatin1String("inode "))) {
        switch (LockFile(name, file, key)) {
        case Outcome::HeldElsewhere:
            m_owner = OwnerOfHeld(recordPath);
            return;
        case Outcome::Locked:
        case Outcome::NoLock:
            break;
        }
    }
    std::shared_ptr<Hold> record;
    if (LockRecord(recordPath, record, m_owner) == Outcome::HeldElsewhere)
        return; // the file's lock, if taken, goes with this object
    // A folder no record can be made in on a medium no lock can be taken on (a read-only
    // medium) is one no copy can write a database in either: the file is used without a lock.
    if (!file && !record)
        return;
    m_group = std::make_shared<Group>();
    m_group->file = std::move(file);
    m_group->record = std::move(record);
    Files()[key] = m_group;
    m_held = m_takenNow = true;
}

FileLock::~FileLock()
{
    QMutexLocker locker(&TableLock());
    if (!m_group)
        return;
    m_group.reset();
    {
        for (auto it = Files().begin(); it != Files().end();)
            it = it->second.expired() ? Files().erase(it) : std::next(it);
        for (auto it = Records().begin(); it != Records().end();)
            it = it->second.expired() ? Records().erase(it) : std::next(it);
    }
}

bool FileLock::IsHeldHere(const QString& path)
{
    QMutexLocker locker(&TableLock());
    const auto found = Files().find(Key(CanonicalName(path)));
    return found != Files().end() && !found->second.expired();
}

QString FileLock::RecordPath(const QString& path)
{
    return CanonicalName(path) + QStringLiteral(".lock");
}

} // namespace Automation
