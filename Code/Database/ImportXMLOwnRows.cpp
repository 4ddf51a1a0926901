// The rows of the file's own document (OwnDocuments.h): which of its origins, pilots and turnpoints
// are still the file's records of their keys, so that the document's row is that record whatever
// was corrected since. Any other row is matched as another file's (ImportXMLRecordMatcher.cpp).
#include "ImportXMLRecordMatcher.h"

#include "HandlerTools.h"
#include "modImportFile.h"
#include "modValues.h"

using namespace Automation;

namespace VXDatabase::modImportXML::detail {

using modImportFile::WholeNumber;

namespace {

// A text of the row as a value: the empty text is none.
Variant RowValue(const XMLNode& row, const char* column)
{
    const QString text = ColumnText(row, column);
    return text.trimmed().isEmpty() ? Variant::Null() : Variant(text);
}

// A date of the row as a value; none for a text that is no date.
Variant RowDate(const XMLNode& row, const char* column)
{
    const Variant text = RowValue(row, column);
    if (text.IsNull())
        return text;
    try {
        return Variant(modTools::TextToDate(CStr(text)));
    } catch (const Error&) {
        return Variant::Null();
    }
}

// The document's rows of a table, by key, each with the origin it lies in.
QHash<int32_t, const XMLNode*> RowsIn(const XMLDocument& document, const char* table, int32_t origin)
{
    QHash<int32_t, const XMLNode*> rows;
    for (int index : document.ElementsByTagName(QLatin1String(table))) {
        const XMLNode& row = document.Node(index);
        if (row.attributes.empty())
            continue;
        const std::optional<int32_t> key = WholeNumber(row.attributes.front().value);
        const modXMLExchange::XMLAttribute* in = AttributeOf(row, "oriPk");
        if (key && in && WholeNumber(in->value) == origin)
            rows.insert(*key, &row);
    }
    return rows;
}

// True when one of the document's pilots or turnpoints in the origin is, by the rule of its own
// table, the file's record of its key and lies in the file's origin of that key still.
bool HoldsItsPeople(const Dao::Database& db, const XMLDocument& document, int32_t origin,
                    const QHash<QString, QSet<int32_t>>& givenAgain)
{
    const QHash<int32_t, const XMLNode*> pilots = RowsIn(document, "tblPilot", origin);
    for (auto row = pilots.constBegin(); row != pilots.constEnd(); ++row) {
        if (givenAgain.value(QStringLiteral("tblPilot")).contains(row.key()))
            continue;
        Dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT pilLastName, pilFirstName, pilIDGlobal, pilBirthday FROM tblPilot "
                           "WHERE pilPk = ?1 AND oriPk = ?2"),
            Dao::dbOpenSnapshot, {Variant(row.key()), Variant(origin)});
        if (rs.EOF_())
            continue;
        QList<Variant> file;
        for (int i = 0; i < 4; ++i)
            file << rs.Fields(i).Value();
        rs.Close();
        const QList<Variant> given = {RowValue(**row, "pilLastName"), RowValue(**row, "pilFirstName"),
                                      RowValue(**row, "pilIDGlobal"), RowDate(**row, "pilBirthday")};
        if (NaturalKey::SameByOwnKey(u"tblPilot", given, file))
            return true;
    }
    const QHash<int32_t, const XMLNode*> turnpoints = RowsIn(document, "tblTurnpoint", origin);
    for (auto row = turnpoints.constBegin(); row != turnpoints.constEnd(); ++row) {
        if (givenAgain.value(QStringLiteral("tblTurnpoint")).contains(row.key()))
            continue;
        Dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT trnName, trnID FROM tblTurnpoint WHERE trnPk = ?1 AND oriPk = ?2"),
            Dao::dbOpenSnapshot, {Variant(row.key()), Variant(origin)});
        if (rs.EOF_())
            continue;
        const Variant name = rs.Fields(0).Value(), id = rs.Fields(1).Value();
        rs.Close();
        if ((!IsBlank(name) && NaturalKey::SameText(name, RowValue(**row, "trnName")))
            || (!IsBlank(id) && NaturalKey::SameText(id, RowValue(**row, "trnID"))))
            return true;
    }
    return false;
}

} // namespace

QSet<int32_t> OwnOrigins(const Dao::Database& db, const XMLDocument& document,
                         const QHash<QString, QSet<int32_t>>& givenAgain)
{
    QHash<int32_t, QString> codes; // the document's nation codes by key
    for (int index : document.ElementsByTagName(QStringLiteral("tblNation"))) {
        const XMLNode& row = document.Node(index);
        if (const std::optional<int32_t> key = row.attributes.empty() ? std::nullopt
                                                                        : WholeNumber(row.attributes.front().value))
            codes.insert(*key, NaturalKey::FoldedText(ColumnText(row, "natCode3")));
    }
    QSet<int32_t> own;
    for (int index : document.ElementsByTagName(QStringLiteral("tblOrigin"))) {
        const XMLNode& row = document.Node(index);
        const std::optional<int32_t> key = row.attributes.empty() ? std::nullopt
                                                                  : WholeNumber(row.attributes.front().value);
        if (!key || givenAgain.value(QStringLiteral("tblOrigin")).contains(*key))
            continue;
        Dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT o.natPk, n.natCode3, o.oriRegion, o.oriRegionShort FROM tblOrigin AS o "
                           "LEFT JOIN tblNation AS n ON n.natPk = o.natPk WHERE o.oriPk = ?1"),
            Dao::dbOpenSnapshot, {Variant(*key)});
        if (rs.EOF_())
            continue;
        const Variant nation = rs.Fields(0).Value(), code = rs.Fields(1).Value();
        const Variant region = rs.Fields(2).Value(), shortForm = rs.Fields(3).Value();
        rs.Close();
        // The nation by its code where the document gives it, else by the key every file of the
        // program holds its nations under.
        const std::optional<int32_t> givenNation = WholeNumber(ColumnText(row, "natPk"));
        const bool sameNation = givenNation && codes.contains(*givenNation)
                                    ? !codes.value(*givenNation).isEmpty()
                                          && codes.value(*givenNation) == NaturalKey::Folded(code)
                                    : givenNation && !nation.IsNull() && CLng(nation) == *givenNation;
        if (!sameNation)
            continue;
        const auto agrees = [&](const Variant& stored, const char* column) {
            return !IsBlank(stored) && NaturalKey::SameText(stored, RowValue(row, column));
        };
        if (agrees(region, "oriRegion") || agrees(shortForm, "oriRegionShort") || HoldsItsPeople(db, document, *key, givenAgain))
            own.insert(*key);
    }
    return own;
}

// Whether the file's record under key is the one the file's own document gives under it. A key
// of this file names one record for the file's life, but an import of another file's document
// may have given the key of a deleted record to someone else, so a key is evidence, never proof:
// a pilot is the record of his key when nothing contradicts (two birthdays, two global IDs) and
// one of his names or the ID still agrees (a corrected last name keeps the first); a place when
// its name or its ID agrees (a renamed place keeps its ID); an origin when it is one of the
// document's origins the file still holds under its key (OwnOrigins). A key the file gave again
// since the document names another record than the document's. Else the row is matched as
// another file's.
bool RecordMatcher::IsOwnRecord(const XMLNode& row, int32_t key)
{
    if (m_own->givenAgain.value(m_file.table).contains(key))
        return false;
    if (m_file.table == QLatin1String("tblOrigin"))
        return m_own->origins.contains(key);
    const bool pilot = m_file.table == QLatin1String("tblPilot");
    if (!pilot && m_file.table != QLatin1String("tblTurnpoint"))
        return true;
    const QList<Variant> document = DocumentIdentity(row);
    const QList<Variant>& file = m_identities[key];
    if (pilot)
        return NaturalKey::SameByOwnKey(m_file.table, document, file);
    const auto agrees = [&](qsizetype i) { return !IsBlank(file[i]) && NaturalKey::SameText(file[i], document[i]); };
    return agrees(0) || agrees(3); // the name, the turnpoint ID
}

} // namespace VXDatabase::modImportXML::detail
