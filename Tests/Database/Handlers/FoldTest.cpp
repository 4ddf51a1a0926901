// The one fold every comparison of names and IDs reads, as a table of pairs: the cases the rule
// always got right first (the export's spelling of umlauts, capitals, accents, class 0 of a
// glider), then blanks and IDs, which are text.
#include <NaturalKey.h>

#include <gtest/gtest.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

struct FoldCase {
    const char* why;
    Variant a, b;
    bool same;
};

Variant Text(const char* utf8)
{
    return Variant(QString::fromUtf8(utf8));
}

} // namespace

TEST(Fold, OneFoldForEveryNameAndID)
{
    const FoldCase cases[] = {
        {"the export's spelling of an umlaut", Text("Müller"), Text("Mueller"), true},
        {"the export's spelling of a capital umlaut", Text("Öhler"), Text("Oehler"), true},
        {"ß spelled out", Text("Straße"), Text("Strasse"), true},
        {"a name in capitals", Text("JUERG MUELLER"), Text("Jürg Müller"), true},
        {"capital umlauts", Text("KÜHBODEN"), Text("Kühboden"), true},
        {"an accented capital", Text("ÉLAN"), Text("élan"), true},
        {"an accent is a letter of its own", Text("Elan"), Text("Élan"), false},
        {"an umlaut is not its vowel", Text("Muller"), Text("Müller"), false},
        {"glider class 0 stored and written", Variant(0), Text("0"), true},
        {"no class is not class 0", Variant::Null(), Variant(0), false},
        {"a blank after a name", Text("Berg "), Text("Berg"), true},
        {"blanks and a tab around a name", Text(" \tBerg  "), Text("berg"), true},
        {"a blank inside a name", Text("Berg Anna"), Text("BergAnna"), false},
        {"only blanks are no value", Text("   "), Variant::Null(), true},
        {"an ID's leading zeros", Text("00123"), Text("123"), false},
        {"another ID's leading zero", Text("045"), Variant(45), false},
        {"an ID in small letters", Text("ch-2"), Text("CH-2"), true},
        {"an apostrophe is a letter", Text("O'Neill"), Text("ONeill"), false},
        {"a Greek name in capitals", Text("ΣΊΣΥΦΟΣ"), Text("σίσυφοσ"), true},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(NaturalKey::SameText(c.a, c.b), c.same);
        EXPECT_EQ(NaturalKey::SameText(c.b, c.a), c.same);
    }
}

// A matched record keeps its own spelling where the new text is the same under the fold.
TEST(Fold, AMatchedRecordKeepsItsSpelling)
{
    const FoldCase cases[] = {
        {"a list in capitals", Text("Jürg Müller"), Text("JUERG MUELLER"), true},
        {"the export's spelling of a comment", Text("früh"), Text("frueh"), true},
        {"a blank more", Text("Adler"), Text("Adler "), true},
        {"another text", Text("Meier"), Text("Meyer"), false},
        {"nothing stored", Variant::Null(), Text("Neu"), false},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CStr(NaturalKey::Kept(c.a, c.b)), CStr(c.same ? c.a : c.b));
    }
}
