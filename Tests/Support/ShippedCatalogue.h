// The query the shipped report catalogue gives an entry, as the report command runs it, so that
// a test prints or exports a list with the query the director's run uses.
#pragma once

#include "TestFiles.h"

#include <QString>
#include <QStringList>

inline QString ShippedParameter(const QString& section)
{
    const QStringList lines = QString::fromUtf8(Contents(QStringLiteral(VX_APP_DIR "/VXReport.ini"))).split(u'\n');
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'['))
            inSection = line == u'[' + section + u']';
        else if (inSection && line.startsWith(QLatin1String("Parameter=")))
            return line.mid(10);
    }
    return QString();
}
