// The whole-database document is built in memory table by table and saved last, so a failure
// while reading leaves an existing file at the target as it was.
#include "modExportXML.h"

#include "OwnDocuments.h"
#include "modImportFile.h"

#include "EnumError.h"
#include "modValues.h"
#include "modXMLExchange.h"

#include <vector>

using namespace Automation;

namespace VXDatabase::modExportXML {

namespace {

// The progress reported after each table, in the order of the containers; none after the last.
constexpr int kProgressAfter[] = {10, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95};

struct Column {
    QString attribute;
    Dao::Field field;
    bool omittedWhenNull;
};

} // namespace

void WriteDatabaseXML(const Dao::Database& db, const QString& strPath, int32_t, IProgress* frmProgress, bool bAsStored,
                      const QString& documentID)
{
    using namespace modXMLExchange;
    modXMLExchange::SetInfo(frmProgress, 5);
    XMLWriter writer;
    writer.StartElement(QStringLiteral("VEXAL"));
    // The document's own ID, kept in the file that wrote it, which reads it back by its keys.
    if (!documentID.isEmpty())
        writer.Attribute(QLatin1String(OwnDocuments::kAttribute), documentID);
    const std::vector<ExchangeTable>& tables = DatabaseTables();
    for (size_t t = 0; t < tables.size(); ++t) {
        const ExchangeTable& table = tables[t];
        writer.StartElement(table.name);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table.name, Dao::dbOpenSnapshot);
        std::vector<Column> columns;
        columns.reserve(size_t(table.attributes.size()));
        for (const QString& attribute : table.attributes)
            columns.push_back({attribute, rs.Fields(attribute), table.omittedWhenNull.contains(attribute)});
        while (!rs.EOF_()) {
            writer.StartElement(table.name);
            for (const Column& column : columns) {
                const Variant value = column.field.Value();
                if (column.omittedWhenNull && value.IsNull())
                    continue;
                try {
                    writer.Attribute(column.attribute, modTools::ValueToXMLText(value, !bAsStored));
                } catch (...) {
                    modImportFile::RaiseAt(QStringLiteral("The field '%1' of a row of '%2'")
                                               .arg(column.attribute, table.name));
                }
            }
            writer.EndElement();
            rs.MoveNext();
        }
        rs.Close();
        writer.EndElement();
        if (t + 1 < tables.size())
            modXMLExchange::SetInfo(frmProgress, kProgressAfter[t]);
    }
    writer.EndElement();
    writer.Save(strPath, ErrorSource(QStringLiteral("CDatabase"), QStringLiteral("WriteDatabaseXML")));
    modXMLExchange::SetInfo(frmProgress, 100);
}

} // namespace VXDatabase::modExportXML
