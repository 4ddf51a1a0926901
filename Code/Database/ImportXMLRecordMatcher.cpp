// Which record of the file each row of a document is: the same-record search by the tables'
// natural keys, the holders of the values that name one record, and the rules judged on the file
// as the whole document leaves it (one holder of a number or an ID, one record of a pilot or place).
#include "ImportXMLRecordMatcher.h"

#include "HandlerTools.h"
#include "OwnDocuments.h"
#include "SameRecord.h"
#include "modImportFile.h"
#include "modValues.h"

#include <Automation/QuotedValue.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace Automation;

namespace VXDatabase::modImportXML::detail {

namespace {

using modImportFile::WholeNumber;
using NaturalKey::Agree;

// The place of a pilot's global ID in his natural key.
constexpr qsizetype kIDField = 2;

Variant NullToText(const Variant& value)
{
    return value.IsNull() ? Variant(QString()) : value;
}

} // namespace

Column& TableRows::ColumnOf(const QString& name)
{
    auto found = columns.find(name);
    if (found == columns.end()) {
        const Dao::Field field = rs.Fields(name);
        found = columns.emplace(name, Column{field, field.Type()}).first;
    }
    return found->second;
}

QString TableRows::NameOfRow() const
{
    if (table == QLatin1String("tblPilot"))
        return (CStr(NullToText(rs.Fields("pilFirstName").Value())) + QLatin1Char(' ')
                + CStr(NullToText(rs.Fields("pilLastName").Value())))
            .trimmed();
    if (table == QLatin1String("tblTurnpoint"))
        return CStr(NullToText(rs.Fields("trnName").Value()));
    return CStr(rs.Fields(keyName).Value());
}

void SetText(Column& column, QStringView text)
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

Variant MatchedOrigin(const QHash<int32_t, Variant>& origins, QStringView text)
{
    const std::optional<int32_t> key = WholeNumber(text);
    return key ? origins.value(*key, Variant::Null()) : Variant::Null();
}

// How a message names the record a row of the document holds.
QString NameInDocument(const QString& table, const XMLNode& row)
{
    if (table == QLatin1String("tblPilot"))
        return PilotNameInDocument(row);
    if (table == QLatin1String("tblTurnpoint"))
        return ColumnText(row, "trnName");
    return row.attributes.front().value.toString();
}

RecordMatcher::RecordMatcher(const Dao::Database& db, TableRows& file, const QHash<int32_t, Variant>* origins,
                             const KeyMaps& maps, const OwnDocument* own, RowChoices& choices)
    : m_db(db), m_file(file), m_origins(origins), m_maps(maps), m_own(own), m_choices(choices),
      m_identity(NaturalKey::Of(file.table)), m_person(file.table == QLatin1String("tblPilot"))
{
    if (m_identity)
        for (const NaturalKey::Field& field : *m_identity) {
            IdentityField read{field.column, m_origins && qstrcmp(field.column, "oriPk") == 0, {},
                               field.agree == Agree::DayWhereBoth};
            if (!read.origin)
                if (const char* referred = ReferredTable(m_file.table, QLatin1String(field.column)))
                    read.referred = QLatin1String(referred);
            m_identityFields.push_back(read);
        }
}

void RecordMatcher::ReadRows(const std::vector<const XMLNode*>& rows)
{
    QList<Variant> bound;
    QJsonArray keysOfDocument;
    const QString narrowing = RowsOfDocument(rows, bound, keysOfDocument);
    if (narrowing.isEmpty()) {
        m_file.rs = m_db.OpenRecordset(m_file.table, Dao::dbOpenTable);
    } else {
        const auto keysOf = [&](const QString& condition, const QList<Variant>& values) {
            QList<int32_t> keys;
            Dao::Recordset found = m_db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                          .arg(m_file.keyName, m_file.table, condition),
                                                      Dao::dbOpenSnapshot, values);
            for (; !found.EOF_(); found.MoveNext())
                keys << CLng(found.Fields(0).Value());
            found.Close();
            return keys;
        };
        QStringList keys;
        for (const int32_t key : keysOf(narrowing, bound))
            keys << QString::number(key);
        QList<Variant> held;
        const QString ofDocument = AnyOf(m_file.keyName, keysOfDocument, held);
        for (const int32_t key : keysOf(ofDocument, held))
            m_file.unread.insert(key);
        // The rows are named by the numbers of their keys, so that the recordset reads this table
        // alone: a write of a row changes the search keys too, which would make every row of a
        // recordset that reads them stale, and a row renamed would leave a condition of names.
        m_file.rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3) ORDER BY %2")
                                           .arg(m_file.table, m_file.keyName, keys.join(QStringLiteral(", "))),
                                       Dao::dbOpenDynaset);
        const Variant highest = FirstKey(m_db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(m_file.keyName, m_file.table), {});
        m_file.highestKey = highest.IsNull() ? 0 : CLng(highest);
    }
    const Dao::Field key = m_file.rs.Fields(m_file.keyName);
    std::vector<Dao::Field> fields;
    if (m_identity)
        for (const NaturalKey::Field& field : *m_identity)
            fields.push_back(m_file.rs.Fields(QLatin1String(field.column)));
    std::vector<int32_t> read;
    while (!m_file.rs.EOF_()) {
        const int32_t rowKey = CLng(key.Value());
        m_file.rows.insert(rowKey, m_file.rs.Bookmark());
        m_file.unread.remove(rowKey);
        m_file.highestKey = std::max(m_file.highestKey, rowKey);
        read.push_back(rowKey);
        if (m_identity) {
            QList<Variant> values;
            values.reserve(qsizetype(fields.size()));
            for (const Dao::Field& field : fields)
                values << field.Value();
            m_byName[FirstFields(values)] << rowKey;
            m_identities.insert(rowKey, std::move(values));
        }
        m_file.rs.MoveNext();
    }
    // Each row's held values go into hashes sized for the rows once, not grown row by row; the
    // first of two rows holding one value, by key, is its holder.
    for (HeldColumn& held : HeldFound()) {
        held.values.reserve(m_file.rows.size());
        held.byValue.reserve(m_file.rows.size());
    }
    std::sort(read.begin(), read.end());
    for (const int32_t row : read)
        HoldValues(row);
}

// The fields that must always agree, as one text to look rows up by.
QString RecordMatcher::FirstFields(const QList<Variant>& values) const
{
    QString fields;
    bool first = true;
    for (qsizetype i = 0; i < values.size(); ++i)
        if ((*m_identity)[size_t(i)].agree == Agree::Always) {
            if (!first)
                fields += QChar(0x1f);
            fields += NaturalKey::Folded(values[i]);
            first = false;
        }
    return fields;
}

// True when the row names every field of its natural key that must always agree; a row of
// only a key and a value is read as a change of the record under that key.
bool RecordMatcher::NamesItsKey(const XMLNode& row) const
{
    for (const NaturalKey::Field& field : *m_identity)
        if (field.agree == Agree::Always && !AttributeOf(row, field.column))
            return false;
    return true;
}

// Whether the file's record under key is the one the file's own document gives under it: it is,
// whatever was corrected since, unless the file gave the key again since the document
// (OwnDocuments.h). Else the row is matched as another file's.
bool RecordMatcher::IsOwnRecord(const XMLNode&, int32_t key)
{
    return OwnDocuments::IsKeysRecord(m_own->givenAgain, m_file.table, key);
}

std::optional<int32_t> RecordMatcher::SameResult(const XMLNode& row, int32_t key)
{
    Variant pilot = Variant::Null(), task = Variant::Null();
    if (m_file.rows.contains(key)) {
        m_file.StandOn(key);
        pilot = m_file.rs.Fields("pilPk").Value();
        task = m_file.rs.Fields("tasPk").Value();
    }
    const auto given = [&](const char* column, const char* table, Variant& value) {
        const modXMLExchange::XMLAttribute* attribute = AttributeOf(row, column);
        if (!attribute)
            return;
        const std::optional<int32_t> number = WholeNumber(attribute->value);
        value = number ? Variant(m_maps.value(QLatin1String(table)).value(*number, *number)) : Variant::Null();
    };
    given("pilPk", "tblPilot", pilot);
    given("tasPk", "tblTask", task);
    if (pilot.IsNull() || task.IsNull())
        return m_file.rows.contains(key) ? std::optional<int32_t>(key) : std::nullopt;
    const Variant found = FirstKey(m_db, QStringLiteral("SELECT resPk FROM tblResult WHERE pilPk = ?1 AND tasPk = ?2 "
                                                        "ORDER BY resPk"),
                                   {pilot, task});
    return found.IsNull() ? std::nullopt : std::optional<int32_t>(CLng(found));
}

// The document row's identity fields as the file would store them: a key through the keys
// the file took its table's rows under, an origin through this file's origin for it, any
// other text as its column converts it. A text the column refuses is left to the write,
// which names it.
QList<Variant> RecordMatcher::DocumentIdentity(const XMLNode& row)
{
    QList<Variant> values;
    values.reserve(qsizetype(m_identityFields.size()));
    for (const IdentityField& field : m_identityFields) {
        const modXMLExchange::XMLAttribute* attribute = AttributeOf(row, field.column);
        Variant value = Variant::Null();
        if (attribute && !attribute->value.isEmpty()) {
            if (field.origin) {
                value = MatchedOrigin(*m_origins, attribute->value);
            } else if (!field.referred.isEmpty()) {
                const std::optional<int32_t> key = WholeNumber(attribute->value);
                value = key ? Variant(m_maps.value(field.referred).value(*key, *key)) : Variant(attribute->value.toString());
            } else if (field.day) {
                value = DayOf(field.column, attribute->value);
            } else {
                value = Variant(attribute->value.toString());
            }
        }
        values << value;
    }
    return values;
}

// A day's text as the column converts it. A text converts alike in every row, so each is
// converted once: a list of thousands of pilots gives a few thousand birthdays.
Variant RecordMatcher::DayOf(const char* column, QStringView text)
{
    const QString key = text.toString();
    if (const auto known = m_days.constFind(key); known != m_days.constEnd())
        return *known;
    Column& target = m_file.ColumnOf(QLatin1String(column));
    Variant value = Variant::Null();
    bool converted = false;
    try {
        m_file.rs.AddNew();
        SetText(target, text);
        value = target.field.Value();
        converted = true;
    } catch (const Error&) {
        // Refused, or the recordset could not take the row: asked again of the next row.
        value = Variant::Null();
    }
    m_file.rs.CancelUpdate();
    if (converted)
        m_days.insert(key, value);
    return value;
}

// The file's row of the record each row of the document holds, which no other row of the
// document takes: found before the first row is written, so that the order of the rows
// decides nothing. The rows whose global ID or turnpoint ID agrees with a record of the file
// where both hold one take theirs first (a birthday only rules records out); the others then
// take what is left. A pilot or turnpoint that two records fit alike (SameRecord::KeptApart) is
// asked or left and named in a list, refused naming both in a whole database (RowChoices);
// of another table, the one under the document's key, else the lowest key stands for the thing
// stored twice. None: the record is new to the file. A row that names no natural key (only
// its key and a value) is the record under its key, when the file holds it.
std::vector<std::optional<int32_t>> RecordMatcher::SameRecords(const std::vector<const XMLNode*>& rows)
{
    std::vector<std::optional<int32_t>> same(rows.size());
    std::vector<std::vector<Candidate>> candidates(rows.size());
    // Each row's identity and its fields that always agree, worked out once for every use below.
    m_rowIdentities.assign(rows.size(), {});
    m_rowFirstFields.assign(rows.size(), {});
    for (HeldColumn& held : HeldFound()) {
        held.values.reserve(m_file.rows.size() + qsizetype(rows.size()));
        held.byValue.reserve(m_file.rows.size() + qsizetype(rows.size()));
    }
    QHash<int32_t, size_t> firstOfKey;
    std::vector<size_t> open, own;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int32_t key = *WholeNumber(rows[r]->attributes.front().value);
        // A later element of a key is the same row as the first; Write follows the first.
        if (const auto first = firstOfKey.constFind(key); first != firstOfKey.constEnd()) {
            CheckLaterElement(rows, r, *first, same);
            continue;
        }
        firstOfKey.insert(key, r);
        // This file's own document names its records by their keys, whatever was corrected since.
        if (m_own && m_file.rows.contains(key) && IsOwnRecord(*rows[r], key)) {
            same[r] = key;
            m_ownRows.insert(r);
            own.push_back(r);
            continue;
        }
        if (!NamesItsKey(*rows[r])) {
            if (m_file.rows.contains(key))
                same[r] = key;
            continue;
        }
        m_rowIdentities[r] = DocumentIdentity(*rows[r]);
        m_rowFirstFields[r] = FirstFields(m_rowIdentities[r]);
        const QList<Variant>& identity = m_rowIdentities[r];
        if (m_person) {
            candidates[r] = PersonCandidates(identity, m_rowFirstFields[r]);
        } else {
            for (int32_t fileKey : m_byName.value(m_rowFirstFields[r]))
                if (const std::optional<int> strength =
                        NaturalKey::Agreement(*m_identity, identity, m_identities[fileKey]))
                    candidates[r].push_back({*strength, fileKey});
        }
        // A turnpoint ID names the place that holds it: a turnpoint of that name holding the
        // row's ID is its place, wherever the two files put it.
        if (const modXMLExchange::XMLAttribute* id = m_file.table == QLatin1String("tblTurnpoint")
                                                         ? AttributeOf(*rows[r], "trnID")
                                                         : nullptr;
            id && !id->value.isEmpty()) {
            const std::optional<int32_t> holder = HolderOf("trnID", NaturalKey::Folded(Variant(id->value.toString())));
            if (holder && NaturalKey::SameText(m_identities[*holder][0], identity[0])
                && NaturalKey::SameText(m_identities[*holder][3], identity[3]))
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
    // Each row still open takes its strongest record that none took and that the evidence admits;
    // a pilot or turnpoint by the one decision of the same record, which refuses a row two records
    // fit alike (a father and son of one name, the row of neither's ID or birthday; two "Hill" of
    // IDs H1 and H2, the row of none): its key, from another file, tells nothing, and taking the
    // lower key would give the other's results to him, or move a place under another's courses.
    const auto take = [&](const auto& admits) {
        for (size_t r : open) {
            if (same[r] || m_refusals.count(r) || m_left.contains(r) || m_asNew.contains(r))
                continue;
            std::vector<SameRecord::Evidence> admitted;
            for (const Candidate& candidate : candidates[r])
                if (admits(candidate.strength) && !taken.contains(candidate.key))
                    admitted.push_back({candidate.strength, candidate.key});
            if (admitted.empty())
                continue;
            if (SameRecord::KeptApart(m_file.table)) {
                SameRecord::Decision decision = SameRecord::Decide(m_file.table, admitted);
                if (decision.IsTie()) {
                    const std::optional<int32_t> chosen = AskTie(rows, r, decision.tied);
                    if (!chosen || *chosen == 0)
                        continue;
                    decision.key = *chosen;
                }
                admitted.front().key = decision.key;
            }
            same[r] = admitted.front().key;
            taken.insert(admitted.front().key);
        }
    };
    if (m_person) {
        // The strongest evidence of all rows first: a record of a row's names comes before the
        // holder of another row's ID with one of its names.
        std::set<int, std::greater<>> strengths;
        for (size_t r : open)
            for (const Candidate& candidate : candidates[r])
                strengths.insert(candidate.strength);
        for (const int strength : strengths)
            take([strength](int s) { return s == strength; });
    } else {
        take([](int s) { return s != 0; });
        take([](int) { return true; });
    }
    if (m_file.table == QLatin1String("tblPilotAttribute"))
        SameAttributes(rows, open, same, taken);
    NoDoubles(rows, open, candidates, same);
    NoOwnDoubles(rows, own, taken);
    return same;
}

// The file's pilots a row of the document may be, by the rule of one person: those of both its
// names, the holder of its global ID (leading zeros aside), each only where the rule calls the
// two one person (a birthday never makes two names one). A record of the row's names comes first; where
// the ID is another's, the whole document's holders refuse the row (CheckHolders).
std::vector<RecordMatcher::Candidate> RecordMatcher::PersonCandidates(const QList<Variant>& identity,
                                                                      const QString& firstFields)
{
    QList<int32_t> keys = m_byName.value(firstFields);
    if (const QString id = NaturalKey::FoldedID(identity[kIDField]); !id.isEmpty()) {
        if (const std::optional<int32_t> holder = HolderOf("pilIDGlobal", id))
            keys << *holder;
    }
    std::vector<Candidate> found;
    QSet<int32_t> seen;
    for (int32_t key : std::as_const(keys)) {
        if (seen.contains(key) || !m_identities.contains(key))
            continue;
        seen.insert(key);
        if (const std::optional<int> strength = SameRecord::Strength(m_file.table, identity, m_identities[key]))
            found.push_back({*strength, key});
    }
    return found;
}

// Two rows of the document that are one pilot or one place of the file, or one new record
// of the file as the record handler compares them, would leave two records that no form
// can save again, and would split one person's results: each such row is refused, naming the
// other. Of the other tables, two rows of one record are that record.
template <typename Candidates>
void RecordMatcher::NoDoubles(const std::vector<const XMLNode*>& rows, const std::vector<size_t>& open,
                              const std::vector<Candidates>& candidates, std::vector<std::optional<int32_t>>& same)
{
    const bool people = m_file.table == QLatin1String("tblPilot") || m_file.table == QLatin1String("tblTurnpoint");
    const QString record = m_file.table == QLatin1String("tblPilot") ? QStringLiteral("pilot") : QStringLiteral("place");
    QHash<int32_t, size_t> takenBy;
    for (size_t r : open)
        if (same[r])
            takenBy.insert(*same[r], r);
    QHash<QString, std::vector<size_t>> added; // the rows new to the file, by their names
    // A pilot new to the file is one of those before him by one name with the ID, too.
    QHash<QString, std::vector<size_t>> addedByID;
    added.reserve(qsizetype(open.size()));
    if (m_person)
        addedByID.reserve(qsizetype(open.size()));
    for (size_t r : open) {
        if (same[r] || m_left.contains(r) || m_asNew.contains(r))
            continue;
        if (!candidates[r].empty()) {
            const int32_t held = candidates[r].front().key;
            if (!people) {
                same[r] = held;
                continue;
            }
            const auto other = takenBy.constFind(held);
            m_file.StandOn(held);
            RefuseRow(rows, r,
                      QStringLiteral("is %1 of the file, whom %2 gives already; the document may give a %3 once.")
                          .arg(m_file.NameOfRow(),
                               other != takenBy.constEnd() ? QStringLiteral("%1 %2 of the document").arg(record).arg(*other + 1)
                                                           : QStringLiteral("another row"),
                               record));
            continue;
        }
        if (!people)
            continue;
        const QList<Variant>& identity = m_rowIdentities[r];
        // The rows before it of its names, in their order; with those of its ID for a pilot.
        std::vector<size_t>& alike = added[m_rowFirstFields[r]];
        const std::vector<size_t>* earlierRows = &alike;
        std::vector<size_t> withID;
        if (m_person)
            if (const QString id = NaturalKey::FoldedID(identity[kIDField]); !id.isEmpty()) {
                std::vector<size_t>& byID = addedByID[id];
                if (!byID.empty()) {
                    withID = alike;
                    withID.insert(withID.end(), byID.begin(), byID.end());
                    std::sort(withID.begin(), withID.end());
                    earlierRows = &withID;
                }
                byID.push_back(r);
            }
        for (size_t earlier : *earlierRows)
            if (m_person ? bool(SameRecord::Strength(m_file.table, identity, m_rowIdentities[earlier]))
                         : bool(NaturalKey::Agreement(*m_identity, identity, m_rowIdentities[earlier]))) {
                RefuseRow(rows, r,
                          QStringLiteral("is the same %1 as %1 %2 (%3), new to the file; the document may give a %1 once.")
                              .arg(record)
                              .arg(earlier + 1)
                              .arg(QuoteBeginning(NameInDocument(m_file.table, *rows[earlier]))));
                break;
            }
        alike.push_back(r);
    }
}

std::optional<int32_t> RecordMatcher::AskTie(const std::vector<const XMLNode*>& rows, size_t r,
                                             const QList<int32_t>& tied)
{
    const QString row = RowInWords(m_file.table, r + 1, *rows[r]);
    if (m_choices.ask && !m_choices.leaveAll) {
        QStringList told;
        for (int32_t key : tied)
            told << SameRecord::Told(m_db, m_file.table, key);
        const TieAnswer answer = m_choices.ask(row, told);
        if (answer.kind == TieAnswer::Record && answer.record >= 0 && answer.record < tied.size())
            return tied[answer.record];
        if (answer.kind == TieAnswer::New) {
            m_asNew.insert(r);
            return 0;
        }
        m_choices.leaveAll = answer.kind == TieAnswer::LeaveAll;
    }
    m_left.insert(r);
    m_choices.left << row + QStringLiteral(": ") + SameRecord::TieRefusal(m_db, m_file.table, tied);
    return std::nullopt;
}

void RecordMatcher::RefuseRow(const std::vector<const XMLNode*>& rows, size_t r, const QString& why)
{
    if (!m_refusals.count(r))
        m_refusals.emplace(r, RowInWords(m_file.table, r + 1, *rows[r]) + QStringLiteral(": ") + why);
}

QString RowInWords(const QString& table, size_t ordinal, const XMLNode& row)
{
    const QString kind = table == QLatin1String("tblPilot")       ? QStringLiteral("Pilot")
                         : table == QLatin1String("tblTurnpoint") ? QStringLiteral("Turnpoint")
                                                                  : QStringLiteral("Row");
    const QString name = NameInDocument(table, row);
    return QStringLiteral("%1 %2 of the document (line %3)%4")
        .arg(kind)
        .arg(ordinal)
        .arg(row.line)
        .arg(name.isEmpty() ? QString() : QStringLiteral(", ") + QuoteBeginning(name));
}

// A pilot holds one value of an attribute: a row giving him another value of an attribute
// he holds replaces his stored one, and the values of his other attributes stay.
void RecordMatcher::SameAttributes(const std::vector<const XMLNode*>& rows, const std::vector<size_t>& open,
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
        const QList<Variant>& identity = m_rowIdentities[r];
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

} // namespace VXDatabase::modImportXML::detail
