#include "SearchIndex.h"

#include "NaturalKey.h"

#include <Automation/Error.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <vector>

using namespace Automation;

namespace VXDatabase::SearchIndex {

namespace {

QString Quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The texts the keys are kept of, each by its place in this list.
const std::vector<Dao::LocalKeyedColumn>& Keyed()
{
    static const std::vector<Dao::LocalKeyedColumn> keyed = {
        {QStringLiteral("tblPilot"), QStringLiteral("pilPk"), QStringLiteral("pilLastName")},
        {QStringLiteral("tblPilot"), QStringLiteral("pilPk"), QStringLiteral("pilFirstName")},
        {QStringLiteral("tblPilot"), QStringLiteral("pilPk"), QStringLiteral("pilIDGlobal")},
        {QStringLiteral("tblTurnpoint"), QStringLiteral("trnPk"), QStringLiteral("trnName")},
        {QStringLiteral("tblTurnpoint"), QStringLiteral("trnPk"), QStringLiteral("trnID")},
        {QStringLiteral("tblAttribute"), QStringLiteral("attPk"), QStringLiteral("attName")},
        {QStringLiteral("tblAttributeValue"), QStringLiteral("avaPk"), QStringLiteral("avaValue")},
        {QStringLiteral("tblManufacturer"), QStringLiteral("manPk"), QStringLiteral("manName")},
        {QStringLiteral("tblGlider"), QStringLiteral("gliPk"), QStringLiteral("gliName")},
        {QStringLiteral("tblOrigin"), QStringLiteral("oriPk"), QStringLiteral("oriRegion")},
    };
    return keyed;
}

// The place of a keyed column; each column name belongs to one table.
qsizetype PlaceOf(const QString& column)
{
    const auto& keyed = Keyed();
    for (size_t i = 0; i < keyed.size(); ++i)
        if (keyed[i].column == column)
            return qsizetype(i);
    return -1;
}

// The condition, its key compared as the SQL text comparison gives ("= ?1", "IN (...)").
QString ConditionOn(const QString& column, const QString& comparison)
{
    const qsizetype place = PlaceOf(column);
    if (place < 0)
        return KeyOf(column) + QLatin1Char(' ') + comparison;
    return QStringLiteral("%1 IN (SELECT rid FROM temp.vxLocalKey WHERE col = %2 AND key %3)")
        .arg(Keyed()[size_t(place)].keyColumn)
        .arg(place)
        .arg(comparison);
}

// A key is the fold without its leading zeros, so that a search of an ID "leading zeros aside"
// ("00123" and "123") is narrowed by it too; the search compares the rows found as it must.
QString WithoutLeadingZeros(QString folded)
{
    qsizetype zeros = 0;
    while (zeros < folded.size() - 1 && folded[zeros] == u'0')
        ++zeros;
    return zeros ? folded.mid(zeros) : folded;
}

QString KeyOfText(QStringView text)
{
    return WithoutLeadingZeros(NaturalKey::FoldedText(text));
}

QString KeyOfValue(const Variant& value)
{
    return WithoutLeadingZeros(NaturalKey::Folded(value));
}

// The indexes earlier versions made, which no search reads any longer and every write of a
// pilot paid for: those on the keyed texts, and the one on the birthdays, by which no pilot is
// looked up since a birthday only ever tells two people apart.
const char* const kFormerIndexes[] = {"idxPilotName",      "idxPilotIDGlobal",    "idxTurnpointName",
                                      "idxTurnpointID",    "idxAttributeName",    "idxAttributeValue",
                                      "idxManufacturerName", "idxGliderName",     "idxOriginRegion",
                                      "idxPilotBirthday"};

// Plain indexes on numbers, which every SQLite program orders alike: the start numbers.
const struct {
    const char* name;
    const char* sql;
} kPlainIndexes[] = {
    {"idxPilotNumber", "CREATE INDEX idxPilotNumber ON tblPilot (pilNumber)"},
};

} // namespace

QString KeyOf(const QString& column)
{
    return QStringLiteral("vxLocalKey(%1)").arg(column);
}

QString Condition(const QString& column, const Variant& value)
{
    return ConditionOn(column, QStringLiteral("= ") + Quoted(KeyOfValue(value)));
}

QString Condition(const QString& column, const Variant& value, QList<Variant>& bound)
{
    bound << Variant(KeyOfValue(value));
    return ConditionOn(column, QStringLiteral("= ?%1").arg(bound.size()));
}

QString SearchKey(const Variant& value)
{
    return KeyOfValue(value);
}

QString ConditionAny(const QString& column, const QStringList& keys, QList<Variant>& bound)
{
    bound << Variant(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact)));
    return ConditionOn(column, QStringLiteral("IN (SELECT value FROM json_each(?%1))").arg(bound.size()));
}

bool IsKeyed(QStringView table, const QString& column)
{
    for (const Dao::LocalKeyedColumn& keyed : Keyed())
        if (table == keyed.table && keyed.column == column)
            return true;
    return false;
}

void AddSearchIndexes(const Dao::Database& db, const std::function<bool()>& mayUpgrade)
{
    db.KeepLocalKeys(&KeyOfText, Keyed());
    QHash<QString, QString> held; // the statement of each index, by its name in small letters
    Dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT name, IFNULL(sql, '') FROM sqlite_master WHERE type = 'index'"), Dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext())
        held.insert(CStr(rs.Fields(0).Value()).toLower(), CStr(rs.Fields(1).Value()).simplified());
    rs.Close();
    QStringList statements;
    for (const char* former : kFormerIndexes)
        if (held.contains(QString::fromLatin1(former).toLower()))
            statements << QStringLiteral("DROP INDEX ") + QLatin1String(former);
    for (const auto& plain : kPlainIndexes) {
        const QString sql = QString::fromLatin1(plain.sql);
        if (const auto found = held.constFind(QString::fromLatin1(plain.name).toLower()); found == held.constEnd()) {
            statements << sql;
        } else if (found.value() != sql.simplified()) {
            statements << QStringLiteral("DROP INDEX ") + QLatin1String(plain.name) << sql;
        }
    }
    // A file that is up to date, as most are, is not examined on the disk at every open.
    if (statements.isEmpty())
        return;
    if (!mayUpgrade())
        return;
    try {
        Dao::Transaction transaction(db);
        for (const QString& sql : std::as_const(statements))
            db.Execute(sql);
        transaction.Commit();
    } catch (const Error&) {
    }
}

} // namespace VXDatabase::SearchIndex
