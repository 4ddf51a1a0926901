// The values that name one record of a table (a start number, a global ID, a turnpoint ID): the
// rows of the file holding each as the import reads and writes them, and the rule that no two
// records hold one once the whole document is written, with the refusal that names both.
#include "ImportXMLRecordMatcher.h"

#include "HandlerTools.h"
#include "SearchIndex.h"
#include "modImportFile.h"
#include "modValues.h"

#include <Automation/QuotedValue.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <utility>

using namespace Automation;

namespace VXDatabase::modImportXML::detail {

namespace {

using modImportFile::WholeNumber;
using NaturalKey::Agree;

// The columns whose value names one record of the table: a second record with it would make
// the file's own record unsaveable and give one person's results to the other.
std::vector<const char*> HeldColumns(const QString& table)
{
    if (table == QLatin1String("tblPilot"))
        return {"pilNumber", "pilIDGlobal"};
    if (table == QLatin1String("tblTurnpoint"))
        return {"trnID"};
    return {};
}

// A held value as the key compares it: a start number as the number it spells, a global ID
// with its leading zeros aside ("00123" is the ID "123"), a turnpoint ID as its text.
QString HeldText(const char* column, const Variant& value)
{
    if (qstrcmp(column, "pilIDGlobal") == 0)
        return NaturalKey::FoldedID(value);
    if (qstrcmp(column, "pilNumber") == 0 && value.IsString())
        if (const std::optional<double> number = PlainDecimal(value.StringValue()))
            return NaturalKey::Folded(Variant(*number));
    return NaturalKey::Folded(value);
}

} // namespace

// The file's rules are judged on the file as the whole document leaves it: a list may swap
// two pilots' numbers. A value that two records then hold is refused, naming the row of the
// document that gave it (the last, where two did) and the other record. Every row refused, here
// or before, is named in one refusal of the whole document.
void RecordMatcher::CheckHolders(const std::vector<const XMLNode*>& rows)
{
    for (const HeldColumn& held : m_heldColumns) {
        const char* const column = held.column;
        for (auto holding = held.byValue.constBegin(); holding != held.byValue.constEnd(); ++holding) {
            const QVarLengthArray<int32_t, 2>* const value = &holding->rows;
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
            if (!giver || m_refusals.count(*giver))
                continue;
            QList<int32_t> others(value->begin(), value->end());
            others.removeAll(given);
            // The search key joins turnpoint IDs a name's spelling would ("GRU" and "GRUE"): one
            // is another's only where the two agree.
            if (qstrcmp(column, "trnID") == 0) {
                const Variant givenID(AttributeOf(*rows[*giver], column)->value.toString());
                others.removeIf([&](int32_t other) {
                    m_file.StandOn(other);
                    return !NaturalKey::SameText(m_file.rs.Fields(QLatin1String(column)).Value(), givenID);
                });
                if (others.isEmpty())
                    continue;
            }
            std::sort(others.begin(), others.end());
            RefuseRow(rows, *giver, HeldRefusal(*rows[*giver], column, given, others.front()));
        }
    }
    if (m_refusals.empty())
        return;
    // A message names a bounded number of rows; a list refused whole for thousands says how many more.
    constexpr size_t kNamed = 20;
    QStringList lines;
    for (const auto& [row, line] : m_refusals) {
        if (size_t(lines.size()) == kNamed) {
            lines << QStringLiteral("... and %1 more rows.").arg(m_refusals.size() - kNamed);
            break;
        }
        lines << line;
    }
    Refuse(QStringLiteral("%1 of the document cannot be taken, so nothing of it was:\n%2")
               .arg(m_refusals.size() == 1 ? QStringLiteral("One row") : QStringLiteral("%1 rows").arg(m_refusals.size()),
                    lines.join(QLatin1Char('\n'))));
}

// Why a row, written into the file's record under given, may not give the value of the column
// that the record under holder holds, in a director's words: whose the value is; where the row's
// record of the file is another than the holder of its ID, that record too; and where the
// two are of one name, that their IDs tell them apart.
QString RecordMatcher::HeldRefusal(const XMLNode& row, const char* column, int32_t given, int32_t holder)
{
    const modXMLExchange::XMLAttribute* attribute = AttributeOf(row, column);
    QString record;
    if (qstrcmp(column, "pilIDGlobal") == 0 && m_identities.contains(given)) {
        m_file.StandOn(given);
        record = QStringLiteral("is %1 of the file, but ").arg(m_file.NameOfRow());
    }
    m_file.StandOn(holder);
    const QString whose = m_file.NameOfRow();
    const bool number = qstrcmp(column, "pilNumber") == 0;
    QString why = record + QStringLiteral("the %1 '%2' belongs to %3 already.")
                      .arg(number                                 ? QStringLiteral("start number")
                           : qstrcmp(column, "pilIDGlobal") == 0 ? QStringLiteral("ID")
                                                                  : QStringLiteral("turnpoint ID"),
                           QuoteBeginning(attribute->value), whose);
    if (m_file.table == QLatin1String("tblPilot")) {
        const modXMLExchange::XMLAttribute* id = AttributeOf(row, "pilIDGlobal");
        const Variant heldID = m_file.rs.Fields("pilIDGlobal").Value();
        if (NaturalKey::SameText(Variant(NameInDocument(m_file.table, row)), Variant(whose)) && id
            && !id->value.trimmed().isEmpty() && !IsBlank(heldID)
            && NaturalKey::FoldedID(heldID) != NaturalKey::FoldedID(Variant(id->value.toString())))
            why += QStringLiteral(" The two are of one name but not one pilot: their IDs differ ('%1' in the document, "
                                  "'%2' in the file).")
                       .arg(QuoteBeginning(id->value), QuoteBeginning(CStr(heldID)));
        else if (NaturalKey::SameText(Variant(NameInDocument(m_file.table, row)), Variant(whose))
                 && m_identities.contains(holder)
                 && NaturalKey::Contradicts(m_file.table, DocumentIdentity(row), m_identities[holder]))
            why += QStringLiteral(" The two are of one name but not one pilot: their birthdays differ.");
    }
    return why;
}

namespace {

TableReading g_reading = TableReading::ByCost;

} // namespace

TableReading ReadTables(TableReading reading)
{
    return std::exchange(g_reading, reading);
}

QString AnyOf(const QString& column, const QJsonArray& values, QList<Variant>& bound)
{
    bound << Variant(QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)));
    return QStringLiteral("%1 IN (SELECT value FROM json_each(?%2))").arg(column).arg(bound.size());
}

// The condition that finds the file's rows the document's rows may be, with its values in bound:
// those under the keys of the rows read by their keys, those whose first name of the key is one a
// row gives (the search keys narrow it), and the holders of the values the rows give in the held
// columns. Every lookup of the matcher reads only these: a row of the document's names, the
// holder of its ID or number. keysOfDocument: every key of the document, whose rows the file
// holds under them are counted as held. Empty where the table is read whole: its key has no name the file keeps
// search keys of, it holds no more rows than the document gives, a row names its record by a blank
// name, which has none, or gives a number otherwise than as one.
QString RecordMatcher::RowsOfDocument(const std::vector<const XMLNode*>& rows, QList<Variant>& bound,
                                      QJsonArray& keysOfDocument) const
{
    if (!m_identity || g_reading == TableReading::EveryRow)
        return QString();
    const char* name = nullptr;
    for (const NaturalKey::Field& field : *m_identity)
        if (field.agree == Agree::Always && field.text
            && SearchIndex::IsKeyed(m_file.table, QLatin1String(field.column))) {
            name = field.column;
            break;
        }
    if (!name)
        return QString();
    // A row read costs about what the search for a row of the document does: a table of no more
    // rows than the document gives is read whole, as a list into a new or small file is.
    if (g_reading == TableReading::ByCost
        && CLng(FirstKey(m_db, QStringLiteral("SELECT count(*) FROM %1").arg(m_file.table), {}))
               <= qsizetype(rows.size()))
        return QString();
    QJsonArray byKey;
    QStringList names;
    const std::vector<const char*> columns = HeldColumns(m_file.table);
    std::vector<QStringList> held(columns.size());
    for (const XMLNode* row : rows) {
        const int32_t key = *WholeNumber(row->attributes.front().value);
        keysOfDocument.append(key);
        // The file's own document names its records by their keys, and so does a row that
        // names no record; any other is the record of its names wherever the file holds it.
        const bool named = NamesItsKey(*row);
        if (m_own || !named)
            byKey.append(key);
        if (named) {
            names << SearchIndex::SearchKey(Variant(AttributeOf(*row, name)->value.toString()));
            if (names.back().isEmpty())
                return QString();
        }
        for (size_t c = 0; c < columns.size(); ++c)
            if (const modXMLExchange::XMLAttribute* value = AttributeOf(*row, columns[c]); value && !value->value.isEmpty())
                held[c] << value->value.toString();
    }
    QStringList found{AnyOf(m_file.keyName, byKey, bound)};
    if (!names.isEmpty())
        found << SearchIndex::ConditionAny(QLatin1String(name), names, bound);
    for (size_t c = 0; c < columns.size(); ++c) {
        if (held[c].isEmpty())
            continue;
        const QString column = QLatin1String(columns[c]);
        if (SearchIndex::IsKeyed(m_file.table, column)) {
            QStringList heldKeys;
            for (const QString& text : std::as_const(held[c]))
                if (QString key = SearchIndex::SearchKey(Variant(text)); !key.isEmpty())
                    heldKeys << std::move(key);
            found << SearchIndex::ConditionAny(column, heldKeys, bound);
            continue;
        }
        // A start number: as the number it spells, and as the whole number its column of whole
        // numbers stores for it ("12.4" and "11.5" are 12), whose holder the row then meets.
        QJsonArray numbers;
        for (const QString& text : std::as_const(held[c])) {
            const std::optional<double> number = PlainDecimal(text);
            // A number written otherwise is converted as its column converts it, which the
            // search cannot foresee: the table is read whole.
            if (!number)
                return QString();
            numbers.append(*number);
            if (const double whole = RoundHalfEven(*number); whole != *number)
                numbers.append(whole);
        }
        found << AnyOf(column, numbers, bound);
    }
    return found.join(QStringLiteral(" OR "));
}

std::vector<RecordMatcher::HeldColumn>& RecordMatcher::HeldFound()
{
    if (!m_heldFound) {
        for (const char* column : HeldColumns(m_file.table))
            m_heldColumns.push_back({column, m_file.rs.Fields(QLatin1String(column)), {}, {}});
        m_heldFound = true;
    }
    return m_heldColumns;
}

std::optional<int32_t> RecordMatcher::HolderOf(const char* column, const QString& value) const
{
    for (const HeldColumn& held : m_heldColumns)
        if (qstrcmp(held.column, column) == 0) {
            const auto found = held.byValue.constFind(value);
            return found == held.byValue.constEnd() ? std::nullopt : found->holder;
        }
    return std::nullopt;
}

// The held values of the row of the file under key, as it now stands.
void RecordMatcher::HoldValues(int32_t key)
{
    if (HeldFound().empty())
        return;
    m_file.rs.setBookmark(m_file.rows.value(key));
    for (HeldColumn& held : m_heldColumns) {
        QString& value = held.values[key];
        const QString old = value;
        const QString now = HeldText(held.column, held.field.Value());
        value = now;
        if (!old.isEmpty())
            if (const auto was = held.byValue.find(old); was != held.byValue.end()) {
                if (was->holder == key)
                    was->holder.reset();
                was->rows.removeOne(key);
                if (was->rows.isEmpty())
                    held.byValue.erase(was);
            }
        if (!now.isEmpty()) {
            Holding& holding = held.byValue[now];
            if (!holding.holder)
                holding.holder = key;
            holding.rows << key;
        }
    }
}

void RecordMatcher::Written(int32_t key, size_t index)
{
    HoldValues(key);
    m_writtenBy.insert(key, index);
}

} // namespace VXDatabase::modImportXML::detail
