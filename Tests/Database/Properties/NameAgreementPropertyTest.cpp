// The rule of two names as properties over generated names and their respellings: a name agrees
// with every spelling a list gives it (capitals, a marked letter as its base letter or spelled
// out, letters decomposed), both ways round; two names the rule calls one always share the search
// key a lookup narrows by, so that no way in misses a record the rule would call the same; and
// where neither name writes a marked letter, only names spelled alike agree ("Michael" is not
// "Michal").
#include <NameAgreement.h>
#include <NaturalKey.h>

#include <rapidcheck/gtest.h>

#include <QString>

#include <string>
#include <vector>

using namespace VXDatabase;

namespace NameRule {

// The letters names are drawn from: plain ones, among them the vowels a respelling doubles or
// follows with an e, and letters with marks of every kind the rule knows.
const char* const kLetters[] = {"a", "e",  "o",  "u",  "i",  "s",  "t",  "h",  "d", "l", "n",  " ", "'",
                                "ä", "ö",  "ü",  "å",  "æ",  "ø",  "œ",  "ß",  "þ", "ð", "ł",  "é", "ř",
                                "á", "ı",  "ç",  "ğ",  "Ä",  "Ü",  "Ø",  "ẞ",  "Ł", "ά", "й", "ё", "ﬁ"};

// How a respelling writes one letter of the name.
enum Way { Keep, Capital, Decomposed, Writing, Near, WaysCount };

struct NameSpelling {
    std::vector<int> letters; // indexes into kLetters
    std::vector<int> ways;    // one Way a letter
    std::vector<int> picks;   // which of a letter's other writings
};

void showValue(const NameSpelling& s, std::ostream& os)
{
    os << "{";
    for (size_t i = 0; i < s.letters.size(); ++i)
        os << kLetters[s.letters[i]] << "/" << s.ways[i] << "/" << s.picks[i] << " ";
    os << "}";
}

// The spellings another may write for a letter with a mark: its base letter, its spelled-out form.
std::vector<QString> OtherWritings(const QString& letter)
{
    static const struct {
        const char* letter;
        std::vector<const char*> writings;
    } kWritings[] = {
        {"ä", {"a", "ae"}}, {"ö", {"o", "oe"}}, {"ü", {"u", "ue"}}, {"å", {"a", "aa"}}, {"æ", {"ae"}},
        {"ø", {"o", "oe"}}, {"œ", {"oe"}},      {"ß", {"ss"}},      {"þ", {"th"}},      {"ð", {"d", "dh"}},
        {"ł", {"l"}},       {"é", {"e"}},       {"ř", {"r"}},       {"á", {"a"}},       {"ı", {"i"}},
        {"ç", {"c"}},       {"ğ", {"g"}},       {"Ä", {"A", "AE"}}, {"Ü", {"U", "UE"}}, {"Ø", {"O", "OE"}},
        {"ẞ", {"SS"}},      {"Ł", {"L"}},       {"ά", {"α"}},
    };
    for (const auto& w : kWritings)
        if (letter == QString::fromUtf8(w.letter)) {
            std::vector<QString> writings;
            for (const char* writing : w.writings)
                writings.push_back(QString::fromUtf8(writing));
            return writings;
        }
    return {};
}

QString Name(const NameSpelling& s)
{
    QString name;
    for (int letter : s.letters)
        name += QString::fromUtf8(kLetters[letter]);
    return name;
}

// The name respelled; faithful: every letter kept as the same name writes it.
QString Respelled(const NameSpelling& s, bool& faithful)
{
    QString text;
    faithful = true;
    for (size_t i = 0; i < s.letters.size(); ++i) {
        const QString letter = QString::fromUtf8(kLetters[s.letters[i]]);
        const std::vector<QString> writings = OtherWritings(letter);
        switch (s.ways[i]) {
        case Capital: text += letter.toUpper(); break;
        case Decomposed: text += letter.normalized(QString::NormalizationForm_D); break;
        case Writing:
            text += writings.empty() ? letter : writings[size_t(s.picks[i]) % writings.size()];
            break;
        case Near:
            // A name of its own: an e after a vowel, a second a, which only the search key joins.
            if (letter == QLatin1String("a") || letter == QLatin1String("o") || letter == QLatin1String("u")) {
                text += letter + (s.picks[i] % 2 ? QStringLiteral("e") : letter == QLatin1String("a") ? QStringLiteral("a") : QStringLiteral("e"));
                faithful = false;
            } else {
                text += letter;
            }
            break;
        default: text += letter; break;
        }
    }
    return text;
}

bool Marked(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80 || c == u'`')
            return true;
    return false;
}

rc::Gen<NameSpelling> ASpelling()
{
    return rc::gen::mapcat(rc::gen::inRange<std::size_t>(1, 9), [](std::size_t n) {
        return rc::gen::build<NameSpelling>(
            rc::gen::set(&NameSpelling::letters, rc::gen::container<std::vector<int>>(n, rc::gen::inRange(0, int(std::size(kLetters))))),
            rc::gen::set(&NameSpelling::ways, rc::gen::container<std::vector<int>>(n, rc::gen::inRange(0, int(WaysCount)))),
            rc::gen::set(&NameSpelling::picks, rc::gen::container<std::vector<int>>(n, rc::gen::inRange(0, 4))));
    });
}

} // namespace NameRule

RC_GTEST_PROP(NameAgreement, ANameAgreesWithEveryListsSpellingAndTheSearchKeyFindsIt, ())
{
    using namespace NameRule;
    const std::vector<NameSpelling> spellings = *rc::gen::container<std::vector<NameSpelling>>(40, ASpelling());
    for (const NameSpelling& s : spellings) {
        bool faithful = true;
        const QString name = Name(s), other = Respelled(s, faithful);
        const bool agree = NaturalKey::NamesAgree(name, other);
        RC_ASSERT(agree == NaturalKey::NamesAgree(other, name));
        if (faithful)
            RC_ASSERT(agree);
        if (agree)
            RC_ASSERT(NaturalKey::FoldedText(name) == NaturalKey::FoldedText(other));
        if (!Marked(name) && !Marked(other))
            RC_ASSERT(agree == NaturalKey::SpelledAlike(name, other));
    }
}
