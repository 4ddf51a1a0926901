// The XML import reads a table of names by cost: every row of a table no larger than the
// document, else only the rows the document's rows may be. CTest runs the import tests a second
// time with VX_TABLE_READING=RowsOfDocument, so that the narrower reading meets every case the
// tests hold, small files too, and must decide each as the reading of every row does.
#include <ImportXMLRecordMatcher.h>

#include <QtGlobal>

namespace {

[[maybe_unused]] const bool kTableReadingChosen = [] {
    if (qEnvironmentVariable("VX_TABLE_READING") == QLatin1String("RowsOfDocument"))
        VXDatabase::modImportXML::detail::ReadTables(VXDatabase::modImportXML::detail::TableReading::RowsOfDocument);
    return true;
}();

} // namespace
