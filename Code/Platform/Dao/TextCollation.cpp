#include "TextCollation.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QList>

#include <utility>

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

char32_t Folded(char32_t c)
{
    return c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) : QChar::toCaseFolded(c);
}

// The letter a folded character is sorted under, its accents taken off: a reader looks for
// "Öhler" among the O's, not after "Zürcher".
char32_t SortLetter(char32_t folded)
{
    if (folded < 0x80)
        return folded;
    static const std::pair<char32_t, char32_t> own[] = {
        {0xDF, 's'}, {0xE6, 'a'}, {0xF0, 'd'}, {0xF8, 'o'}, {0x111, 'd'}, {0x127, 'h'},
        {0x131, 'i'}, {0x142, 'l'}, {0x153, 'o'}, {0x167, 't'},
    };
    for (const auto& [letter, sorted] : own)
        if (folded == letter)
            return sorted;
    if (QChar::decompositionTag(folded) == QChar::Canonical) {
        const QList<uint> parts = QChar::decomposition(folded).toUcs4();
        if (!parts.isEmpty() && parts.front() < 0x80)
            return Folded(parts.front());
    }
    return folded;
}

// Compares two UTF-8 texts one code point at a time, each read through the letter map.
template <typename Map> int CompareBy(int lengthA, const unsigned char* pa, int lengthB, const unsigned char* pb, Map map)
{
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
        const char32_t ca = map(Folded(NextCodePoint(pa, endA)));
        const char32_t cb = map(Folded(NextCodePoint(pb, endB)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (pa < endA)
        return 1;
    return pb < endB ? -1 : 0;
}

// Below the first diacritic (U+0300, the lead byte 0xCC in UTF-8) no character composes with
// another nor decomposes: such a text is its own normal form.
bool MayChangeUnderNFC(int length, const unsigned char* p)
{
    for (int i = 0; i < length; ++i)
        if (p[i] >= 0xCC)
            return true;
    return false;
}

// The database keeps its texts as UTF-8, and SQLite picks the collation registered for the
// file's own encoding, so the fold works on UTF-8 directly. Texts are ordered by their letters
// with the accents taken off first and by the fold after, so two texts are equal exactly when
// their folds are. A letter written in two characters ("u" and a combining diaeresis) is the
// one letter it shows: the texts are compared in their composed form.
int CompareFolded(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    auto pa = static_cast<const unsigned char*>(a);
    auto pb = static_cast<const unsigned char*>(b);
    QByteArray composedA, composedB;
    if (MayChangeUnderNFC(lengthA, pa) || MayChangeUnderNFC(lengthB, pb)) {
        composedA = QString::fromUtf8(reinterpret_cast<const char*>(pa), lengthA)
                        .normalized(QString::NormalizationForm_C)
                        .toUtf8();
        composedB = QString::fromUtf8(reinterpret_cast<const char*>(pb), lengthB)
                        .normalized(QString::NormalizationForm_C)
                        .toUtf8();
        pa = reinterpret_cast<const unsigned char*>(composedA.constData());
        pb = reinterpret_cast<const unsigned char*>(composedB.constData());
        lengthA = int(composedA.size());
        lengthB = int(composedB.size());
    }
    if (const int byLetters = CompareBy(lengthA, pa, lengthB, pb, &SortLetter))
        return byLetters;
    return CompareBy(lengthA, pa, lengthB, pb, [](char32_t folded) { return folded; });
}

} // namespace

int RegisterTextCollation(sqlite3* db)
{
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, &CompareFolded, nullptr);
}

} // namespace Dao
