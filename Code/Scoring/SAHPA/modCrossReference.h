// The SAHPA cross-reference file avapk.csv: the key of an attribute value, its attribute's name and
// its text, one line each. The plug-in is handed only recordsets, so it reads a pilot's category
// (first attribute value) and licence grade (second) from this file of its own, made from the
// attribute values of a competition or catalogue file the user chooses.
#pragma once

#include <Automation/UserInterface.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace Dao {
class Database;
class Recordset;
}

namespace modCrossReference {

// In the application's data folder, next to the competitions it describes.
QString CrossReferencePath();

// One scoring run's lookups. A file that cannot be read is asked about once per run, not once per
// lookup: a run makes several lookups for every pilot.
struct LookupContext {
    QString path = CrossReferencePath();
    Automation::IMessageBox* messageBox = nullptr; // none: the question's answer is No
    // Run on Yes; it makes the file (choosing the database is the caller's) and tells whether it
    // did: false when the choice was cancelled or the chosen file could not be used.
    std::function<bool()> makeFile;
    bool asked = false;
    bool makingFailed = false; // then a grade or category that cannot be read is its default
};

// The value text of the first line whose key equals key; "---" when no line has the key or the file
// cannot be read (the question is asked then).
QString LookupAttributeValue(int32_t key, LookupContext& context);
// Of the current row of doResult: by avaPk2 ("BASIC" without one), by avaPk1 ("OP" without one).
QString GetLicenceGrade(Dao::Recordset& rsResults, LookupContext& context);
QString GetPilotCategory(Dao::Recordset& rsResults, LookupContext& context);

// Replaces the file at path with the rows of doAttributeValue of db, in the query's order, and
// returns for each the line the maker window lists ("key attName avaValue"). A failure before the
// file is opened leaves an existing file as it was.
QStringList MakeCrossReferenceFile(Dao::Database& db, const QString& path = CrossReferencePath());

// The question asked when the file cannot be read.
QString MissingFileQuestion();

} // namespace modCrossReference
