// Whether two texts are one name as a person reads them. A list in ASCII capitals writes
// "Dvořák" as "DVORAK" and "Müller" as "MULLER" or "MUELLER", a word processor puts a typographic
// apostrophe into "O’Neill", another program stores "ü" as "u" and a combining diaeresis: each is
// the same name. But "Michael" is not "Michal", "Mueller" is not "Muller", "Bauer" is not "Baur":
// where neither text writes a letter with a mark, only equal texts are one name.
//
// Two texts agree when they are equal once these are set aside: letter case, the blanks at both
// ends and each run of blanks inside (every kind of blank), the composition of letters and their
// marks, the typographic apostrophes and the accents typed in their place, and ligatures. Or when
// they differ only where one of them writes a letter with a mark and the other its base letter
// ("é" and "e", "ł" and "l", "ø" and "o") or its spelled-out form (ä ö ü as ae oe ue, å as aa, æ as
// ae, ø and œ as oe, ß as ss, þ as th, ð as d or dh). Only Latin and Greek letters lose their marks: a
// Cyrillic "й" is a letter of its own, as a list in that script writes it.
//
// The relation is no equivalence: "Muller" and "Mueller" each agree with "Müller", not with each
// other. The search keys (SearchIndex.h) are a coarser fold that every two agreeing texts share,
// so a lookup narrows by the key and this rule decides among the few rows found.
#pragma once

#include <QStringView>

namespace VXDatabase::NaturalKey {

// True when the two texts are one name by the rule above.
bool NamesAgree(QStringView a, QStringView b);

// True when the two texts are equal once case, blanks, composition, apostrophes and ligatures are
// set aside: no letter of one is written otherwise in the other.
bool SpelledAlike(QStringView a, QStringView b);

} // namespace VXDatabase::NaturalKey
