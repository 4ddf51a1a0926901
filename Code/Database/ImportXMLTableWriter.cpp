// The writer of one table's rows of a document. The rules for changing an existing row and for
// adding one differ on purpose: an existing turnpoint keeps its name and position and takes only
// a new origin (but for the file's own document, which restores it), an existing row keeps whatever the document leaves out and its own spelling of a
// text the fold finds the same, and a new result or turnpoint starts from Null rather than from
// the table's defaults. Which row of the file a row of the document is, and the file's rules
// judged on the file as the whole document leaves it, the record matcher decides
// (ImportXMLRecordMatcher.cpp).
#include "ImportXMLParts.h"

#include "HandlerTools.h"
#include "ImportXMLRecordMatcher.h"
#include "NaturalKey.h"
#include "OwnDocuments.h"
#include "modImportFile.h"
#include "modValues.h"

#include <modTools.h>

#include <Automation/DateTime.h>
#include <Automation/QuotedValue.h>
#include <Dao/Field.h>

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

// Where one attribute of a row goes, and by which rule.
struct Target {
    Column* column = nullptr;
    bool decimal = false; // read as a decimal number in a new row
    bool origin = false;  // the one column of an existing turnpoint that is written; matched anew
    bool taskDistance = false;
    bool birthday = false; // a pilot's birthday
    const KeyMap* referred = nullptr; // the keys the file took the rows of the table it names under
};

// One table of the file and the rows of the document for it. A row the document adds is added
// whole, under its own key, starting from the table's defaults; a row that could not be filled
// is not added. Which row of the file a row of the document is, the record matcher tells.
class TableWriter {
public:
    // origins: the file's origin for each origin key of the document, when the rows' origin
    // keys are to be read through it rather than written as they stand.
    // maps: the keys the file took the document's rows under, read for the columns that refer
    // to a table matched by identity and, for such a table, filled.
    TableWriter(const Dao::Database& db, const QString& table, const QString& keyName,
                const QHash<int32_t, Variant>* origins, KeyMaps& maps, const OwnDocument* own, RowChoices& choices)
        : m_db(db), m_file{table, keyName, {}, {}, {}, 0, {}}, m_origins(origins), m_maps(maps), m_own(own),
          m_choices(choices), m_matcher(db, m_file, origins, maps, own, choices)
    {
    }
    ~TableWriter()
    {
        try {
            if (m_file.rs && m_file.rs.EditMode() != Dao::dbEditNone)
                m_file.rs.CancelUpdate();
            if (m_file.rs)
                m_file.rs.Close();
        } catch (const Error&) {
            // Closing after a failure: the failure itself is what the caller must see.
        }
    }

    WrittenKeys Write(const std::vector<const XMLNode*>& rows)
    {
        m_matcher.ReadRows(rows);
        Dao::Recordset& rs = m_file.rs;
        const bool byIdentity = m_matcher.MatchesByIdentity();
        // A result is the file's result of its pilot and task, whatever its key names in the file.
        const bool results = m_file.table == QLatin1String("tblResult");
        KeyMap& taken = m_maps[m_file.table];
        // A record the file must take under another key gets one that neither the file nor a
        // later row of the document holds, so that no other row of the document loses its own.
        int32_t nextKey = m_file.highestKey;
        for (const XMLNode* row : rows)
            nextKey = std::max(nextKey, *WholeNumber(row->attributes.front().value));
        const std::vector<std::optional<int32_t>> same
            = byIdentity ? m_matcher.SameRecords(rows) : std::vector<std::optional<int32_t>>();
        WrittenKeys keys;
        for (size_t r = 0; r < rows.size(); ++r) {
            const XMLNode* row = rows[r];
            const int32_t key = *WholeNumber(row->attributes.front().value);
            // A row left as two records fit it alike is not written, nor what hangs on it (the
            // attribute rows of a pilot left).
            if ((byIdentity && m_matcher.Left(r)) || IsLeft(m_file.table, key) || RefersToLeft(*row)) {
                m_choices.leftKeys[m_file.table].insert(key);
                continue;
            }
            m_row = r;
            try {
                // The first element of a key the file did not hold adds the row; any later one
                // changes it. A table matched by identity takes the row the same record holds.
                std::optional<int32_t> into;
                if (byIdentity) {
                    const auto earlier = taken.constFind(key);
                    into = earlier != taken.constEnd() ? std::optional<int32_t>(*earlier) : same[r];
                } else if (results) {
                    into = m_matcher.SameResult(*row, key);
                } else if (m_file.rows.contains(key)) {
                    into = key;
                }
                if (!into) {
                    CheckNamed(*row);
                    if (!m_file.Holds(key))
                        rs.AddNew(Variant(key));
                    else if (nextKey < kLargestKey)
                        rs.AddNew(Variant(++nextKey));
                    else
                        rs.AddNew();
                    AddRow(*row);
                    rs.Update();
                    rs.setBookmark(rs.LastModified());
                    const int32_t added = CLng(rs.Fields(m_file.keyName).Value());
                    m_file.rows.insert(added, rs.Bookmark());
                    keys.added.insert(added);
                    keys.addedNames << m_file.NameOfRow();
                    into = added;
                } else {
                    m_file.StandOn(*into);
                    const QList<Variant> before = RowValues(rs);
                    const QString wasNamed = m_file.NameOfRow();
                    // A row matched from outside (another file's, a list) erases nothing it leaves
                    // blank; a row of the file's own document gives back what the file wrote.
                    m_fromOutside = byIdentity && !m_matcher.TakenAsOwn(r);
                    rs.Edit();
                    // The file's own document gives its record under its key whole: a place renamed
                    // or moved since takes back its name and position.
                    m_restoring = m_own && *into == key && OwnDocuments::IsKeysRecord(m_own->givenAgain, m_file.table, key);
                    ChangeRow(*row);
                    const bool same = RowValues(rs) == before;
                    if (same)
                        rs.CancelUpdate();
                    else
                        rs.Update();
                    if (!keys.added.contains(*into)) {
                        // The director is told whom the document changed, and under which name he
                        // knew a record it renamed.
                        if (!same && !keys.changed.contains(*into)) {
                            m_file.StandOn(*into);
                            keys.changedNames << ChangeTold(*row, wasNamed, before, RowValues(rs));
                        }
                        (same ? keys.unchanged : keys.changed).insert(*into);
                    }
                }
                m_matcher.Written(*into, r);
                if ((byIdentity || results) && !taken.contains(key)) {
                    taken.insert(key, *into);
                    if (*into != key)
                        ++keys.rekeyed;
                }
            } catch (...) {
                modImportFile::RaiseAt(ElementName(m_file.table, *row));
            }
        }
        m_matcher.CheckHolders(rows);
        keys.unchanged.subtract(keys.changed);
        return keys;
    }

private:
    bool IsLeft(const QString& table, int32_t key) const
    {
        const auto left = m_choices.leftKeys.constFind(table);
        return left != m_choices.leftKeys.constEnd() && left->contains(key);
    }

    // True when the row names a row of another table that was left.
    bool RefersToLeft(const XMLNode& row) const
    {
        if (m_choices.leftKeys.isEmpty())
            return false;
        for (size_t i = 1; i < row.attributes.size(); ++i)
            if (const char* referred = ReferredTable(m_file.table, row.attributes[i].name))
                if (const std::optional<int32_t> key = WholeNumber(row.attributes[i].value);
                    key && IsLeft(QLatin1String(referred), *key))
                    return true;
        return false;
    }

    // True for a pilot's birthday given as a year alone ("1980", "1980.0", "01980", "+1980"),
    // which is read as no birthday: the stored one stays, a new pilot has none, and the closing
    // message names the row. No text becomes a day it does not give.
    bool IsYearOnlyBirthday(const Target& target, const XMLNode& row, const modXMLExchange::XMLAttribute& attribute)
    {
        if (!target.birthday || !Dao::IsYearAlone(attribute.value))
            return false;
        m_choices.yearOnly << QStringLiteral("%1: the birthday '%2' is a year alone, read as no birthday")
                                  .arg(RowInWords(m_file.table, m_row + 1, row), QuoteBeginning(attribute.value.trimmed()));
        return true;
    }

    // No import adds a pilot without a last name or a turnpoint without a name: no form could
    // find, name or save such a record again.
    void CheckNamed(const XMLNode& row) const
    {
        const char* name = m_file.table == QLatin1String("tblPilot")       ? "pilLastName"
                           : m_file.table == QLatin1String("tblTurnpoint") ? "trnName"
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
            target.column = &m_file.ColumnOf(attribute.name);
            target.decimal = DecimalNames().contains(attribute.name);
            target.origin = attribute.name.compare(QLatin1String("oriPk"), Qt::CaseInsensitive) == 0;
            target.taskDistance = attribute.name.compare(QLatin1String("tasDistance"), Qt::CaseInsensitive) == 0;
            target.birthday = m_file.table == QLatin1String("tblPilot")
                && attribute.name.compare(QLatin1String("pilBirthday"), Qt::CaseInsensitive) == 0;
            if (const char* referred = ReferredTable(m_file.table, attribute.name))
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
                columns.push_back(&m_file.ColumnOf(QLatin1String(name)));
        for (Column* column : columns)
            column->field.setValue(Variant::Null());
    }

    // True when the text is the stored text under the fold: a matched record keeps its own
    // spelling, so the file's own export read back keeps "Jürg" rather than taking the
    // document's "Juerg", and a list in capitals does not write them over the names. A person's
    // ID is one with its leading zeros aside: a list's "012345" leaves the stored "12345".
    static bool IsSpelledAsStored(const Column& column, QStringView text)
    {
        const Variant stored = column.field.Value();
        if (!stored.IsString() || text.isEmpty())
            return false;
        if (column.field.Name().compare(QLatin1String("pilIDGlobal"), Qt::CaseInsensitive) == 0)
            return NaturalKey::FoldedID(stored) == NaturalKey::FoldedID(Variant(text.toString()));
        return NaturalKey::SameText(stored, Variant(text.toString()));
    }

    // How the end message names a record the row changed: its name now, the name it had where
    // the row renamed it, the row's own spelling where the record kept its own, and each field
    // a director knows by name that changed, old and new ("Jan Novák (ID 12345 → 99999)").
    QString ChangeTold(const XMLNode& row, const QString& wasNamed, const QList<Variant>& before,
                       const QList<Variant>& after) const
    {
        const QString named = m_file.NameOfRow();
        QStringList told;
        if (!wasNamed.isEmpty() && named != wasNamed)
            told << QStringLiteral("was %1").arg(wasNamed);
        else if (const QString given = NameInDocument(m_file.table, row).simplified();
                 NamesInFull(row) && !given.isEmpty() && given != named.simplified())
            told << QStringLiteral("the list: %1").arg(given);
        static const struct {
            const char* table;
            const char* column;
            const char* word;
        } known[] = {
            {"tblPilot", "pilNumber", "number"},      {"tblPilot", "pilIDGlobal", "ID"},
            {"tblPilot", "pilBirthday", "birthdate"}, {"tblPilot", "pilSponsor", "sponsor"},
            {"tblTurnpoint", "trnID", "ID"},
        };
        for (const auto& k : known) {
            if (m_file.table != QLatin1String(k.table))
                continue;
            int i = -1;
            for (int f = 0; i < 0 && f < m_file.rs.FieldCount(); ++f)
                if (m_file.rs.Fields(f).Name().compare(QLatin1String(k.column), Qt::CaseInsensitive) == 0)
                    i = f;
            if (i < 0 || i >= before.size() || i >= after.size() || modTools::IsEqualVariant(before[i], after[i]))
                continue;
            told << QStringLiteral("%1 %2 → %3").arg(QLatin1String(k.word), ValueTold(before[i]), ValueTold(after[i]));
        }
        return told.isEmpty() ? named : QStringLiteral("%1 (%2)").arg(named, told.join(QStringLiteral("; ")));
    }

    // True when the row gives every name of its record, so that its spelling can be set beside the stored one.
    bool NamesInFull(const XMLNode& row) const
    {
        if (m_file.table == QLatin1String("tblPilot"))
            return AttributeOf(row, "pilFirstName") && AttributeOf(row, "pilLastName");
        return m_file.table == QLatin1String("tblTurnpoint") && AttributeOf(row, "trnName");
    }

    static QString ValueTold(const Variant& value)
    {
        if (IsBlank(value))
            return QStringLiteral("none");
        if (value.Type() == VarType::Date) {
            const Date day = CDate(value);
            return QStringLiteral("%1.%2.%3")
                .arg(Day(day), 2, 10, QLatin1Char('0'))
                .arg(Month(day), 2, 10, QLatin1Char('0'))
                .arg(Year(day), 4, 10, QLatin1Char('0'));
        }
        return CStr(value);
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

    // One column of an existing row. A turnpoint takes only a new origin, unless the file's own
    // document restores it; a task's distance is read as a decimal even when empty; any other text
    // keeps the stored spelling the fold finds the same.
    void ChangeColumn(const Target& target, QStringView text)
    {
        if (m_file.table == QLatin1String("tblTurnpoint") && !m_restoring) {
            if (target.origin && !text.isEmpty()) {
                // An origin this file cannot match leaves the turnpoint's own.
                if (!m_origins)
                    SetDecimal(*target.column, text);
                else if (const Variant origin = MatchedOrigin(*m_origins, text); !origin.IsNull())
                    target.column->field.setValue(origin);
            }
        } else if (m_fromOutside && text.trimmed().isEmpty()) {
            // A field the row leaves blank keeps the stored value, the pilot's origin too.
        } else if (m_origins && target.origin) {
            target.column->field.setValue(text.isEmpty() ? Variant::Null() : MatchedOrigin(*m_origins, text));
        } else if (target.taskDistance && m_file.table == QLatin1String("tblTask")) {
            SetDecimal(*target.column, text);
        } else if (!IsSpelledAsStored(*target.column, text)) {
            SetText(*target.column, text);
        }
    }

    // One column of a new row.
    void AddColumn(const Target& target, QStringView text)
    {
        if (m_origins && target.origin) {
            if (!text.isEmpty())
                target.column->field.setValue(MatchedOrigin(*m_origins, text));
        } else if (target.decimal) {
            // An empty decimal keeps the value the new row starts with.
            if (!text.isEmpty())
                SetDecimal(*target.column, text);
        } else {
            SetText(*target.column, text);
        }
    }

    // Every attribute after the key into its column, a key of a row the file took under another
    // key as that key, any other by the rule of a new or an existing row.
    void WriteColumns(const XMLNode& row, bool existing)
    {
        const std::vector<Target>& shape = ShapeOf(row);
        for (size_t i = 1; i < row.attributes.size(); ++i) {
            const QStringView text = row.attributes[i].value;
            const Target& target = shape[i];
            try {
                if (IsYearOnlyBirthday(target, row, row.attributes[i]))
                    continue;
                if (SetReferred(target, text))
                    continue;
                if (existing)
                    ChangeColumn(target, text);
                else
                    AddColumn(target, text);
            } catch (...) {
                modImportFile::RaiseAt(FieldName(row.attributes[i]));
            }
        }
    }

    void ChangeRow(const XMLNode& row) { WriteColumns(row, true); }

    // The row starts with its key and the table's defaults; the key is not written again.
    void AddRow(const XMLNode& row)
    {
        if (m_file.table == QLatin1String("tblPilot")) {
            SetNull(m_addNulls, {"avaPk1", "avaPk2", "avaPk3", "avaPk4"});
        } else if (m_file.table == QLatin1String("tblResult")) {
            if (m_addNulls.empty()) {
                const QStringList& columns = modXMLExchange::DatabaseTable(m_file.table)->attributes;
                for (qsizetype i = 1; i < columns.size(); ++i)
                    m_addNulls.push_back(&m_file.ColumnOf(columns[i]));
            }
            for (Column* column : m_addNulls)
                column->field.setValue(Variant::Null());
            m_file.ColumnOf(QStringLiteral("resPositionLatitudeDecimal")).field.setValue(Variant(0.0));
        } else if (m_file.table == QLatin1String("tblTurnpoint")) {
            SetNull(m_addNulls,
                {"trnName", "trnID", "trnPositionType", "trnPositionLatitudeDecimal", "trnPositionLatitudeDirection",
                    "trnPositionLatitudeDegree", "trnPositionLatitudeMinute", "trnPositionLatitudeSecond",
                    "trnPositionLongitudeDecimal", "trnPositionLongitudeDirection", "trnPositionLongitudeDegree",
                    "trnPositionLongitudeMinute", "trnPositionLongitudeSecond", "trnPositionEastings",
                    "trnPositionNorthings", "trnPositionAltitude", "trnPositionMapZone", "geoPk", "oriPk"});
        }
        WriteColumns(row, false);
    }

    Dao::Database m_db;
    TableRows m_file;
    const QHash<int32_t, Variant>* m_origins;
    KeyMaps& m_maps;
    const OwnDocument* m_own;
    RowChoices& m_choices;
    size_t m_row = 0; // the row of the document being written
    bool m_restoring = false; // the row changed is the record of its key the file's own document gives
    RecordMatcher m_matcher;
    std::vector<QString> m_shapeNames;
    std::vector<Target> m_shape;
    std::vector<Column*> m_addNulls;
    bool m_fromOutside = false; // the row being changed was matched to the record from outside
};

} // namespace

WrittenKeys WriteTable(const Dao::Database& db, const QString& table, const QString& keyName,
                       const QHash<int32_t, Variant>* origins, KeyMaps& maps, const std::vector<const XMLNode*>& rows,
                       const OwnDocument* own, RowChoices& choices)
{
    return TableWriter(db, table, keyName, origins, maps, own, choices).Write(rows);
}

} // namespace VXDatabase::modImportXML::detail
