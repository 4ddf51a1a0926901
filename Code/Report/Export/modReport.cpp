// The record dictionaries of the export (see modReport.h).
#include "modReport.h"

#include "modExportMain.h"

#include <CSettings.h>
#include <modResultLines.h>
#include <modUnits.h>

#include <Automation/Error.h>
#include <Automation/SafeFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace VXExport::modReport {

namespace {

QString NamePart(const QString& name)
{
    return name.mid(3);
}

// The name of the page's own copy of the sponsor's picture: the page's file name, "-" and the
// picture's ("results.htm-logo.png"). Pages published into one folder keep a picture each, so
// the export of one competition never changes the picture of another's page, whatever their
// sponsors' files are called; a file of that name is this page's picture from its last export.
QString PictureCopyName(const QString& pageFile, const QString& pictureName)
{
    return QFileInfo(pageFile).fileName() + u'-' + pictureName;
}

// The sponsor's picture beside the page: its copy's file name as a relative URL, the picture
// copied there unless the same picture is there already. The copy goes beside the file the page
// is written to, a link to the page followed, as the page refers to it from there. A picture
// that cannot be put there fails the export, which would otherwise publish a page with a broken
// picture.
Automation::Variant PictureBesidePage(const Automation::Variant& stored, const QString& pageTarget)
{
    if (stored.IsNull() || stored.IsEmpty())
        return stored;
    const QString source = Automation::CStr(stored);
    const QFileInfo picture(source);
    if (source.trimmed().isEmpty() || !picture.isFile())
        return Automation::Variant(QString()); // nothing to show: the page shows no picture
    const QString page = Automation::FileBehindLinks(pageTarget);
    const QString name = PictureCopyName(page, picture.fileName());
    const QString copy = QFileInfo(page).absoluteDir().filePath(name);
    const QFileInfo existing(copy);
    const auto fail = [&](const QString& why) {
        Automation::Raise(Automation::errPathFileAccess, QStringLiteral("VXExport.modReport.CompetitionVariables"),
                          QStringLiteral("The sponsor picture '%1' could not be copied beside the page as '%2': %3")
                              .arg(source, copy, why));
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(in.errorString());
    const QByteArray bytes = in.readAll();
    // The copy's name is made up here, beside a page the user named: a link found under it was
    // put there by someone else and is replaced by the copy, never written through, which would
    // replace whatever file it names.
    const bool link = existing.isSymLink();
    bool same = !link && existing.exists() && existing.canonicalFilePath() == picture.canonicalFilePath();
    if (!same && !link && existing.isFile()) {
        QFile there(copy);
        same = there.open(QIODevice::ReadOnly) && there.readAll() == bytes;
    }
    if (!same) {
        Automation::SafeFile target(copy, Automation::SafeFile::Links::Replace);
        if (!target.Open())
            fail(target.ErrorString());
        if (target.Device()->write(bytes) != bytes.size() || !target.Commit())
            fail(target.ErrorString());
    }
    return Automation::Variant(QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

} // namespace

CDictionary CompetitionVariables(const Dao::Database& database, const CReport& report, const QString& pictureTarget)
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
    variables.Add(QStringLiteral("Competition.SponsorGraphic"),
                  pictureTarget.isEmpty() ? graphic : PictureBesidePage(graphic, pictureTarget));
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

void AddTaskDistance(CDictionary& fields)
{
    const QString key = QStringLiteral("Task.Distance");
    const Automation::Variant* distance = fields.Find(key);
    Automation::Variant value = distance ? *distance : Automation::Variant::Null();
    const Automation::Variant* resultsType = fields.Find(QStringLiteral("Task.ResultsType"));
    const bool direct = resultsType && modTools::IsDirectResultsType(*resultsType);
    if (modTools::IsNoTaskDistance(value, direct))
        value = Automation::Variant::Null();
    if (distance)
        fields.Set(key, value);
    fields.Add(QStringLiteral("Task.DistanceMiles"), Miles(value));
    fields.Add(QStringLiteral("Task.ScoresEntered"), direct ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace VXExport::modReport
