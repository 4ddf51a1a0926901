#include "NaturalKey.h"

#include "HandlerTools.h"
#include "SearchIndex.h"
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
        {"tblAttribute", {{"attName", Agree::Always, true}}},
        {"tblAttributeValue", {{"attPk", Agree::Always, false}, {"avaValue", Agree::Always, true}}},
        // Two places of one name are told apart by the region they lie in and by how their
        // position is given; an identifier both hold tells them apart as well.
        {"tblTurnpoint",
         {{"trnName", Agree::Always, true},
          {"oriPk", Agree::Always, false},
          {"trnPositionType", Agree::Always, true},
          {"trnID", Agree::WhereBoth, true}}},
        {"tblManufacturer", {{"manName", Agree::Always, true}}},
        {"tblOrigin", {{"natPk", Agree::Always, false}, {"oriRegion", Agree::Always, true}}},
        {"tblGlider", {{"manPk", Agree::Always, false}, {"gliName", Agree::Always, true}}},
        {"tblPilot",
         {{"pilLastName", Agree::Always, true},
          {"pilFirstName", Agree::Always, true},
          {"pilIDGlobal", Agree::WhereBoth, true},
          {"pilBirthday", Agree::DayWhereBoth, false}}},
        {"tblPilotAttribute", {{"pilPk", Agree::Always, false}, {"avaPk", Agree::Always, false}}},
    };
    for (const auto& key : keys)
        if (table == QLatin1String(key.table))
            return &key.fields;
    return nullptr;
}

bool IsBlankCharacter(char32_t c)
{
    // The same characters the search keys trim (SearchIndex.cpp), and no others: a key that
    // kept one the fold drops would hide the row.
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0;
}

QString FoldedCharacter(char32_t c)
{
    const char32_t folded = c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) : QChar::toCaseFolded(c);
    // The exchange documents spell these out; the program's own export read back is the same name.
    switch (folded) {
    case 0xE4: return QStringLiteral("ae");
    case 0xF6: return QStringLiteral("oe");
    case 0xFC: return QStringLiteral("ue");
    case 0xDF: return QStringLiteral("ss");
    default: break;
    }
    return QString::fromUcs4(&folded, 1);
}

QString FoldedText(QStringView text)
{
    const QList<uint> codePoints = text.toUcs4();
    qsizetype begin = 0, end = codePoints.size();
    while (begin < end && IsBlankCharacter(codePoints[begin]))
        ++begin;
    while (end > begin && IsBlankCharacter(codePoints[end - 1]))
        --end;
    QString folded;
    folded.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const char32_t c = codePoints[i];
        // Most of every name is ASCII, which folds to its lower case alone.
        if (c < 0x80)
            folded += QChar(char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
        else
            folded += FoldedCharacter(c);
    }
    return folded;
}

QString Folded(const Variant& value)
{
    if (IsBlank(value))
        return QString();
    if (value.IsString())
        return FoldedText(value.StringValue());
    return QString::number(CDbl(value), 'g', 17);
}

bool SameText(const Variant& a, const Variant& b)
{
    return Folded(a) == Folded(b);
}

Variant Kept(const Variant& stored, const Variant& incoming)
{
    return stored.IsString() && incoming.IsString() && !IsBlank(stored) && SameText(stored, incoming) ? stored
                                                                                                     : incoming;
}

std::optional<int> Agreement(const std::vector<Field>& key, const QList<Variant>& a, const QList<Variant>& b)
{
    int strength = 0;
    for (size_t i = 0; i < key.size(); ++i) {
        const Variant& x = a[qsizetype(i)];
        const Variant& y = b[qsizetype(i)];
        switch (key[i].agree) {
        case Agree::Always:
            if (Folded(x) != Folded(y))
                return std::nullopt;
            break;
        case Agree::WhereBoth: {
            // A blank ID, however many blanks it holds, is no ID.
            const QString fx = Folded(x), fy = Folded(y);
            const bool both = !fx.isEmpty() && !fy.isEmpty();
            if (both && fx != fy)
                return std::nullopt;
            strength += both;
            break;
        }
        case Agree::DayWhereBoth: {
            const bool both = !IsBlank(x) && !IsBlank(y);
            if (both && std::trunc(CDbl(x)) != std::trunc(CDbl(y)))
                return std::nullopt;
            strength += both;
            break;
        }
        }
    }
    return strength;
}

namespace {

// The condition that narrows a search by one field's value through the file's indexes, with
// the values it binds appended to bound.
QString Narrowing(const QString& column, bool text, const Variant& value, QList<Variant>& bound)
{
    if (text)
        return SearchIndex::Condition(column, value);
    if (IsBlank(value))
        return column + QStringLiteral(" IS NULL");
    bound << value;
    return QStringLiteral("%1 = ?%2").arg(column).arg(bound.size());
}

} // namespace

Variant FindSame(const Dao::Database& db, QStringView table, const QString& keyName, const QList<Variant>& values,
                 const Variant& exclude)
{
    const std::vector<Field>* key = Of(table);
    if (!key)
        return Variant::Null();
    QStringList columns{keyName}, conditions;
    QList<Variant> bound;
    for (size_t i = 0; i < key->size(); ++i) {
        const Field& field = (*key)[i];
        columns << QLatin1String(field.column);
        if (field.agree == Agree::Always)
            conditions << Narrowing(QLatin1String(field.column), field.text, values[qsizetype(i)], bound);
    }
    // The statement narrows by the keys; the fold compares the rows found.
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                                             + QStringLiteral(" FROM ") + table.toString() + QStringLiteral(" WHERE ")
                                             + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ")
                                             + keyName,
                                         Dao::dbOpenSnapshot, bound);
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
    const QString wanted = Folded(value);
    if (wanted.isEmpty())
        return Variant::Null();
    QList<Variant> bound;
    const QString condition = Narrowing(column, SearchIndex::IsKeyed(table, column), value, bound);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1")
                                             .arg(keyName, column, table.toString(), condition),
                                         Dao::dbOpenSnapshot, bound);
    Variant holder = Variant::Null();
    for (; !rs.EOF_() && holder.IsNull(); rs.MoveNext()) {
        const Variant rowKey = rs.Fields(0).Value();
        if ((exclude.IsNull() || !modTools::IsEqualVariant(rowKey, exclude)) && Folded(rs.Fields(1).Value()) == wanted)
            holder = rowKey;
    }
    rs.Close();
    return holder;
}

QList<int32_t> RowsNamed(const Dao::Database& db, const QString& from, const QString& keyName,
                         const QStringList& columns, const QList<Variant>& values)
{
    QStringList conditions;
    for (qsizetype i = 0; i < columns.size(); ++i)
        conditions << SearchIndex::Condition(columns[i], values[i]);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1")
                                             .arg(keyName, columns.join(QStringLiteral(", ")), from,
                                                  conditions.join(QStringLiteral(" AND "))),
                                         Dao::dbOpenSnapshot);
    QList<int32_t> keys;
    for (; !rs.EOF_(); rs.MoveNext()) {
        bool same = true;
        for (qsizetype i = 0; same && i < columns.size(); ++i)
            same = SameText(rs.Fields(int(i) + 1).Value(), values[i]);
        if (same)
            keys << CLng(rs.Fields(0).Value());
    }
    rs.Close();
    return keys;
}

} // namespace VXDatabase::NaturalKey
