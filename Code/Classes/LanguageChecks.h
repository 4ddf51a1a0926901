// What a language file lacks. A file cut short (a copy that broke off, a translation of an older
// version) still holds the first windows' texts; start-up asks for every section the program
// reads, and a window or message that finds no text of its own is told instead of showing "?"
// or nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class CLanguage;

namespace LanguageChecks {

// The sections of the list that the language's file lacks, in the list's order; a section name
// compares as the readers compare it, without regard to letter case.
QStringList MissingSections(const CLanguage& language, const QStringList& sections);
// The keys of each section given that the language's file lacks, each as "[section] key", in the
// order given; compared as the readers compare them. A section the file lacks entirely is left
// out: MissingSections names it.
using SectionKeys = std::vector<std::pair<QString, QStringList>>;
QStringList MissingKeys(const CLanguage& language, const SectionKeys& keys);

// Where the process tells that a window found no section of its own in a language file (key
// empty) or a message no text of its own (section "Messages"). Each is told once per file.
using MissingTextReport = std::function<void(const QString& file, const QString& section, const QString& key)>;
void setMissingTextReport(MissingTextReport report);
void TellMissing(const CLanguage& language, const QString& section, const QString& key);

} // namespace LanguageChecks
