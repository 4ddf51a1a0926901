// Reading and putting a file's bytes whole, for tests that check a file was left as it was.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The SAHPA formula reads each pilot's category (his first attribute value) and licence grade (his
// second) through its cross-reference file in its module's folder: the keys 1 and 2 are the
// categories OP and SERIAL, 3, 4 and 5 the grades BASIC, SPORTS and ADVANCED. The folder is a
// test's own (ScratchFormulaFolder), never the build's application folder that other tests read.
inline void PutSahpaCrossReference(const QString& appFolder)
{
    const QByteArray lines = "1,\"CATEGORY\",\"OP\"\r\n2,\"CATEGORY\",\"SERIAL\"\r\n3,\"LICENCE\",\"BASIC\"\r\n"
                             "4,\"LICENCE\",\"SPORTS\"\r\n5,\"LICENCE\",\"ADVANCED\"\r\n";
    const QString path = appFolder + QStringLiteral("/Data/avapk.csv");
    if (Contents(path) != lines)
        Put(path, lines);
}
