// The writer of one table's rows of a document. The rules for changing an existing row and for
// adding one differ on purpose: an existing turnpoint keeps its name and position and takes only
// a new origin, an existing row keeps whatever the document leaves out and its own spelling of a
// text the fold finds the same, and a new result or turnpoint starts from Null rather than from
// the table's defaults. Which row of the file a row of the document is follows the tables'
// natural keys (NaturalKey.h), as every other way into the file does; the file's rules (one
// holder of a number or an ID, one record of a pilot or place) are judged on the file as the
// whole document leaves it.
#include "ImportXMLParts.h"

#include "HandlerTools.h"
#include "NaturalKey.h"
#include "modImportFile.h"
#include "modValues.h"

#include <modTools.h>

#include <algorithm>
#include <map>

using namespace Automation;

namespace VXDatabase::modImportXML::detail {

namespace {

using modImportFile::WholeNumber;

// The columns whose text is read as a decimal number, with "," or "." as decimal separator, in
// every table that has them.
const QSet<QString>& DecimalNames()
{
    static const QSet<QString> names = {
        "tasDistance",
        "tasSSDistance",
        "tasTopScore",
        "tasTopSpeed",
        "tasTopDistance",
        "tasRankWeight",
        "ttpDistanceDiff",
        "ttpDistanceTotal",
        "ttpAngle",
        "ttpCircle",
        "gliPk",
        "gliFAIClass",
        "manPk",
        "trnPk",
        "trnPositionLatitudeDecimal",
        "trnPositionLatitudeDegree",
        "trnPositionLatitudeMinute",
        "trnPositionLatitudeSecond",
        "trnPositionLongitudeDecimal",
        "trnPositionLongitudeDegree",
        "trnPositionLongitudeMinute",
        "trnPositionLongitudeSecond",
        "trnPositionEastings",
        "trnPositionNorthings",
        "trnPositionAltitude",
        "trnPositionMapZone",
        "geoPk",
        "oriPk",
    };
    return names;
}

struct Column {
    Dao::Field field;
    int type = 0;
};

using NaturalKey::Agree;
using Identity = std::vector<NaturalKey::Field>;

// The columns that hold a key of a table matched by identity: the document's key is written
// as the key the file took that row under.
const char* ReferredTable(const QString& table, const QString& column)
{
    static const struct {
        const char* table;
        const char* column;
        const char* referred;
    } references[] = {
        {"tblAttributeValue", "attPk", "tblAttribute"},   {"tblGlider", "manPk", "tblManufacturer"},
        {"tblPilot", "gliPk", "tblGlider"},               {"tblPilot", "avaPk1", "tblAttributeValue"},
        {"tblPilot", "avaPk2", "tblAttributeValue"},      {"tblPilot", "avaPk3", "tblAttributeValue"},
        {"tblPilot", "avaPk4", "tblAttributeValue"},      {"tblPilotAttribute", "pilPk", "tblPilot"},
        {"tblPilotAttribute", "avaPk", "tblAttributeValue"}, {"tblCompetition", "attPk1", "tblAttribute"},
        {"tblCompetition", "attPk2", "tblAttribute"},     {"tblCompetition", "attPk3", "tblAttribute"},
        {"tblCompetition", "attPk4", "tblAttribute"},     {"tblResult", "pilPk", "tblPilot"},
        {"tblTaskTurnpoint", "trnPk", "tblTurnpoint"},
        // An older file's origin that the new file takes under another key (its key 1 is the
        // waypoint import's) takes its pilots and turnpoints along.
        {"tblPilot", "oriPk", "tblOrigin"},               {"tblTurnpoint", "oriPk", "tblOrigin"},
    };
    for (const auto& reference : references)
        if (table == QLatin1String(reference.table)
            && column.compare(QLatin1String(reference.column), Qt::CaseInsensitive) == 0)
            return reference.referred;
    return nullptr;
}

// Where one attribute of a row goes, and by which rule.
struct Target {
    Column* column = nullptr;
    bool decimal = false; // read as a decimal number in a new row
    bool origin = false;  // the one column of an existing turnpoint that is written; matched anew
    bool taskDistance = false;
    const KeyMap* referred = nullptr; // the keys the file took the rows of the table it names under
};

// One table of the file and the rows of the document for it. A row the document adds is added
// whole, under its own key, starting from the table's defaults; a row that could not be filled
// is not added.
class TableWriter {
public:
    // origins: the file's origin for each origin key of the document, when the rows' origin
    // keys are to be read through it rather than written as they stand.
    // maps: the keys the file took the document's rows under, read for the columns that refer
    // to a table matched by identity and, for such a table, filled.
    TableWriter(const Dao::Database& db, const QString& table, const QString& keyName,
                const QHash<int32_t, Variant>* origins, KeyMaps& maps)
        : m_db(db), m_table(table), m_keyName(keyName), m_origins(origins), m_maps(maps),
          m_identity(NaturalKey::Of(table))
    {
    }
    ~TableWriter()
    {
        try {
            if (m_rs && m_rs.EditMode() != Dao::dbEditNone)
                m_rs.CancelUpdate();
            if (m_rs)
                m_rs.Close();
        } catch (const Error&) {
            // Closing after a failure: the failure itself is what the caller must see.
        }
    }

    WrittenKeys Write(const std::vector<const XMLNode*>& rows)
    {
        m_rs = m_db.OpenRecordset(m_table, Dao::dbOpenTable);
        ReadRows();
        KeyMap& taken = m_maps[m_table];
        // A record the file must take under another key gets one that neither the file nor a
        // later row of the document holds, so that no other row of the document loses its own.
        int32_t nextKey = 0;
        for (auto held = m_rows.constBegin(); held != m_rows.constEnd(); ++held)
            nextKey = std::max(nextKey, held.key());
        for (const XMLNode* row : rows)
            nextKey = std::max(nextKey, *WholeNumber(row->attributes.front().value));
        const std::vector<std::optional<int32_t>> same = m_identity ? SameRecords(rows) : std::vector<std::optional<int32_t>>();
        WrittenKeys keys;
        for (size_t r = 0; r < rows.size(); ++r) {
            const XMLNode* row = rows[r];
            const int32_t key = *WholeNumber(row->attributes.front().value);
            try {
                // The first element of a key the file did not hold adds the row; any later one
                // changes it. A table matched by identity takes the row the same record holds.
                std::optional<int32_t> into;
                if (m_identity) {
                    const auto earlier = taken.constFind(key);
                    into = earlier != taken.constEnd() ? std::optional<int32_t>(*earlier) : same[r];
                } else if (m_rows.contains(key)) {
                    into = key;
                }
                if (!into) {
                    CheckNamed(*row);
                    if (!m_rows.contains(key))
                        m_rs.AddNew(Variant(key));
                    else if (nextKey < kLargestKey)
                        m_rs.AddNew(Variant(++nextKey));
                    else
                        m_rs.AddNew();
                    AddRow(*row);
                    m_rs.Update();
                    m_rs.setBookmark(m_rs.LastModified());
                    const int32_t added = CLng(m_rs.Fields(m_keyName).Value());
                    m_rows.insert(added, m_rs.Bookmark());
                    keys.added.insert(added);
                    keys.addedNames << NameOfRow();
                    into = added;
                } else {
                    m_rs.setBookmark(m_rows.value(*into));
                    const QList<Variant> before = RowValues(m_rs);
                    m_rs.Edit();
                    ChangeRow(*row);
                    const bool same = RowValues(m_rs) == before;
                    if (same)
                        m_rs.CancelUpdate();
                    else
                        m_rs.Update();
                    if (!keys.added.contains(*into))
                        (same ? keys.unchanged : keys.changed).insert(*into);
                }
                HoldValues(*into);
                m_writtenBy.insert(*into, r);
                if (m_identity && !taken.contains(key)) {
                    taken.insert(key, *into);
                    if (*into != key)
                        ++keys.rekeyed;
                }
            } catch (...) {
                modImportFile::RaiseAt(ElementName(m_table, *row));
            }
        }
        CheckHolders(rows);
        keys.unchanged.subtract(keys.changed);
        return keys;
    }

private:
    // The columns whose value names one record of the table: a second record with it would make
    // the file's own record unsaveable and give one person's results to the other.
    static std::vector<const char*> HeldColumns(const QString& table)
    {
        if (table == QLatin1String("tblPilot"))
            return {"pilNumber", "pilIDGlobal"};
        if (table == QLatin1String("tblTurnpoint"))
            return {"trnID"};
        return {};
    }

    // How a message names the record the recordset stands on.
    QString NameOfRow() const
    {
        if (m_table == QLatin1String("tblPilot"))
            return (CStr(NullToText(m_rs.Fields("pilFirstName").Value())) + QLatin1Char(' ')
                    + CStr(NullToText(m_rs.Fields("pilLastName").Value())))
                .trimmed();
        if (m_table == QLatin1String("tblTurnpoint"))
            return CStr(NullToText(m_rs.Fields("trnName").Value()));
        return CStr(m_rs.Fields(m_keyName).Value());
    }

    static Variant NullToText(const Variant& value) { return value.IsNull() ? Variant(QString()) : value; }

    // How a message names a second row of the document after the first.
    static QString AnotherElement(const XMLNode& row)
    {
        return QStringLiteral("the element with key '%1' (line %2)")
            .arg(row.attributes.front().value.toString())
            .arg(row.line);
    }

    // How a message names the record a row of the document holds.
    QString NameInDocument(const XMLNode& row) const
    {
        auto text = [&](const char* name) {
            const modXMLExchange::XMLAttribute* attribute = AttributeOf(row, name);
            return attribute ? attribute->value.toString() : QString();
        };
        if (m_table == QLatin1String("tblPilot"))
            return (text("pilFirstName") + QLatin1Char(' ') + text("pilLastName")).trimmed();
        if (m_table == QLatin1String("tblTurnpoint"))
            return text("trnName");
        return row.attributes.front().value.toString();
    }

    // A held value as the key compares it: a start number as the number it spells, an ID as
    // its text ("00123" is not the ID "123").
    static QString HeldText(const char* column, QStringView text)
    {
        if (qstrcmp(column, "pilNumber") == 0)
            if (const std::optional<double> number = PlainDecimal(text))
                return NaturalKey::Folded(Variant(*number));
        return NaturalKey::FoldedText(text);
    }

    // The file's rules are judged on the file as the whole document leaves it: a list may swap
    // two pilots' numbers. A value that two records then hold is refused, naming the row of the
    // document that gave it (the last, where two did) and the other record.
    void CheckHolders(const std::vector<const XMLNode*>& rows)
    {
        for (const char* column : HeldColumns(m_table)) {
            QHash<QString, QList<int32_t>> byValue;
            const QHash<int32_t, QString>& values = m_held[QLatin1String(column)];
            for (auto held = values.constBegin(); held != values.constEnd(); ++held)
                if (!held.value().isEmpty())
                    byValue[held.value()] << held.key();
            for (auto value = byValue.constBegin(); value != byValue.constEnd(); ++value) {
                if (value->size() < 2)
                    continue;
                // The row that gave the value last; two records the file held already with it
                // are no fault of the document.
                std::optional<size_t> giver;
                int32_t given = 0;
                for (int32_t key : *value) {
                    const auto written = m_writtenBy.constFind(key);
                    if (written == m_writtenBy.constEnd())
                        continue;
                    const modXMLExchange::XMLAttribute* attribute = AttributeOf(*rows[*written], column);
                    if (attribute && !attribute->value.isEmpty() && (!giver || *written > *giver)) {
                        giver = *written;
                        given = key;
                    }
                }
                if (!giver)
                    continue;
                QList<int32_t> others = *value;
                others.removeAll(given);
                std::sort(others.begin(), others.end());
                const XMLNode& row = *rows[*giver];
                const modXMLExchange::XMLAttribute* attribute = AttributeOf(row, column);
                m_rs.setBookmark(m_rows.value(others.front()));
                try {
                    Refuse(QStringLiteral("the field '%1' gives %2 the value '%3', which belongs to %4 (key %5) already.")
                               .arg(attribute->name, NameInDocument(row), attribute->value, NameOfRow())
                               .arg(others.front()));
                } catch (...) {
                    modImportFile::RaiseAt(ElementName(m_table, row));
                }
            }
        }
    }

    // The held values of the row of the file under key, as it now stands.
    void HoldValues(int32_t key)
    {
        const std::vector<const char*> columns = HeldColumns(m_table);
        if (columns.empty())
            return;
        m_rs.setBookmark(m_rows.value(key));
        for (const char* column : columns) {
            QHash<QString, int32_t>& holders = m_holders[QLatin1String(column)];
            QHash<int32_t, QString>& values = m_held[QLatin1String(column)];
            const QString old = values.value(key);
            if (!old.isEmpty() && holders.value(old) == key)
                holders.remove(old);
            const QString now = NaturalKey::Folded(m_rs.Fields(QLatin1String(column)).Value());
            values.insert(key, now);
            if (!now.isEmpty() && !holders.contains(now))
                holders.insert(now, key);
        }
    }

    // No import adds a pilot without a last name or a turnpoint without a name: no form could
    // find, name or save such a record again.
    void CheckNamed(const XMLNode& row) const
    {
        const char* name = m_table == QLatin1String("tblPilot")       ? "pilLastName"
                           : m_table == QLatin1String("tblTurnpoint") ? "trnName"
                                                                      : nullptr;
        if (!name)
            return;
        const modXMLExchange::XMLAttribute* attribute = AttributeOf(row, name);
        if (!attribute)
            Refuse(QStringLiteral("the file holds no record under this key, and the element names none (no field "
                                  "'%1'), so it is no record to add.")
                       .arg(QLatin1String(name)));
        if (attribute->value.trimmed().isEmpty())
            Refuse(QStringLiteral("the field '%1' is empty; a record without it cannot be added.")
                       .arg(QLatin1String(name)));
    }

    void ReadRows()
    {
        const Dao::Field key = m_rs.Fields(m_keyName);
        std::vector<Dao::Field> fields;
        if (m_identity)
            for (const NaturalKey::Field& field : *m_identity)
                fields.push_back(m_rs.Fields(QLatin1String(field.column)));
        while (!m_rs.EOF_()) {
            const int32_t rowKey = CLng(key.Value());
            m_rows.insert(rowKey, m_rs.Bookmark());
            if (m_identity) {
                QList<Variant> values;
                for (const Dao::Field& field : fields)
                    values << field.Value();
                m_byName[FirstFields(values)] << rowKey;
                m_identities.insert(rowKey, values);
            }
            m_rs.MoveNext();
        }
        for (auto row = m_rows.constBegin(); row != m_rows.constEnd(); ++row)
            HoldValues(row.key());
    }

    // The fields that must always agree, as one text to look rows up by.
    QString FirstFields(const QList<Variant>& values) const
    {
        QStringList parts;
        for (qsizetype i = 0; i < values.size(); ++i)
            if ((*m_identity)[size_t(i)].agree == Agree::Always)
                parts << NaturalKey::Folded(values[i]);
        return parts.join(QChar(0x1f));
    }

    // True when the row names every field of its natural key that must always agree; a row of
    // only a key and a value is read as a change of the record under that key.
    bool NamesItsKey(const XMLNode& row) const
    {
        for (const NaturalKey::Field& field : *m_identity)
            if (field.agree == Agree::Always && !AttributeOf(row, field.column))
                return false;
        return true;
    }

    // The document row's identity fields as the file would store them: a key through the keys
    // the file took its table's rows under, an origin through this file's origin for it, any
    // other text as its column converts it. A text the column refuses is left to the write,
    // which names it.
    QList<Variant> DocumentIdentity(const XMLNode& row)
    {
        QList<Variant> values;
        for (const NaturalKey::Field& field : *m_identity) {
            const modXMLExchange::XMLAttribute* attribute = AttributeOf(row, field.column);
            Variant value = Variant::Null();
            const QLatin1String column(field.column);
            if (attribute && !attribute->value.isEmpty()) {
                if (m_origins && column == QLatin1String("oriPk")) {
                    value = MatchedOrigin(attribute->value);
                } else if (const char* referred = ReferredTable(m_table, column)) {
                    const std::optional<int32_t> key = WholeNumber(attribute->value);
                    value = key ? Variant(m_maps.value(QLatin1String(referred)).value(*key, *key))
                                : Variant(attribute->value.toString());
                } else if (field.agree == Agree::DayWhereBoth) {
                    Column& target = ColumnOf(column);
                    try {
                        m_rs.AddNew();
                        SetText(target, attribute->value);
                        value = target.field.Value();
                    } catch (const Error&) {
                        value = Variant::Null();
                    }
                    m_rs.CancelUpdate();
                } else {
                    value = Variant(attribute->value.toString());
                }
            }
            values << value;
        }
        return values;
    }

    // The file's row of the record each row of the document holds, which no other row of the
    // document takes: found before the first row is written, so that the order of the rows
    // decides nothing. The rows whose global ID, birthday or turnpoint ID agrees with a record
    // of the file where both hold one take theirs first; the others then take what is left.
    // Among a row's records of equal strength, the one under the document's key, else the
    // lowest key. None: the record is new to the file. A row that names no natural key (only
    // its key and a value) is the record under its key, when the file holds it.
    std::vector<std::optional<int32_t>> SameRecords(const std::vector<const XMLNode*>& rows)
    {
        struct Candidate {
            int strength;
            int32_t key;
        };
        std::vector<std::optional<int32_t>> same(rows.size());
        std::vector<std::vector<Candidate>> candidates(rows.size());
        QSet<int32_t> seenKeys;
        std::vector<size_t> open;
        for (size_t r = 0; r < rows.size(); ++r) {
            const int32_t key = *WholeNumber(rows[r]->attributes.front().value);
            // A later element of a key is the same row as the first; Write follows the first.
            if (seenKeys.contains(key))
                continue;
            seenKeys.insert(key);
            if (!NamesItsKey(*rows[r])) {
                if (m_rows.contains(key))
                    same[r] = key;
                continue;
            }
            const QList<Variant> identity = DocumentIdentity(*rows[r]);
            for (int32_t fileKey : m_byName.value(FirstFields(identity)))
                if (const std::optional<int> strength = NaturalKey::Agreement(*m_identity, identity, m_identities[fileKey]))
                    candidates[r].push_back({*strength, fileKey});
            // A global ID both hold is the person, whom the federation may have renamed: "Hans
            // Meyer" of the ID CH-2 is the file's "Hans Meier" of CH-2. One of the names must
            // agree still, so that a wrong ID in a list does not rename another person.
            if (const modXMLExchange::XMLAttribute* id = m_table == QLatin1String("tblPilot")
                                                             ? AttributeOf(*rows[r], "pilIDGlobal")
                                                             : nullptr;
                id && !NaturalKey::FoldedText(id->value).isEmpty()) {
                const auto holder = m_holders[QStringLiteral("pilIDGlobal")].constFind(HeldText("pilIDGlobal", id->value));
                if (holder != m_holders[QStringLiteral("pilIDGlobal")].constEnd()
                    && NaturalKey::SamePersonByID(m_table, m_identities[*holder], identity))
                    candidates[r].push_back({int(m_identity->size()) + 1, *holder});
            }
            // A turnpoint ID names the place that holds it: a turnpoint of that name holding the
            // row's ID is its place, wherever the two files put it.
            if (const modXMLExchange::XMLAttribute* id = m_table == QLatin1String("tblTurnpoint")
                                                             ? AttributeOf(*rows[r], "trnID")
                                                             : nullptr;
                id && !id->value.isEmpty()) {
                const auto holder = m_holders[QStringLiteral("trnID")].constFind(HeldText("trnID", id->value));
                if (holder != m_holders[QStringLiteral("trnID")].constEnd()
                    && NaturalKey::Folded(m_identities[*holder][0]) == NaturalKey::Folded(identity[0]))
                    candidates[r].push_back({int(m_identity->size()) + 1, *holder});
            }
            std::sort(candidates[r].begin(), candidates[r].end(), [&](const Candidate& a, const Candidate& b) {
                if (a.strength != b.strength)
                    return a.strength > b.strength;
                if ((a.key == key) != (b.key == key))
                    return a.key == key;
                return a.key < b.key;
            });
            open.push_back(r);
        }
        QSet<int32_t> taken;
        for (const std::optional<int32_t>& key : same)
            if (key)
                taken.insert(*key);
        for (const bool strongOnly : {true, false})
            for (size_t r : open) {
                if (same[r])
                    continue;
                for (const Candidate& candidate : candidates[r]) {
                    if (strongOnly && candidate.strength == 0)
                        break;
                    if (taken.contains(candidate.key))
                        continue;
                    same[r] = candidate.key;
                    taken.insert(candidate.key);
                    break;
                }
            }
        if (m_table == QLatin1String("tblPilotAttribute"))
            SameAttributes(rows, open, same, taken);
        NoDoubles(rows, open, candidates, same);
        return same;
    }

    // Two rows of the document that are one pilot or one place of the file, or one new record
    // of the file as the record handler compares them, would leave two records that no form
    // can save again, and would split one person's results: the document is refused, naming
    // both. Of the other tables, two rows of one record are that record.
    template <typename Candidates>
    void NoDoubles(const std::vector<const XMLNode*>& rows, const std::vector<size_t>& open,
                   const std::vector<Candidates>& candidates, std::vector<std::optional<int32_t>>& same)
    {
        const bool people = m_table == QLatin1String("tblPilot") || m_table == QLatin1String("tblTurnpoint");
        QHash<int32_t, size_t> takenBy;
        for (size_t r : open)
            if (same[r])
                takenBy.insert(*same[r], r);
        QHash<QString, std::vector<size_t>> added; // the rows new to the file, by their names
        for (size_t r : open) {
            if (same[r])
                continue;
            if (!candidates[r].empty()) {
                const int32_t record = candidates[r].front().key;
                if (!people) {
                    same[r] = record;
                    continue;
                }
                const auto other = takenBy.constFind(record);
                m_rs.setBookmark(m_rows.value(record));
                Refuse(QStringLiteral("%1 and %2 are both %3 (key %4) of the file; the document may give a "
                                      "record once.")
                           .arg(ElementName(m_table, *rows[r]),
                                other != takenBy.constEnd() ? AnotherElement(*rows[*other]) : QStringLiteral("another row"),
                                NameOfRow())
                           .arg(record));
            }
            if (!people)
                continue;
            const QList<Variant> identity = DocumentIdentity(*rows[r]);
            std::vector<size_t>& alike = added[FirstFields(identity)];
            for (size_t earlier : alike)
                if (NaturalKey::Agreement(*m_identity, identity, DocumentIdentity(*rows[earlier])))
                    Refuse(QStringLiteral("%1 and %2 are both %3, new to the file; the document may give a record "
                                          "once.")
                               .arg(ElementName(m_table, *rows[earlier]), AnotherElement(*rows[r]),
                                    NameInDocument(*rows[r])));
            alike.push_back(r);
        }
    }

    // A pilot holds one value of an attribute: a row giving him another value of an attribute
    // he holds replaces his stored one, and the values of his other attributes stay.
    void SameAttributes(const std::vector<const XMLNode*>& rows, const std::vector<size_t>& open,
                        std::vector<std::optional<int32_t>>& same, QSet<int32_t>& taken)
    {
        QHash<int32_t, int32_t> attributeOf; // by value key
        {
            Dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT avaPk, attPk FROM tblAttributeValue"),
                                                   Dao::dbOpenSnapshot);
            for (; !rs.EOF_(); rs.MoveNext())
                if (!rs.Fields(1).Value().IsNull())
                    attributeOf.insert(CLng(rs.Fields(0).Value()), CLng(rs.Fields(1).Value()));
            rs.Close();
        }
        auto attribute = [&](const Variant& value) {
            return IsBlank(value) ? -1 : attributeOf.value(CLng(value), -1);
        };
        QHash<QString, QList<int32_t>> byPilotAttribute;
        for (auto row = m_identities.constBegin(); row != m_identities.constEnd(); ++row)
            if (!IsBlank(row.value()[0]))
                byPilotAttribute[NaturalKey::Folded(row.value()[0]) + QLatin1Char(' ')
                                 + QString::number(attribute(row.value()[1]))]
                    << row.key();
        for (size_t r : open) {
            if (same[r])
                continue;
            const QList<Variant> identity = DocumentIdentity(*rows[r]);
            if (IsBlank(identity[0]) || attribute(identity[1]) < 0)
                continue;
            QList<int32_t> held = byPilotAttribute.value(NaturalKey::Folded(identity[0]) + QLatin1Char(' ')
                                                         + QString::number(attribute(identity[1])));
            std::sort(held.begin(), held.end());
            for (int32_t key : std::as_const(held))
                if (!taken.contains(key)) {
                    same[r] = key;
                    taken.insert(key);
                    break;
                }
        }
    }

    Column& ColumnOf(const QString& name)
    {
        auto found = m_columns.find(name);
        if (found == m_columns.end()) {
            const Dao::Field field = m_rs.Fields(name);
            found = m_columns.emplace(name, Column{field, field.Type()}).first;
        }
        return found->second;
    }

    // The targets of a row's attributes; the rows of a table mostly repeat the names of the row
    // before, so they are looked up once for all of them.
    const std::vector<Target>& ShapeOf(const XMLNode& row)
    {
        bool same = m_shapeNames.size() == row.attributes.size();
        for (size_t i = 0; same && i < row.attributes.size(); ++i)
            same = m_shapeNames[i] == row.attributes[i].name;
        if (same)
            return m_shape;
        m_shapeNames.clear();
        m_shape.clear();
        for (const modXMLExchange::XMLAttribute& attribute : row.attributes) {
            m_shapeNames.push_back(attribute.name);
            Target target;
            target.column = &ColumnOf(attribute.name);
            target.decimal = DecimalNames().contains(attribute.name);
            target.origin = attribute.name.compare(QLatin1String("oriPk"), Qt::CaseInsensitive) == 0;
            target.taskDistance = attribute.name.compare(QLatin1String("tasDistance"), Qt::CaseInsensitive) == 0;
            if (const char* referred = ReferredTable(m_table, attribute.name))
                target.referred = &m_maps[QLatin1String(referred)];
            m_shape.push_back(target);
        }
        return m_shape;
    }

    // Sets the columns to Null; the list is looked up once per table.
    void SetNull(std::vector<Column*>& columns, std::initializer_list<const char*> names)
    {
        if (columns.empty())
            for (const char* name : names)
                columns.push_back(&ColumnOf(QLatin1String(name)));
        for (Column* column : columns)
            column->field.setValue(Variant::Null());
    }

    // The attribute's text as the column's value. The document cannot tell an empty text from
    // Null, and writes every Null it does not leave out as the empty text, so the empty text
    // comes back as Null. Plain decimals are read here; every other text is converted by the
    // field as any text assigned to a column.
    static void SetText(Column& column, QStringView text)
    {
        if (text.isEmpty()) {
            column.field.setValue(Variant::Null());
            return;
        }
        switch (column.type) {
        case Dao::dbByte:
        case Dao::dbInteger:
        case Dao::dbLong:
        case Dao::dbSingle:
        case Dao::dbDouble:
        case Dao::dbNumeric:
            if (const auto number = PlainDecimal(text)) {
                column.field.setValue(Variant(*number));
                return;
            }
            break;
        default: break;
        }
        column.field.setValue(Variant(text.toString()));
    }

    // True when the text is the stored text under the fold: a matched record keeps its own
    // spelling, so the file's own export read back keeps "Jürg" rather than taking the
    // document's "Juerg", and a list in capitals does not write them over the names.
    static bool IsSpelledAsStored(const Column& column, QStringView text)
    {
        const Variant stored = column.field.Value();
        return stored.IsString() && !text.isEmpty() && NaturalKey::SameText(stored, Variant(text.toString()));
    }

    static void SetDecimal(Column& column, QStringView text)
    {
        const std::optional<double> plain = PlainDecimal(text);
        column.field.setValue(Variant(plain ? *plain : modTools::ParseDecimal(text.toString())));
    }

    // A key of a row the file took under another key is written as that key; true when written.
    static bool SetReferred(const Target& target, QStringView text)
    {
        if (!target.referred || text.isEmpty())
            return false;
        const std::optional<int32_t> key = WholeNumber(text);
        const auto taken = key ? target.referred->constFind(*key) : target.referred->constEnd();
        if (taken == target.referred->constEnd())
            return false;
        target.column->field.setValue(Variant(*taken));
        return true;
    }

    // This file's origin for the document's origin key; Null where the file has none for it.
    Variant MatchedOrigin(QStringView text) const
    {
        const std::optional<int32_t> key = WholeNumber(text);
        return key ? m_origins->value(*key, Variant::Null()) : Variant::Null();
    }

    void ChangeRow(const XMLNode& row)
    {
        const bool task = m_table == QLatin1String("tblTask");
        const bool turnpoint = m_table == QLatin1String("tblTurnpoint");
        const std::vector<Target>& shape = ShapeOf(row);
        for (size_t i = 1; i < row.attributes.size(); ++i) {
            const QStringView text = row.attributes[i].value;
            const Target& target = shape[i];
            try {
                if (SetReferred(target, text))
                    continue;
                if (turnpoint) {
                    if (target.origin && !text.isEmpty()) {
                        // An origin this file cannot match leaves the turnpoint's own.
                        if (!m_origins)
                            SetDecimal(*target.column, text);
                        else if (const Variant origin = MatchedOrigin(text); !origin.IsNull())
                            target.column->field.setValue(origin);
                    }
                } else if (m_origins && target.origin) {
                    target.column->field.setValue(text.isEmpty() ? Variant::Null() : MatchedOrigin(text));
                } else if (task && target.taskDistance) {
                    SetDecimal(*target.column, text);
                } else if (!IsSpelledAsStored(*target.column, text)) {
                    SetText(*target.column, text);
                }
            } catch (...) {
                modImportFile::RaiseAt(FieldName(row.attributes[i]));
            }
        }
    }

    // The row starts with its key and the table's defaults; the key is not written again.
    void AddRow(const XMLNode& row)
    {
        if (m_table == QLatin1String("tblPilot")) {
            SetNull(m_addNulls, {"avaPk1", "avaPk2", "avaPk3", "avaPk4"});
        } else if (m_table == QLatin1String("tblResult")) {
            if (m_addNulls.empty()) {
                const QStringList& columns = modXMLExchange::DatabaseTable(m_table)->attributes;
                for (qsizetype i = 1; i < columns.size(); ++i)
                    m_addNulls.push_back(&ColumnOf(columns[i]));
            }
            for (Column* column : m_addNulls)
                column->field.setValue(Variant::Null());
            ColumnOf(QStringLiteral("resPositionLatitudeDecimal")).field.setValue(Variant(0.0));
        } else if (m_table == QLatin1String("tblTurnpoint")) {
            SetNull(m_addNulls,
                {"trnName", "trnID", "trnPositionType", "trnPositionLatitudeDecimal", "trnPositionLatitudeDirection",
                    "trnPositionLatitudeDegree", "trnPositionLatitudeMinute", "trnPositionLatitudeSecond",
                    "trnPositionLongitudeDecimal", "trnPositionLongitudeDirection", "trnPositionLongitudeDegree",
                    "trnPositionLongitudeMinute", "trnPositionLongitudeSecond", "trnPositionEastings",
                    "trnPositionNorthings", "trnPositionAltitude", "trnPositionMapZone", "geoPk", "oriPk"});
        }
        const std::vector<Target>& shape = ShapeOf(row);
        for (size_t i = 1; i < row.attributes.size(); ++i) {
            const QStringView text = row.attributes[i].value;
            const Target& target = shape[i];
            try {
                if (SetReferred(target, text))
                    continue;
                if (m_origins && target.origin) {
                    if (!text.isEmpty())
                        target.column->field.setValue(MatchedOrigin(text));
                } else if (target.decimal) {
                    // An empty decimal keeps the value the new row starts with.
                    if (!text.isEmpty())
                        SetDecimal(*target.column, text);
                } else {
                    SetText(*target.column, text);
                }
            } catch (...) {
                modImportFile::RaiseAt(FieldName(row.attributes[i]));
            }
        }
    }

    Dao::Database m_db;
    QString m_table;
    QString m_keyName;
    const QHash<int32_t, Variant>* m_origins;
    KeyMaps& m_maps;
    const Identity* m_identity;
    QHash<int32_t, QList<Variant>> m_identities; // the identity fields of the rows the file held
    QHash<QString, QList<int32_t>> m_byName;       // those rows by the fields that always agree
    QHash<QString, QHash<QString, int32_t>> m_holders; // by held column: the row holding each value
    QHash<QString, QHash<int32_t, QString>> m_held;    // by held column: each row's value
    QHash<int32_t, size_t> m_writtenBy;                 // by row of the file: the last row of the document written into it
    Dao::Recordset m_rs;
    std::map<QString, Column> m_columns; // by name as written; stable for the shapes below
    std::vector<QString> m_shapeNames;
    std::vector<Target> m_shape;
    std::vector<Column*> m_addNulls;
    QHash<int32_t, Dao::Bookmark> m_rows;
};

} // namespace

WrittenKeys WriteTable(const Dao::Database& db, const QString& table, const QString& keyName,
                       const QHash<int32_t, Variant>* origins, KeyMaps& maps, const std::vector<const XMLNode*>& rows)
{
    return TableWriter(db, table, keyName, origins, maps).Write(rows);
}

} // namespace VXDatabase::modImportXML::detail
