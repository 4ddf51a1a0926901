#include "SearchIndex.h"

#include "NaturalKey.h"

#include <Automation/Error.h>

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <vector>

using namespace Automation;

namespace VXDatabase::SearchIndex {

namespace {

QString Quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString Character(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// The characters the fold spells with two letters, found once from the fold itself.
const std::vector<char32_t>& Spelled()
{
    static const std::vector<char32_t> spelled = [] {
        std::vector<char32_t> found;
        for (char32_t c = 0x80; c <= 0xFFFF; ++c)
            if (NaturalKey::FoldedCharacter(c).toUcs4().size() > 1)
                found.push_back(c);
        return found;
    }();
    return spelled;
}

bool IsPrintableASCII(char32_t c)
{
    return c >= 0x20 && c <= 0x7E;
}

// The characters trimmed from both ends, as NaturalKey::IsBlankCharacter has them.
const QString kTrimmed = QStringLiteral("char(32, 9, 10, 13, 160)");

// The key of a text beyond printable ASCII: its number of characters under the fold, and its
// first and last character where they are printable ASCII ("*" where not).
QString LengthKey(qsizetype length, QChar first, QChar last)
{
    return QStringLiteral("~%1%2%3").arg(length).arg(first, last);
}

QChar EndOfKey(char32_t c)
{
    return IsPrintableASCII(c) ? QChar(char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c)) : QChar(u'*');
}

struct Index {
    const char* name;
    const char* table;
    QStringList columns;  // in the index's order
    QStringList keyed;    // those of them keyed by their text
};

const std::vector<Index>& Indexes()
{
    static const std::vector<Index> indexes = {
        {"idxPilotName", "tblPilot", {"pilLastName", "pilFirstName"}, {"pilLastName", "pilFirstName"}},
        {"idxPilotNumber", "tblPilot", {"pilNumber"}, {}},
        {"idxPilotIDGlobal", "tblPilot", {"pilIDGlobal"}, {"pilIDGlobal"}},
        {"idxTurnpointName", "tblTurnpoint", {"trnName"}, {"trnName"}},
        {"idxTurnpointID", "tblTurnpoint", {"trnID"}, {"trnID"}},
        {"idxAttributeName", "tblAttribute", {"attName"}, {"attName"}},
        {"idxAttributeValue", "tblAttributeValue", {"attPk", "avaValue"}, {"avaValue"}},
        {"idxManufacturerName", "tblManufacturer", {"manName"}, {"manName"}},
        {"idxGliderName", "tblGlider", {"manPk", "gliName"}, {"gliName"}},
        {"idxOriginRegion", "tblOrigin", {"natPk", "oriRegion"}, {"oriRegion"}},
    };
    return indexes;
}

QString StatementOf(const Index& index)
{
    QStringList parts;
    for (const QString& column : index.columns)
        parts << (index.keyed.contains(column) ? KeyOf(column) : column);
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(QLatin1String(index.name), QLatin1String(index.table), parts.join(QStringLiteral(", ")));
}

} // namespace

QString KeyOf(const QString& column)
{
    // SQLite's parser takes only a few levels of nested calls: the key stays shallow, and a text
    // beyond ASCII is keyed by what the fold cannot change.
    const QString trimmed = QStringLiteral("trim(IFNULL(%1, ''), %2)").arg(column, kTrimmed);
    QString spelled = trimmed;
    for (char32_t letter : Spelled())
        spelled = QStringLiteral("replace(%1, %2, 'xx')").arg(spelled, Quoted(Character(letter)));
    const QString first = QStringLiteral("(CASE WHEN substr(%1, 1, 1) GLOB '[ -~]' THEN lower(substr(%1, 1, 1)) "
                                         "ELSE '*' END)")
                              .arg(trimmed);
    const QString last = QStringLiteral("(CASE WHEN substr(%1, -1) GLOB '[ -~]' THEN lower(substr(%1, -1)) "
                                        "ELSE '*' END)")
                             .arg(trimmed);
    return QStringLiteral("(CASE WHEN %1 GLOB '*[^ -~]*' THEN '~' || length(%2) || %3 || %4 ELSE lower(%1) END)")
        .arg(trimmed, spelled, first, last);
}

QStringList Keys(const Variant& value)
{
    const QList<uint> folded = NaturalKey::Folded(value).toUcs4();
    QStringList keys;
    // A text of printable ASCII is its own fold.
    if (std::all_of(folded.cbegin(), folded.cend(), IsPrintableASCII))
        keys << QString::fromUcs4(reinterpret_cast<const char32_t*>(folded.constData()), folded.size());
    if (!folded.isEmpty()) {
        // Any other spelling has as many characters under the fold; where it begins or ends
        // with ASCII, that is the fold's first or last character.
        QList<QChar> firsts{QChar(u'*')}, lasts{QChar(u'*')};
        if (IsPrintableASCII(folded.front()))
            firsts << EndOfKey(folded.front());
        if (IsPrintableASCII(folded.back()))
            lasts << EndOfKey(folded.back());
        for (QChar first : std::as_const(firsts))
            for (QChar last : std::as_const(lasts))
                keys << LengthKey(folded.size(), first, last);
    }
    return keys;
}

QString Condition(const QString& column, const Variant& value)
{
    QStringList keys = Keys(value);
    for (QString& key : keys)
        key = Quoted(key);
    return KeyOf(column) + QStringLiteral(" IN (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool IsKeyed(QStringView table, const QString& column)
{
    for (const Index& index : Indexes())
        if (table == QLatin1String(index.table) && index.keyed.contains(column))
            return true;
    return false;
}

void AddSearchIndexes(const Dao::Database& db, const std::function<bool()>& mayUpgrade)
{
    QHash<QString, QString> held; // the statement of each index, by its name in small letters
    Dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT name, IFNULL(sql, '') FROM sqlite_master WHERE type = 'index'"), Dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext())
        held.insert(CStr(rs.Fields(0).Value()).toLower(), CStr(rs.Fields(1).Value()).simplified());
    rs.Close();
    QStringList statements;
    for (const Index& index : Indexes()) {
        const QString sql = StatementOf(index);
        const auto found = held.constFind(QString::fromLatin1(index.name).toLower());
        if (found != held.constEnd() && found.value() == sql.simplified())
            continue;
        if (found != held.constEnd())
            statements << QStringLiteral("DROP INDEX ") + QLatin1String(index.name);
        statements << sql;
    }
    // A file that has them all, as most do, is not examined on the disk at every open.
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
