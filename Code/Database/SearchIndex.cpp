#include "SearchIndex.h"

#include "NaturalKey.h"

#include <Automation/Error.h>

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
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

// Below the first diacritic (U+0300) a text is its own normal form and each character folds
// alone, so that the number of characters under the fold is a sum over the characters.
constexpr char32_t kFirstComposing = 0x300;

// The characters below it that the fold spells with two letters or with none, found once
// from the fold itself.
const std::vector<std::pair<char32_t, qsizetype>>& Respelled()
{
    static const std::vector<std::pair<char32_t, qsizetype>> respelled = [] {
        std::vector<std::pair<char32_t, qsizetype>> found;
        for (char32_t c = 0x80; c < kFirstComposing; ++c) {
            const qsizetype size = NaturalKey::FoldedCharacter(c).toUcs4().size();
            if (size != 1)
                found.emplace_back(c, size);
        }
        return found;
    }();
    return respelled;
}

// The most keys a value has (Keys): its ASCII fold, and two first characters of two lengths.
constexpr qsizetype kMostKeys = 5;

bool IsPrintableASCII(char32_t c)
{
    return c >= 0x20 && c <= 0x7E;
}

// The characters trimmed from both ends, as NaturalKey::IsBlankCharacter has them.
const QString& Trimmed()
{
    static const QString trimmed = [] {
        QStringList codes;
        for (char32_t c = 0; c < 0x10000; ++c)
            if (NaturalKey::IsBlankCharacter(c))
                codes << QString::number(c);
        return QStringLiteral("char(%1)").arg(codes.join(QStringLiteral(", ")));
    }();
    return trimmed;
}

// The key of a text beyond printable ASCII: its number of characters under the fold where it
// lies below the first diacritic ("?" beyond: a text that may compose has no number a key of
// SQLite's functions could count), and its first character where that is printable ASCII and no blank ("*"
// where not).
QString LengthKey(std::optional<qsizetype> length, QChar first)
{
    return QStringLiteral("~%1%2").arg(length ? QString::number(*length) : QStringLiteral("?")).arg(first);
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
        {"idxPilotBirthday", "tblPilot", {"pilBirthday"}, {}},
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
    const QString trimmed = QStringLiteral("trim(IFNULL(%1, ''), %2)").arg(column, Trimmed());
    QString spelled = trimmed;
    for (const auto& [letter, size] : Respelled())
        spelled = QStringLiteral("replace(%1, %2, '%3')").arg(spelled, Quoted(Character(letter)),
                                                            QString(size, QLatin1Char('x')));
    // The first character and whether the text may compose are read off the column as it is,
    // so that the long trimming stands in the key only where it must.
    const QString first = QStringLiteral("(CASE WHEN substr(%1, 1, 1) GLOB '[!-~]' THEN lower(substr(%1, 1, 1)) "
                                         "ELSE '*' END)")
                              .arg(column);
    const QString composing = QStringLiteral("'*[' || char(%1) || '-' || char(1114111) || ']*'").arg(uint(kFirstComposing));
    return QStringLiteral("(CASE WHEN %1 GLOB '*[^ -~]*' THEN '~' || (CASE WHEN %2 GLOB %3 THEN '?' ELSE "
                          "length(%4) END) || %5 ELSE lower(%1) END)")
        .arg(trimmed, column, composing, spelled, first);
}

QStringList Keys(const Variant& value)
{
    const QList<uint> folded = NaturalKey::Folded(value).toUcs4();
    QStringList keys;
    // A text of printable ASCII is its own fold.
    if (std::all_of(folded.cbegin(), folded.cend(), IsPrintableASCII))
        keys << QString::fromUcs4(reinterpret_cast<const char32_t*>(folded.constData()), folded.size());
    {
        // Any other spelling has as many characters under the fold, or no number; where it
        // begins with ASCII, that is the fold's first character. A text of diacritics alone
        // folds to nothing.
        QList<QChar> firsts{QChar(u'*')};
        if (!folded.isEmpty() && IsPrintableASCII(folded.front()))
            firsts << EndOfKey(folded.front());
        for (const std::optional<qsizetype> length : {std::optional<qsizetype>(folded.size()), std::optional<qsizetype>()})
            for (QChar first : std::as_const(firsts))
                keys << LengthKey(length, first);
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

QString Condition(const QString& column, const Variant& value, QList<Variant>& bound)
{
    // Always as many keys, the last repeated: the statement is the same for every value, so that
    // the connection prepares it once and a lookup does not parse the long key anew.
    QStringList keys = Keys(value);
    while (keys.size() < kMostKeys)
        keys << keys.back();
    QStringList placeholders;
    for (const QString& key : std::as_const(keys)) {
        bound << Variant(key);
        placeholders << QStringLiteral("?%1").arg(bound.size());
    }
    return KeyOf(column) + QStringLiteral(" IN (") + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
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
