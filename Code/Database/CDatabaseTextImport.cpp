// The text import: records of any kind from an INI-like text file, with references between the
// records of the text resolved to the keys they get here. The import is one transaction: a
// line that fails leaves the file as it was, with the line, field and value named.
#include "CDatabase.h"

#include "modTextImport.h"
#include "modValues.h"
#include "modImportFile.h"

#include <Automation/Error.h>

#include <QHash>

using namespace Automation;

namespace VXDatabase {

void CDatabase::ImportFromIniText(const QString& textPath, const QString& logPath, IProgress& progress)
{
    try {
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
        Dao::Transaction transaction(m_db);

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
        };

        for (qsizetype i = 0; i < lines.size(); ++i) {
          // A record is stored when the next section begins, so its failure names that line.
          try {
            const QString& line = lines[i];
            modImportFile::CheckXMLCharacters(line, QStringLiteral("line"), QStringLiteral("The text"),
                                              errInvalidProcedureCall, source);
            if (line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                ++counter;
                modImportFile::SetInfo(&progress, static_cast<double>(counter) / total * 100.0, transaction);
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
                if (!value.isEmpty()) {
                    try {
                        const Variant fieldValue = modTools::TextToFieldValue(value, current->Fields(key)->DataType());
                        if (fieldValue.HasNumber())
                            modImportFile::CheckPosition(key, fieldValue.NumberValue(), QStringLiteral("The record"),
                                                         errOverflow, source);
                        current->Fields(key)->setValue(fieldValue);
                    } catch (...) {
                        modImportFile::RaiseAt(QStringLiteral("the field '%1' with the value '%2'").arg(key, value));
                    }
                }
            } else {
                modTools::AppendLogLine(logPath, QStringLiteral("Unknown field '") + key + QStringLiteral("' in data object'")
                                                     + sectionType + QStringLiteral("' refered in '") + sectionName
                                                     + QStringLiteral("'."));
            }
          } catch (...) {
            modImportFile::RaiseAt(QStringLiteral("Line %1 of the text '%2'").arg(i + 1).arg(textPath));
          }
        }
        try {
            if (current)
                storeCurrent(false);
        } catch (...) {
            modImportFile::RaiseAt(QStringLiteral("The last record of the text '%1'").arg(textPath));
        }
        transaction.Commit();
    } catch (...) {
        Automation::RaiseAsOwnError(ErrorSource(QStringLiteral("CDatabase"), QStringLiteral("ImportFromIniText")));
    }
}

} // namespace VXDatabase
