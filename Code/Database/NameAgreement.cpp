#include "NameAgreement.h"

#include "NaturalKey.h"

#include <QChar>
#include <QString>

#include <string>
#include <vector>

namespace VXDatabase::NaturalKey {

namespace {

// One letter as it is read: its code point in small letters and the marks written on it, in the
// order of their decomposition; a blank between names is a letter of one blank.
using Letter = std::u32string;

char32_t CaseFolded(char32_t c)
{
    return c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) : QChar::toCaseFolded(c);
}

bool IsDiacritic(char32_t c)
{
    return c >= 0x300 && c <= 0x36F;
}

bool IsMark(char32_t c)
{
    return QChar::isMark(c);
}

// The apostrophes a word processor sets, and the accents typed in their place, as the plain one.
bool IsApostrophe(char32_t c)
{
    switch (c) {
    case 0x60: case 0xB4: case 0x2BC: case 0x2018: case 0x2019: case 0x201B: case 0x2032: case 0xFF07:
        return true;
    default:
        return false;
    }
}

// Latin and Greek letters are written without their marks; other scripts keep theirs.
bool LosesItsMarks(char32_t base)
{
    return base < 0x250 || (base >= 0x370 && base < 0x400);
}

// A ligature ("ﬁ", "ĳ", "ǆ") as the Latin letters and marks it joins; nothing for any other
// character.
Letter LigatureLetters(char32_t c)
{
    if (QChar::decompositionTag(c) != QChar::Compat)
        return {};
    const QList<uint> parts = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD).toUcs4();
    if (parts.size() < 2)
        return {};
    Letter letters;
    for (uint part : parts) {
        const char32_t folded = CaseFolded(part);
        if (!(IsDiacritic(folded) || (folded < 0x250 && QChar::isLetter(folded))))
            return {};
        letters += folded;
    }
    return letters;
}

void Append(char32_t c, std::vector<Letter>& letters, bool& blank)
{
    if (IsMark(c) && !blank && !letters.empty()) {
        letters.back() += c;
        return;
    }
    if (blank) {
        letters.push_back(Letter(1, U' '));
        blank = false;
    }
    letters.push_back(Letter(1, c));
}

// The text as its letters, with case, blanks, composition, apostrophes and ligatures set aside.
std::vector<Letter> LettersOf(QStringView text)
{
    std::vector<Letter> letters;
    letters.reserve(size_t(text.size()));
    bool blank = false;
    for (uint code : text.toString().normalized(QString::NormalizationForm_D).toUcs4()) {
        if (IsBlankCharacter(code)) {
            blank = !letters.empty();
            continue;
        }
        const char32_t folded = CaseFolded(code);
        if (IsApostrophe(folded)) {
            Append(U'\'', letters, blank);
            continue;
        }
        if (const Letter joined = LigatureLetters(folded); !joined.empty()) {
            for (char32_t part : joined)
                Append(part, letters, blank);
            continue;
        }
        Append(folded, letters, blank);
    }
    return letters;
}

// The letters whose stroke or missing dot is their mark.
char32_t BaseOfStroked(char32_t c)
{
    switch (c) {
    case 0xF8: return U'o';  // ø
    case 0xF0: return U'd';  // ð
    case 0x111: return U'd'; // đ
    case 0x127: return U'h'; // ħ
    case 0x131: return U'i'; // ı
    case 0x142: return U'l'; // ł
    case 0x167: return U't'; // ŧ
    default: return c;
    }
}

// The texts another may write for a letter with a mark: its base letter and its spelled-out
// form; none for a letter without a mark. A mark written on nothing is nothing.
std::vector<Letter> OtherWritings(const Letter& letter)
{
    std::vector<Letter> writings;
    const char32_t base = letter.front();
    const Letter marks = IsMark(base) ? letter : letter.substr(1);
    for (char32_t mark : marks)
        if (!IsDiacritic(mark))
            return writings;
    if (IsMark(base)) {
        writings.push_back({});
        return writings;
    }
    if (!LosesItsMarks(base))
        return writings;
    if (const char32_t plain = BaseOfStroked(base); plain != base || !marks.empty())
        writings.push_back(Letter(1, plain));
    if (marks.empty()) {
        switch (base) {
        case 0xF8: writings.push_back(U"oe"); break;  // ø
        case 0xE6: writings.push_back(U"ae"); break;  // æ
        case 0x153: writings.push_back(U"oe"); break; // œ
        case 0xDF: writings.push_back(U"ss"); break;  // ß
        case 0xFE: writings.push_back(U"th"); break;  // þ
        case 0xF0: writings.push_back(U"dh"); break;  // ð, beside its base letter d
        default: break;
        }
    } else if (marks == Letter(1, 0x308) && (base == U'a' || base == U'o' || base == U'u')) {
        writings.push_back(Letter{base, U'e'});
    } else if (marks == Letter(1, 0x30A) && base == U'a') {
        writings.push_back(U"aa");
    }
    return writings;
}

// True when the letters of b from at on spell the writing, as plain letters; how many they are.
size_t Spells(const std::vector<Letter>& b, size_t at, const Letter& writing)
{
    size_t used = 0;
    size_t matched = 0;
    while (matched < writing.size()) {
        if (at + used >= b.size() || b[at + used].size() != 1 || b[at + used].front() != writing[matched])
            return 0;
        ++matched;
        ++used;
    }
    return used;
}

// Every way of reading a's letters against b's: equal letters, or a marked letter of either side
// against its other writing on the other.
bool Aligned(const std::vector<Letter>& a, const std::vector<Letter>& b)
{
    const size_t rows = a.size() + 1, columns = b.size() + 1;
    std::vector<char> reached(rows * columns, 0);
    reached[0] = 1;
    for (size_t i = 0; i < rows; ++i)
        for (size_t j = 0; j < columns; ++j) {
            if (!reached[i * columns + j])
                continue;
            if (i == a.size() && j == b.size())
                return true;
            if (i < a.size() && j < b.size() && a[i] == b[j])
                reached[(i + 1) * columns + j + 1] = 1;
            if (i < a.size())
                for (const Letter& writing : OtherWritings(a[i])) {
                    if (writing.empty())
                        reached[(i + 1) * columns + j] = 1;
                    else if (const size_t used = Spells(b, j, writing))
                        reached[(i + 1) * columns + j + used] = 1;
                }
            if (j < b.size())
                for (const Letter& writing : OtherWritings(b[j])) {
                    if (writing.empty())
                        reached[i * columns + j + 1] = 1;
                    else if (const size_t used = Spells(a, i, writing))
                        reached[(i + used) * columns + j + 1] = 1;
                }
        }
    return false;
}

bool PlainASCII(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80 || c.unicode() == u'`')
            return false;
    return true;
}

// An ASCII text in small letters, its blanks at the ends gone and each run inside one blank:
// an ASCII code's fold.
QString ASCIILetters(QStringView text)
{
    return FoldedCode(Automation::Variant(text.toString()));
}

} // namespace

bool SpelledAlike(QStringView a, QStringView b)
{
    // One text is spelled alike with itself, as a file's pilot is with the list that gave him.
    if (a == b)
        return true;
    if (PlainASCII(a) && PlainASCII(b))
        return ASCIILetters(a) == ASCIILetters(b);
    return LettersOf(a) == LettersOf(b);
}

bool NamesAgree(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    // ASCII writes no letter with a mark: two such texts agree only when spelled alike.
    if (PlainASCII(a) && PlainASCII(b))
        return ASCIILetters(a) == ASCIILetters(b);
    const std::vector<Letter> la = LettersOf(a), lb = LettersOf(b);
    return la == lb || Aligned(la, lb);
}

} // namespace VXDatabase::NaturalKey
