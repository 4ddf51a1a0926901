// The writer of the whole-database exchange document: every row of the eighteen exchanged
// tables, one element a row, as the format fixes them.
#pragma once

#include <Automation/UserInterface.h>
#include <Dao/Database.h>

#include <QString>

#include <cstdint>

namespace VXDatabase::modExportXML {

// Reads every exchanged table of the open database and then writes the document to strPath.
// Nothing is written when a table cannot be read; lVersion is accepted and not read. With
// bAsStored the texts keep their letters as stored instead of the exchange format's spelling.
// documentID: the document's ID that the file keeps (OwnDocuments.h), carried by the root; none
// when empty.
void WriteDatabaseXML(const Dao::Database& db, const QString& strPath, int32_t lVersion,
                      Automation::IProgress* frmProgress, bool bAsStored = false, const QString& documentID = {});

} // namespace VXDatabase::modExportXML
