#include "NaturalKey.h"

#include "HandlerTools.h"
#include "modValues.h"

#include <QStringList>

#include <cmath>

using namespace Automation;

namespace VXDatabase::NaturalKey {

const std::vector<Field>* Of(QStringView table)
{
    static const struct {
        const char* table;
        std::vector<Field> fields;
    } keys[] = {
        {"tblAttribute", {{"attName", Agree::Always}}},
        {"tblAttributeValue", {{"attPk", Agree::Always}, {"avaValue", Agree::Always}}},
        // Two places of one name are told apart by the region they lie in and by how their
        // position is given; an identifier both hold tells them apart as well.
        {"tblTurnpoint",
         {{"trnName", Agree::Always},
          {"oriPk", Agree::Always},
          {"trnPositionType", Agree::Always},
          {"trnID", Agree::WhereBoth}}},
        {"tblManufacturer", {{"manName", Agree::Always}}},
        {"tblOrigin", {{"natPk", Agree::Always}, {"oriRegion", Agree::Always}}},
        {"tblGlider", {{"manPk", Agree::Always}, {"gliName", Agree::Always}}},
        {"tblPilot",
         {{"pilLastName", Agree::Always},
          {"pilFirstName", Agree::Always},
          {"pilIDGlobal", Agree::WhereBoth},
          {"pilBirthday", Agree::DayWhereBoth}}},
        {"tblPilotAttribute", {{"pilPk", Agree::Always}, {"avaPk", Agree::Always}}},
    };
    for (const auto& key : keys)
        if (table == QLatin1String(key.table))
            return &key.fields;
    return nullptr;
}

QString Folded(const Variant& value)
{
    if (IsBlank(value))
        return QString();
    if (value.IsString())
        return modTools::SpelledOut(value.StringValue()).toCaseFolded();
    return QString::number(CDbl(value), 'g', 17);
}

std::optional<int> Agreement(const std::vector<Field>& key, const QList<Variant>& a, const QList<Variant>& b)
{
    int strength = 0;
    for (size_t i = 0; i < key.size(); ++i) {
        const Variant& x = a[qsizetype(i)];
        const Variant& y = b[qsizetype(i)];
        const bool both = !IsBlank(x) && !IsBlank(y);
        switch (key[i].agree) {
        case Agree::Always:
            if (Folded(x) != Folded(y))
                return std::nullopt;
            break;
        case Agree::WhereBoth:
            if (both && Folded(x) != Folded(y))
                return std::nullopt;
            strength += both;
            break;
        case Agree::DayWhereBoth:
            if (both && std::trunc(CDbl(x)) != std::trunc(CDbl(y)))
                return std::nullopt;
            strength += both;
            break;
        }
    }
    return strength;
}

Variant FindSame(const Dao::Database& db, QStringView table, const QString& keyName, const QList<Variant>& values,
                 const Variant& exclude)
{
    const std::vector<Field>* key = Of(table);
    if (!key)
        return Variant::Null();
    QStringList columns{keyName};
    for (const Field& field : *key)
        columns << QLatin1String(field.column);
    // The texts are compared here, not by the statement: no collation of the file spells a
    // name as the exchange documents do.
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                                             + QStringLiteral(" FROM ") + table.toString()
                                             + QStringLiteral(" ORDER BY ") + keyName,
                                         Dao::dbOpenSnapshot);
    Variant best = Variant::Null();
    int bestStrength = -1;
    QList<Variant> row;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const Variant rowKey = rs.Fields(0).Value();
        if (!exclude.IsNull() && modTools::IsEqualVariant(rowKey, exclude))
            continue;
        row.clear();
        for (qsizetype i = 1; i < columns.size(); ++i)
            row << rs.Fields(int(i)).Value();
        const std::optional<int> strength = Agreement(*key, values, row);
        if (strength && *strength > bestStrength) {
            best = rowKey;
            bestStrength = *strength;
        }
    }
    rs.Close();
    return best;
}

Variant HolderOf(const Dao::Database& db, QStringView table, const QString& keyName, const QString& column,
                 const Variant& value, const Variant& exclude)
{
    if (IsBlank(value))
        return Variant::Null();
    const QString wanted = Folded(value);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL ORDER BY %1")
                                             .arg(keyName, column, table.toString()),
                                         Dao::dbOpenSnapshot);
    Variant holder = Variant::Null();
    for (; !rs.EOF_() && holder.IsNull(); rs.MoveNext()) {
        const Variant rowKey = rs.Fields(0).Value();
        if ((exclude.IsNull() || !modTools::IsEqualVariant(rowKey, exclude)) && Folded(rs.Fields(1).Value()) == wanted)
            holder = rowKey;
    }
    rs.Close();
    return holder;
}

} // namespace VXDatabase::NaturalKey
