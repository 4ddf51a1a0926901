#include "FileIdentity.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool ReadIdentity(const QString& path, struct stat& info)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    return ::stat(name.constData(), &info) == 0;
}

QString ComparablePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat infoA {};
    struct stat infoB {};
    if (ReadIdentity(a, infoA) && ReadIdentity(b, infoB))
        return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    if (a.isEmpty() || b.isEmpty())
        return false;
    return ComparablePath(a) == ComparablePath(b);
}
