// The text import: records of any kind from an INI-like text file, with references between the
// records of the text resolved to the keys they get here.
#include "CDatabase.h"

#include "modTextImport.h"
#include "modValues.h"
#include "WriteGroup.h"

#include <Automation/Error.h>

#include <QHash>

using namespace Automation;

namespace VXDatabase {

void CDatabase::ImportFromIniText(const QString& textPath, const QString& logPath, IProgress& progress)
{
    const QString source = ErrorSource(QStringLiteral("CDatabase"), QStringLiteral("ImportFromIniText"));
    const QStringList lines = modTools::ReadTextLines(textPath);
    int32_t total = 0;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1Char('[')))
            ++total;
    int32_t counter = 0;
    QHash<QString, int32_t> keys; // section name -> key of its record here
    CDataObjectPtr current;
    QString sectionName, sectionType;
    WriteGroup group(m_db);

    auto sectionNameOf = [&](const QString& line) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        if (close < 0)
            Raise(errInvalidProcedureCall, source, QStringLiteral("Section line without ']': ") + line);
        return line.mid(1, close - 1);
    };
    // A record whose natural key is stored already is not written; its key is used instead.
    auto storeCurrent = [&](bool enterName) {
        const int32_t key = AddDataObject(*current, enumOverwriteReturnPk);
        if (enterName) {
            if (keys.contains(sectionName))
                Raise(errKeyAlreadyAssociated, source, QStringLiteral("Section '") + sectionName + QStringLiteral("' twice"));
            keys.insert(sectionName, key);
        }
        current.reset();
        group.Step();
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            ++counter;
            progress.SetInfo(static_cast<double>(counter) / total * 100.0);
            if (current)
                storeCurrent(true);
            QString name = sectionNameOf(line);
            if (name == QLatin1String("Vexal-Import")) {
                // The header's lines mean nothing; the next record section ends it.
                do {
                    if (++i >= lines.size())
                        Raise(errInvalidProcedureCall, source, QStringLiteral("No record section after the header"));
                } while (!lines[i].startsWith(QStringLiteral("[do")));
                name = sectionNameOf(lines[i]);
            }
            sectionName = name;
            const qsizetype dash = name.indexOf(QLatin1Char('-'));
            sectionType = dash < 0 ? name : name.left(dash);
            current = CreateDataObject(sectionType);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (!current)
            Raise(errInvalidProcedureCall, source, QStringLiteral("Field line before the first section: ") + line);
        const QString key = line.left(equals).trimmed();
        QString value = line.mid(equals + 1).trimmed();
        // "[doGlider-3]" names a section further up; it stands for the key that record got here.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('['))) {
            const auto found = keys.constFind(value.mid(1, value.size() - 2));
            if (found != keys.constEnd())
                value = QString::number(found.value());
        }
        if (current->HasField(key)) {
            if (!value.isEmpty())
                current->Fields(key)->setValue(modTools::TextToFieldValue(value, current->Fields(key)->DataType()));
        } else {
            modTools::AppendLogLine(logPath, QStringLiteral("Unknown field '") + key + QStringLiteral("' in data object'")
                                                 + sectionType + QStringLiteral("' refered in '") + sectionName
                                                 + QStringLiteral("'."));
        }
    }
    if (current)
        storeCurrent(false);
    group.Finish();
}

} // namespace VXDatabase
