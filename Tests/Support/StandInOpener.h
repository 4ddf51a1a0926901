// A stand-in for the desktop's opener of documents (xdg-open), found first on PATH while the object
// lives: it writes the path it was asked to open into asked.txt beside it, waits a moment so that
// the program's wait for it is seen, and ends with the given code (3: no program for the file, 0:
// opened). PATH is put back at the end.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

class StandInOpener {
public:
    StandInOpener(const QString& folder, int exitCode) : m_folder(folder), m_path(qgetenv("PATH"))
    {
        QDir().mkpath(folder);
        QFile::remove(Asked());
        QFile script(folder + QStringLiteral("/xdg-open"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nsleep 0.3\nexit %2\n")
                         .arg(Asked())
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", folder.toUtf8() + ':' + m_path);
    }
    ~StandInOpener() { qputenv("PATH", m_path); }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // What the opener was asked to open; empty when it was not started.
    QString AskedPath() const
    {
        QFile file(Asked());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QString Asked() const { return m_folder + QStringLiteral("/asked.txt"); }

    QString m_folder;
    QByteArray m_path;
};
