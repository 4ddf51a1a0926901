// The SAHPA cross-reference file avapk.csv: the key of an attribute value, its attribute's name and
// its text, one line each. The plug-in is handed only recordsets, so it reads a pilot's category
// (first attribute value) and licence grade (second) from this file of its own, made from the
// attribute values of a competition or catalogue file the user chooses.
#pragma once

#include <Automation/UserInterface.h>

#include <QString>
#include <QStringList>

#include <QHash>
#include <QSet>

#include <cstdint>
#include <functional>
#include <optional>

namespace Dao {
class Database;
class Recordset;
}

namespace modCrossReference {

// In the application's data folder, next to the competitions it describes.
QString CrossReferencePath();

// The questions about the file that the user answered No, each with the state of the file it was
// asked about: while the file and the question stay as they were, it is not asked again for every
// task of a run, and every later run tells it as a remark instead.
using DeclinedQuestions = QSet<QString>;

// One task's lookups. A file that cannot be read, or that names other values than the
// competition, is asked about once, not once per lookup: a pass makes several lookups for every
// pilot.
struct LookupContext {
    QString path = CrossReferencePath();
    Automation::IMessageBox* messageBox = nullptr; // none: the question's answer is No
    // Run on Yes; it makes the file (choosing the database is the caller's) and gives back why it
    // did not: the choice cancelled, the chosen file unusable, the file not writable. Empty when the
    // file was made; every lookup after it, the one that asked too, reads the new file.
    std::function<QString()> makeFile;
    bool asked = false;
    // Why no file was made after Yes: the task is not scored then, since its pilots would have
    // grades the director did not ask for (those of a file he wanted replaced, or none).
    QString notMade;
    // The competition's own value texts by key, when the run handed them: the file is checked
    // against them before the first lookup.
    std::optional<QHash<int32_t, QString>> competition;
    DeclinedQuestions* declined = nullptr; // the plug-in's, kept while it is loaded
    // What a question not asked again would have said, for the pass to tell after it.
    QStringList remarks;
};

// The value text of the first line whose key equals key; "---" when no line has the key or the file
// cannot be read (the question is asked then, and a file made on Yes is read at once).
QString LookupAttributeValue(int32_t key, LookupContext& context);
// Of the current row of doResult: by avaPk2 ("BASIC" without one), by avaPk1 ("OP" without one).
QString GetLicenceGrade(Dao::Recordset& rsResults, LookupContext& context);
// Whether the current row's pilot holds no licence grade (no avaPk2) or no category (no avaPk1), so
// that the lookups give the grade or category assumed for him rather than one of his own.
bool GradeAssumed(Dao::Recordset& rsResults);
bool CategoryAssumed(Dao::Recordset& rsResults);
QString GetPilotCategory(Dao::Recordset& rsResults, LookupContext& context);

// Replaces the file at path with the rows of doAttributeValue of db, in the query's order, and
// returns for each the line the maker window lists ("key attName avaValue"). A failure before the
// file is opened leaves an existing file as it was. The file is written in the Windows code page
// 1252 and read in it: a category or licence grade (a value of the competition's first or second
// attribute, or one a pilot holds in his first or second slot) with a character the code page
// lacks is refused, naming it, before the file is touched; read back, it would never be the
// competition's value again.
QStringList MakeCrossReferenceFile(Dao::Database& db, const QString& path = CrossReferencePath());

// The question asked when the file cannot be read.
QString MissingFileQuestion();

// The keys of the first and second attribute values (avaPk1, avaPk2) of the rows of rsResults
// that the file names otherwise than the competition does: no line for a key of the competition's,
// or a line with another text. Each told once ("key 5: BASIC in avapk.csv, ADVANCED here"), in the
// order met. Nothing when the competition's values are not known or the file cannot be read (the
// lookups ask about that one).
QStringList Disagreements(Dao::Recordset& rsResults, const LookupContext& context);
// Before a pass looks up the pilots of rsResults: when the file disagrees with the competition,
// asks once, as for a missing file, whether to make it now (Yes runs the maker). A file made
// from another competition's file would give its pilots that file's grades without a word.
void CheckAgainstCompetition(Dao::Recordset& rsResults, LookupContext& context);

} // namespace modCrossReference
