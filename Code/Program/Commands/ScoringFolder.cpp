// The held scoring folder and the clearing of the folders a killed run left (see ScoringFolder.h).
#include "ScoringFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Commands {

namespace {

const QString kPrefix = QStringLiteral("vexal-scoring-");

// The folder opened without following a link, or -1.
int OpenFolder(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

ScoringFolder::ScoringFolder() : m_folder(QDir::tempPath() + QLatin1Char('/') + kPrefix + QStringLiteral("XXXXXX"))
{
    if (!m_folder.isValid())
        return;
    const int fd = OpenFolder(m_folder.path());
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_held = fd;
        return;
    }
    if (fd >= 0)
        ::close(fd);
}

ScoringFolder::~ScoringFolder()
{
    // The folder goes while it is still held, so no start of another copy removes it under us.
    m_folder.remove();
    if (m_held >= 0)
        ::close(m_held);
}

QString ScoringFolder::errorString() const
{
    if (!m_folder.isValid())
        return m_folder.errorString();
    return QStringLiteral("The folder '%1' cannot be held").arg(QDir::toNativeSeparators(m_folder.path()));
}

QString ScoringFolder::NamePattern()
{
    return kPrefix + QStringLiteral("??????");
}

int ScoringFolder::RemoveLeftovers(int graceSeconds)
{
    static const QRegularExpression name(QLatin1Char('^') + QRegularExpression::escape(kPrefix)
                                         + QStringLiteral("[A-Za-z0-9]{6}$"));
    const QDir temp(QDir::tempPath());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    for (const QString& entry : temp.entryList({NamePattern()}, QDir::Dirs | QDir::Hidden | QDir::System)) {
        if (!name.match(entry).hasMatch())
            continue;
        const QString path = temp.filePath(entry);
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
            || status.st_uid != ::geteuid() || now - qint64(status.st_mtime) < graceSeconds)
            continue;
        const int fd = OpenFolder(path);
        if (fd < 0)
            continue;
        // A copy of the program that is running holds its folder; the lock is free only when
        // the process that made the folder is gone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(path).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

} // namespace Commands
