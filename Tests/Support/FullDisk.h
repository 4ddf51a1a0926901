// A file system of its own for a test that needs a full disk: a small tmpfs mounted on a scratch
// folder, which the test fills to the last byte after putting its old files there. Mounting
// needs root (as the tests run here and in CI); elsewhere the test is skipped with the reason.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullDisk {
public:
    explicit FullDisk(int kilobytes = 512)
    {
        const QByteArray where = QFile::encodeName(m_dir.path());
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
        if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
            m_mounted = true;
        else
            m_reason = QStringLiteral("no small file system can be mounted here (%1); a full disk needs root")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool IsMounted() const { return m_mounted; }
    const QString& Reason() const { return m_reason; }
    QString Folder() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Takes every byte left with a filler file, down to the last partly used block.
    void Fill() const
    {
        // Never the real disk: without the small file system there is nothing to fill.
        ASSERT_TRUE(m_mounted) << "no small file system to fill";
        const int fd = ::open(QFile::encodeName(FilePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

#define SKIP_WITHOUT_FULL_DISK(disk)                                                                   \
    do {                                                                                               \
        if (!(disk).IsMounted())                                                                       \
            GTEST_SKIP() << (disk).Reason().toStdString();                                             \
    } while (false)
