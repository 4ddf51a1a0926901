#include "SafeFile.h"

#include "FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Automation {

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString SystemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// The first bytes of every SQLite database file.
bool HoldsDatabase(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3", 16);
}

// A database this process has open, or any SQLite file. Its own lock comes first: reading a
// file the engine holds through a descriptor of its own and closing that would drop the
// engine's locks on it.
bool IsDatabase(const QString& path)
{
    return FileLock::IsHeldHere(path) || HoldsDatabase(path);
}

const QLatin1String kTempTag(".saving-");

// The name a write to target is made under before it replaces the target: the tag and six digits.
bool IsTempOf(const char* name, const QByteArray& target)
{
    const size_t length = std::strlen(name);
    const size_t prefix = size_t(target.size()) + size_t(kTempTag.size());
    if (length != prefix + 6 || std::strncmp(name, target.constData(), size_t(target.size())) != 0
        || std::strncmp(name + target.size(), kTempTag.data(), size_t(kTempTag.size())) != 0)
        return false;
    for (size_t i = prefix; i < length; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

// Removes what writes to target left beside it when their process died: a writer holds a lock
// on its file until it has been renamed or removed, and the system lets go of it with the
// process, so a file under that name that nobody holds has no writer any more.
void RemoveDeadWrites(const QString& target)
{
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTempOf(entry->d_name, name))
            continue;
        const QByteArray left = folder + '/' + entry->d_name;
        struct stat status {};
        if (::lstat(left.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const int fd = ::open(left.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat open {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &open) == 0 && open.st_ino == status.st_ino
            && open.st_dev == status.st_dev)
            ::unlink(left.constData());
        ::close(fd);
    }
    ::closedir(listing);
}

} // namespace

// Unbuffered writes of a PDF or a text stream come in pieces of a few bytes; they are gathered
// here and written in blocks. The first failure is kept: a stream that goes on writing after it
// must not end in a file that looks complete.
class SafeFile::Sink : public QIODevice {
public:
    explicit Sink(int fd) : m_fd(fd) {}
    ~Sink() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Not sequential, so that pos() counts what was written, as a PDF writer's offsets need.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_written + m_block.size(); }
    // Writes only append.
    bool seek(qint64 pos) override { return pos == size() && QIODevice::seek(pos); }
    int Errno() const { return m_errno; }
    qint64 Written() const { return m_written; }

    bool FlushBlock()
    {
        const char* data = m_block.constData();
        qint64 left = m_block.size();
        while (left > 0 && m_errno == 0) {
            const ssize_t n = ::write(m_fd, data, size_t(left));
            if (n < 0) {
                if (errno != EINTR)
                    m_errno = errno;
                continue;
            }
            data += n;
            left -= n;
            m_written += n;
        }
        m_block.clear();
        return m_errno == 0;
    }

    // Flushes, syncs and closes; false with Errno on any failure.
    bool Finish(mode_t mode, bool setMode)
    {
        bool ok = FlushBlock();
        if (ok && ::fsync(m_fd) != 0) {
            m_errno = errno;
            ok = false;
        }
        struct stat info {};
        if (ok && (::fstat(m_fd, &info) != 0 || info.st_size != m_written)) {
            m_errno = errno ? errno : EIO;
            ok = false;
        }
        if (ok && setMode && ::fchmod(m_fd, mode) != 0) {
            m_errno = errno;
            ok = false;
        }
        if (::close(m_fd) != 0 && ok) {
            m_errno = errno;
            ok = false;
        }
        m_fd = -1;
        QIODevice::close();
        return ok;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_errno != 0)
            return -1;
        m_block.append(data, size);
        if (m_block.size() >= kBlock && !FlushBlock()) {
            setErrorString(SystemError(m_errno));
            return -1;
        }
        return size;
    }

private:
    static constexpr qsizetype kBlock = 1 << 16;
    int m_fd = -1;
    int m_errno = 0;
    qint64 m_written = 0;
    QByteArray m_block;
};

SafeFile::SafeFile(const QString& path, Links links) : m_path(path), m_links(links) {}

SafeFile::~SafeFile()
{
    m_device.reset();
    if (!m_committed && !m_temp.isEmpty())
        ::unlink(QFile::encodeName(m_temp).constData());
    if (m_held >= 0)
        ::close(m_held);
}

namespace {

// The system's own name for an existing file or folder, links and ".." resolved as it resolves
// them; empty when there is none.
QByteArray RealName(const QByteArray& name)
{
    char* real = ::realpath(name.constData(), nullptr);
    if (!real)
        return QByteArray();
    QByteArray result(real);
    std::free(real);
    return result;
}

// A link's target as stored, not as QFileInfo shows it: that joins a relative target to the
// link's folder as it was named and removes ".." by the text, which inside a linked folder
// reaches another file than the system does.
QByteArray LinkText(const QByteArray& name)
{
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
    if (length < 0)
        return QByteArray();
    target.truncate(qsizetype(length));
    return target;
}

// name, absolute, with its folder as the system reaches it and its last part as it is (a link
// stays the link); empty when its folder does not exist.
QByteArray InRealFolder(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray leaf = name.mid(slash + 1);
    const QByteArray folder = RealName(slash == 0 ? QByteArray("/") : name.left(slash));
    if (folder.isEmpty() || leaf.isEmpty() || leaf == "." || leaf == "..")
        return QByteArray();
    return (folder == "/" ? QByteArray() : folder) + '/' + leaf;
}

QByteArray Absolute(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return name.startsWith('/') ? name : QFile::encodeName(QDir::currentPath()) + '/' + name;
}

} // namespace

QString NameInRealFolder(const QString& path)
{
    const QByteArray name = Absolute(path);
    const QByteArray real = InRealFolder(name);
    return real.isEmpty() ? QFile::decodeName(name) : QFile::decodeName(real);
}

QString FileBehindLinks(const QString& path)
{
    QByteArray name = Absolute(path);
    // As many links as the system follows itself before it gives up (ELOOP); a name still a
    // link after that is returned as it is, and refused as naming no file.
    for (int hops = 0; hops < 40; ++hops) {
        if (const QByteArray real = RealName(name); !real.isEmpty())
            return QFile::decodeName(real);
        // No file at the end of name: a file not made yet, or a link to one.
        const QByteArray here = InRealFolder(name);
        // A folder the system does not reach: the name as given, which it refuses as well. A
        // ".." removed by the text would lead past a link that names nothing to a folder the
        // path does not name.
        if (here.isEmpty())
            return QFile::decodeName(name);
        const QByteArray target = LinkText(here);
        if (target.isEmpty())
            return QFile::decodeName(here);
        // A relative target starts from the real folder of its link.
        name = target.startsWith('/') ? target : here.left(here.lastIndexOf('/') + 1) + target;
    }
    return QFile::decodeName(name);
}

bool WriteProtected(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The system lets root write any file, so a file without any write permission is refused by
    // its mode as well.
    struct stat status {};
    return ::access(name.constData(), W_OK) != 0
           || (::stat(name.constData(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0);
}

QString DatabaseWriteRefusal(const QString& path)
{
    const QString file = FileBehindLinks(path);
    if (WriteProtected(file))
        return QStringLiteral("it is write-protected");
    const QString folder = QFileInfo(file).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("its folder '%1' cannot be written, and every save goes through a file made beside it")
            .arg(Native(folder));
    return QString();
}

QString ReplaceRefusal(const QString& path)
{
    const QString file = FileBehindLinks(path);
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        return QString();
    // As the user sees it, and as QSaveFile has it: a file that may not be written is not
    // replaced either, though its folder would allow it.
    if (WriteProtected(file))
        return QStringLiteral("'%1' is write-protected and is not replaced").arg(Native(path));
    // The new file is made beside the old one before it takes its place.
    if (const QString folder = QFileInfo(file).absolutePath(); ::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("'%1' is in the folder '%2', which cannot be written, and is not replaced")
            .arg(Native(path), Native(folder));
    // A new file under the name belongs to whoever made it; only the administrator can give it
    // the owner of the old one.
    if (status.st_uid != ::geteuid() && ::geteuid() != 0)
        return QStringLiteral("'%1' belongs to another user and is not replaced").arg(Native(path));
    return QString();
}

bool GiveNewFileMode(const QString& path)
{
    // The mask can only be read by setting it; it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::chmod(QFile::encodeName(path).constData(), 0666 & ~mask) == 0;
}

bool KeepAttributes(const QString& made, const QString& old)
{
    struct stat before {}, now {};
    const QByteArray name = QFile::encodeName(made);
    if (::stat(QFile::encodeName(FileBehindLinks(old)).constData(), &before) != 0)
        return true;
    if (::stat(name.constData(), &now) != 0 || ::chmod(name.constData(), before.st_mode & 07777) != 0)
        return false;
    if (now.st_uid == before.st_uid && now.st_gid == before.st_gid)
        return true;
    // The group may be one this user no longer belongs to; the owner is what must be kept.
    if (::chown(name.constData(), before.st_uid, before.st_gid) == 0)
        return true;
    return now.st_uid == before.st_uid;
}

QString SafeFile::Refusal(const QString& path)
{
    // Every check on the file the write would replace, as the system reaches it.
    const QString file = FileBehindLinks(path);
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) {
        // A new file replaces nothing, also when a link names it; links that lead round in a
        // circle name no file at all.
        if ((errno == ENOENT || errno == ELOOP) && QFileInfo(file).isSymLink())
            return QStringLiteral("'%1' is a symbolic link that names no file and is not replaced").arg(Native(path));
        if (errno == ENOENT)
            return QString();
        return QStringLiteral("'%1' cannot be examined: %2").arg(Native(path), SystemError(errno));
    }
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("'%1' is no regular file (a device, a pipe or a folder) and is not replaced")
            .arg(Native(path));
    if (IsDatabase(file))
        return QStringLiteral("'%1' is a database file and is not replaced").arg(Native(path));
    // The record of who holds a database: replaced, it would name nobody while the file is open.
    if (file.endsWith(QLatin1String(".lock"))) {
        const QString database = file.chopped(5);
        if (QFileInfo(database).isFile() && IsDatabase(database))
            return QStringLiteral("'%1' is the lock file of the database '%2' and is not replaced")
                .arg(Native(path), Native(database));
    }
    return ReplaceRefusal(path);
}

bool SafeFile::Fail(const QString& why)
{
    m_error = why;
    return false;
}

namespace {

bool IsLink(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

bool SafeFile::Open()
{
    // The link itself is replaced: what it names, a database or a folder, is not touched.
    m_replacesLink = m_links == Links::Replace && IsLink(NameInRealFolder(m_path));
    if (m_replacesLink) {
        m_target = NameInRealFolder(m_path);
    } else {
        if (const QString refusal = Refusal(m_path); !refusal.isEmpty())
            return Fail(refusal);
        m_target = FileBehindLinks(m_path);
    }
    RemoveDeadWrites(m_target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temp = m_target + kTempTag + QStringLiteral("%1")
                                            .arg(QRandomGenerator::global()->generate() % 1000000u, 6, 10, QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Held until the file is renamed or removed, through a descriptor of its own that
            // outlives the one written through (see RemoveDeadWrites).
            ::flock(fd, LOCK_EX | LOCK_NB);
            m_held = ::dup(fd);
            m_temp = temp;
            m_device = std::make_unique<Sink>(fd);
            m_device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            return true;
        }
        if (errno != EEXIST)
            return Fail(QStringLiteral("'%1' cannot be written: no file can be made beside it (%2)")
                            .arg(Native(m_path), SystemError(errno)));
    }
    return Fail(QStringLiteral("'%1' cannot be written: no free name beside it").arg(Native(m_path)));
}

QIODevice* SafeFile::Device() const
{
    return m_device.get();
}

bool SafeFile::Commit()
{
    if (!m_device)
        return Fail(m_error.isEmpty() ? QStringLiteral("'%1' was not opened for writing").arg(Native(m_path)) : m_error);
    struct stat old {};
    // A link replaced lends the new file nothing: its mode is no file's.
    const bool replaces = !m_replacesLink && ::stat(QFile::encodeName(m_target).constData(), &old) == 0;
    // The new file keeps the permissions of the one it replaces, and its owner (below).
    const bool ok = m_device->Finish(old.st_mode & 07777, replaces);
    const int number = m_device->Errno();
    m_device.reset();
    if (!ok)
        return Fail(QStringLiteral("'%1' could not be written: %2").arg(Native(m_path), SystemError(number)));
    if (replaces && !KeepAttributes(m_temp, m_target))
        return Fail(QStringLiteral("'%1' is not replaced: the new file could not keep the owner of the old one (%2)")
                        .arg(Native(m_path), SystemError(errno)));
    // Checked again: the target may have been put there while the file was written; a link
    // that was to be replaced may have become another link or a file meanwhile.
    if (!(m_links == Links::Replace && IsLink(m_target)))
        if (const QString refusal = Refusal(m_target); !refusal.isEmpty())
            return Fail(refusal);
    if (std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        return Fail(QStringLiteral("'%1' could not be replaced: %2").arg(Native(m_path), SystemError(errno)));
    m_committed = true;
    ::close(m_held);
    m_held = -1;
    return true;
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    SafeFile file(path);
    bool ok = file.Open();
    if (ok) {
        // A failed write is told by Commit, with its cause.
        file.Device()->write(bytes);
        ok = file.Commit();
    }
    if (!ok && error)
        *error = file.ErrorString();
    return ok;
}

} // namespace Automation
