// The readers of the whole-database exchange document: all of its tables, the pilots with the
// records they refer to, or the turnpoints alone, read into the open file row by row, each row
// found by its key and changed, or added under that key.
#pragma once

#include <Automation/UserInterface.h>

#include <QString>

namespace VXDatabase {
class CDatabase;
}

namespace VXDatabase::modImportXML {

enum class ImportKind { Database, Pilots, Turnpoints };

// The document is read whole and every row checked (its key a whole number, every attribute a
// column of its table) before the first row is written; a fault raises enumErrorImportXML.
// Rows written before a later failure stay written. In a competition file every pilot and task
// pair ends with a result row.
void ImportXML(CDatabase& objDatabase, const QString& strPath, ImportKind kind, Automation::IProgress* frmProgress);

} // namespace VXDatabase::modImportXML
