// The two small documents of one task: the task document (the competition's name, its pilots,
// the task and its turnpoints, for programs that evaluate flights) and the task-result document
// (every pilot's result of the task), which is also read back into the result rows.
#pragma once

#include "CField.h"

#include <Automation/UserInterface.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace VXDatabase {
class CDatabase;
}

namespace VXDatabase::modTaskXML {

// Both raise the engine's error for a missing current record when the task does not exist
// (the task document) and write nothing then; the result document of such a task has no pilot.
void WriteTaskXML(CDatabase& objDatabase, const QString& strPath, int32_t lPkTask, Automation::IProgress* frmProgress);
void WriteTaskResultXML(
    CDatabase& objDatabase, const QString& strPath, int32_t lPkTask, Automation::IProgress* frmProgress);

// What a task-result import did: the task the document names, how many of its result rows the
// document changed and how many it gave as they stand, how many results the file held that it
// would have changed and kept as they were, and the pilots of the document (by their keys, in
// document order) of whom the file holds no result in that task, passed over; canceled when
// nothing was written.
struct TaskResultImport {
    int32_t task = 0;
    int32_t replaced = 0;
    int32_t unchanged = 0;
    int32_t kept = 0;
    QList<int32_t> passedOver;
    bool canceled = false;
};

// What the import does with results the file holds (a status other than not yet flown) that the
// document would change.
enum class Replace { All, Keep, Cancel };
// Asked once, after the whole document has been read and checked and before anything is
// written, with those results, each as "pilot: field old → new, ...", in document order; not
// asked when there is none. Without a question they are replaced.
using ReplaceQuestion = std::function<Replace(const QStringList& results)>;

// The task-result document names the competition and, after the results, each pilot's names, ID,
// birthday and number beside the keys. Reads it into the existing result rows of the task it
// names, and marks that task for scoring when a result changed. The whole document is read and
// checked first (structure, keys, attribute names, a task the file holds, a competition and
// pilots of this file where it names them; a document this very file wrote, by its document ID,
// is the file's by its keys whatever was corrected since; any other document's row is the file's
// pilot who is the person it names, and every row naming none while its key is another person's
// is refused at once, PilotMatcher), so a faulty one changes nothing; every failure raises
// enumErrorImportXML with the cause's chain text. A value a row leaves out keeps the stored one,
// one it gives as the empty text is none; a text the fold finds the same as the stored one keeps
// its stored spelling. Each result changed is held whole, as it would be stored, to the checks
// the task's form makes before it saves (ResultRules: the result entry form's, by the formula's
// own speed setting, or the direct score form's); one pilot given twice is refused.
TaskResultImport ImportTaskResultXML(CDatabase& objDatabase, const QString& strPath, Automation::IProgress* frmProgress,
                                     const ReplaceQuestion& ask = {});

// A text as the field's value by its type: numbers read with "," or "." as decimal separator
// (0 for a text that begins with no number), dates and times in the documents' forms, anything
// else the text; the empty text, or blanks alone, is no value (Null) of any type.
void SetFieldFromText(CField& objField, const QString& strText);

} // namespace VXDatabase::modTaskXML
