// The start-up steps that keep a language file from failing a command without a word: the
// sections start-up asks for, and the message a window or message without texts brings.
#pragma once

#include <QStringList>

class CLanguage;

namespace modMain {

// The sections of the language file that the program, the position control and the export
// plug-in read: start-up refuses a file that lacks one.
const QStringList& LanguageSections();
// Why the language's file cannot be used, as the end of "The language file ... ": it is missing,
// holds none of the program's texts, or lacks a section; empty when it can. Start-up and the
// language menu ask it alike.
QString LanguageFileProblem(const CLanguage& language);
// Makes a window or message that finds no text of its own in a language file say so in the
// program's message box, once for each.
void WarnOfMissingTexts();
// The texts of the language file the program ships that the program's language file lacks, each
// as "[section] key", in the shipped file's order. Those of a section the file lacks entirely
// are left to the check of the sections.
QStringList MissingLanguageKeys();
// Says in the program's message box which texts the language file lacks, when it lacks any: a
// file with every section but not every key starts, and shows "?" in their place.
void WarnOfMissingLanguageKeys();

} // namespace modMain
