#include "TextCollation.h"

#include <QChar>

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

} // namespace Dao
