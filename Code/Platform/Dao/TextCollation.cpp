#include "TextCollation.h"

#include <QChar>
#include <QList>

#include <sqlite3.h>

namespace Dao {

namespace {

// Next code point of UTF-8 text; a broken sequence counts as one replacement character, so
// that bad bytes still compare consistently instead of stopping the comparison.
char32_t NextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || end - p < extra)
        return 0xFFFD;
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

// The database keeps its texts as UTF-8, and SQLite picks the collation registered for the
// file's own encoding, so the fold works on UTF-8 directly, one code point at a time.
int CompareFolded(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    auto pa = static_cast<const unsigned char*>(a);
    auto pb = static_cast<const unsigned char*>(b);
    const unsigned char* endA = pa + lengthA;
    const unsigned char* endB = pb + lengthB;
    while (pa < endA && pb < endB) {
        // ASCII, most of every name, folds to its lower case and nothing else.
        if (*pa < 0x80 && *pb < 0x80) {
            const unsigned char ca = *pa >= 'A' && *pa <= 'Z' ? *pa + ('a' - 'A') : *pa;
            const unsigned char cb = *pb >= 'A' && *pb <= 'Z' ? *pb + ('a' - 'A') : *pb;
            ++pa;
            ++pb;
            if (ca != cb)
                return ca < cb ? -1 : 1;
            continue;
        }
        const char32_t ca = QChar::toCaseFolded(NextCodePoint(pa, endA));
        const char32_t cb = QChar::toCaseFolded(NextCodePoint(pb, endB));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (pa < endA)
        return 1;
    return pb < endB ? -1 : 0;
}

} // namespace

int RegisterTextCollation(sqlite3* db)
{
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, &CompareFolded, nullptr);
}

QString FoldedKey(const QString& column)
{
    // GLOB's class holds every character from the blank to the tilde: a text with any other
    // (a letter beyond ASCII, a tab) is keyed by its length, which counts characters.
    return QStringLiteral("(CASE WHEN %1 GLOB '*[^ -~]*' THEN length(%1) ELSE lower(%1) END)").arg(column);
}

QString FoldedKeyCondition(const QString& column, const Automation::Variant& value)
{
    if (value.IsNull())
        return FoldedKey(column) + QStringLiteral(" IS NULL");
    if (!value.IsString())
        return QStringLiteral("1");
    const QList<uint> codePoints = value.StringValue().toUcs4();
    // A text of another spelling equal under the fold has as many characters; one of printable
    // ASCII equal to it is its fold, when that is printable ASCII.
    QString keys = QString::number(codePoints.size());
    QString folded;
    bool ascii = true;
    for (uint cp : codePoints) {
        const char32_t f = cp < 0x80 ? (cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp) : QChar::toCaseFolded(char32_t(cp));
        if (f < 0x20 || f > 0x7E) {
            ascii = false;
            break;
        }
        folded += QChar(char16_t(f));
    }
    if (ascii)
        keys += QStringLiteral(", '") + folded.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return FoldedKey(column) + QStringLiteral(" IN (") + keys + QLatin1Char(')');
}

} // namespace Dao
