// The record dictionaries of the export (see modReport.h).
#include "modReport.h"

#include "modExportMain.h"

#include <CSettings.h>
#include <modUnits.h>

namespace VXExport::modReport {

namespace {

QString NamePart(const QString& name)
{
    return name.mid(3);
}

} // namespace

CDictionary CompetitionVariables(const Dao::Database& database, const CReport& report)
{
    CDictionary variables;
    Dao::Recordset rs = database.OpenRecordset(QStringLiteral("rptCompetition"), Dao::dbOpenSnapshot);
    // No competition row is a broken file: reading the first record fails with "no current record".
    Automation::Variant graphic = Automation::Variant::Null();
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const Dao::Field field = rs.Fields(i);
        const QString name = field.Name();
        if (name.compare(QLatin1String("comSponsorGraphic"), Qt::CaseInsensitive) == 0) {
            graphic = field.Value();
            continue;
        }
        variables.Add(QStringLiteral("Competition.") + NamePart(name), field.Value());
    }
    rs.Close();
    // The sponsor picture is a file, not a text to print: it comes after the competition's
    // texts, for an HTML template to show the picture itself.
    variables.Add(QStringLiteral("Competition.SponsorGraphic"), graphic);
    variables.Add(QStringLiteral("Report.Title"), report.Title());
    variables.Add(QStringLiteral("Report.Subtitle"), report.Subtitle());
    variables.Add(QStringLiteral("Report.Comment"), report.Comment());
    variables.Add(QStringLiteral("Report.Status"), report.Status());
    variables.Add(QStringLiteral("Report.Formula"), report.FormulaText());
    variables.Add(QStringLiteral("Report.PilotFilter"), report.FilterText());
    const CSettings& settings = modExportMain::AppSettings();
    variables.Add(QStringLiteral("Report.UTMUnit"), QString::number(settings.GetUTMUnit()));
    variables.Add(QStringLiteral("Report.DistanceUnit"), QString::number(settings.GetDistanceUnit()));
    variables.Add(QStringLiteral("Report.AltitudeUnit"), QString::number(settings.GetAltitudeUnit()));
    variables.Add(QStringLiteral("Report.GeoFormat"), QString::number(settings.GetWGS84InputFormat()));
    return variables;
}

QString TableWord(const QString& sql)
{
    if (!sql.contains(QLatin1String("FROM")))
        return sql;
    const QStringList pieces = sql.split(u' ');
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        if (pieces[i] == QLatin1String("FROM"))
            return pieces[i + 1];
    }
    return QStringLiteral("Unknown");
}

RecordKeys::RecordKeys(const Dao::Recordset& recordset, const QString& tableWord)
{
    const QString prefix = NamePart(tableWord) + u'.';
    for (int i = 0; i < recordset.FieldCount(); ++i) {
        const QString part = NamePart(recordset.Fields(i).Name());
        if (part == QLatin1String("Pk"))
            continue;
        m_keys.append(prefix + part);
        m_fields.append(i);
    }
}

CDictionary RecordKeys::Fill(const Dao::Recordset& recordset, int extra) const
{
    CDictionary dictionary;
    dictionary.Reserve(static_cast<int>(m_keys.size()) + extra);
    AddTo(recordset, dictionary);
    return dictionary;
}

void RecordKeys::AddTo(const Dao::Recordset& recordset, CDictionary& dictionary) const
{
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        dictionary.Add(m_keys[i], recordset.Fields(m_fields[i]).Value());
}

void AddQueryFields(const Dao::Database& database, const QString& sql, CDictionary& dictionary,
                    const QList<Automation::Variant>& params)
{
    Dao::Recordset rs = database.OpenRecordset(sql, Dao::dbOpenSnapshot, params);
    if (!rs.EOF_())
        RecordKeys(rs, TableWord(sql)).AddTo(rs, dictionary);
    rs.Close();
}

CDictionary RecordToDictionary(const Dao::Recordset& recordset, QString& tableWord)
{
    if (tableWord.isEmpty())
        tableWord = TableWord(recordset.Name());
    return RecordKeys(recordset, tableWord).Fill(recordset);
}

Automation::Variant Miles(const Automation::Variant& kilometres)
{
    return modTools::KilometresToMiles(kilometres);
}

} // namespace VXExport::modReport
