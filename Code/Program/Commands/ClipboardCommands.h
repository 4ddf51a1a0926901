// Copy and Paste of records between competition and catalogue files. Copy puts the clipboard
// record text on the clipboard as plain text: the record kind's number ("-016371"), ";", the
// path of the window's file and, for each selected record in list order, ";" and its key (at
// most 8192 keys). Paste in the window of another file hands that path and those keys to the data
// store, which reads the records from the source file with everything they need and asks before
// it overwrites one.
//
// Any program may write the clipboard, so its text is outside input: the path goes to the data
// store alone, which refuses a file that is no database of the program, and the keys are whole
// numbers read from the text; nothing else is taken from it. A failed paste is told in a warning
// that names the file and the cause; the records copied before the failure stay.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class CompetitionMDIForm;

namespace Commands {

// Registers "mnuEditCopy" and "mnuEditPaste".
void RegisterClipboardCommands();

void mnuEditCopy_Click(CompetitionMDIForm& window);
void mnuEditPaste_Click(CompetitionMDIForm& window);

// What a clipboard record text names: the source file (its second part) and the keys (every part
// from the third on, each the whole number at its start). A part without a number, with a number
// that is no record's key (0 or less) or beyond the range of keys names no record and is left out.
struct ClipboardRecords {
    QString sourcePath;
    QList<int32_t> keys;
};
ClipboardRecords ReadClipboardRecords(const QString& text);

} // namespace Commands
