// What the columns of a prepared SELECT are; see SourceAnalysis.h.
#include "SourceAnalysis.h"

#include "TextCollation.h"

#include <sqlite3.h>

namespace Dao::Internal {

namespace {

QString ColumnText16(const void* text)
{
    return text ? QString::fromUtf16(static_cast<const char16_t*>(text)) : QString();
}

} // namespace

std::shared_ptr<const SourceAnalysis> AnalyseSource(Connection& connection, sqlite3_stmt* statement,
                                                    int hiddenColumns, const QString& hiddenTable)
{
    auto analysis = std::make_shared<SourceAnalysis>();
    analysis->hiddenColumns = hiddenColumns;
    analysis->hiddenTable = hiddenTable;
    std::vector<ColumnInfo>& columns = analysis->columns;
    std::vector<std::shared_ptr<const TableMeta>>& tables = analysis->tables;
    const int count = sqlite3_column_count(statement);
    auto tableIndex = [&tables](const std::shared_ptr<const TableMeta>& meta) {
        for (size_t i = 0; i < tables.size(); ++i)
            if (tables[i] == meta)
                return int(i);
        tables.push_back(meta);
        return int(tables.size()) - 1;
    };

    columns.resize(count);
    for (int i = 0; i < count; ++i) {
        ColumnInfo& column = columns[i];
        column.name = ColumnText16(sqlite3_column_name16(statement, i));
        column.type = ParseDeclaredType(sqlite3_column_decltype(statement, i));
        const QString tableName
            = i < hiddenColumns ? hiddenTable : ColumnText16(sqlite3_column_table_name16(statement, i));
        if (tableName.isEmpty())
            continue;
        const std::shared_ptr<const TableMeta> meta = connection.Table(tableName);
        if (!meta)
            continue;
        column.table = tableIndex(meta);
        if (i < hiddenColumns) {
            column.isKey = true;
            column.type = ColumnType{dbLong, 4};
            continue;
        }
        column.originColumn = ColumnText16(sqlite3_column_origin_name16(statement, i));
        const int at = meta->ColumnIndex(column.originColumn);
        if (at < 0)
            continue;
        column.originIndex = at;
        column.noCase = meta->columns[at].noCase;
        column.isKey = at == meta->keyColumn;
        column.autoIncrementKey = column.isKey && meta->autoIncrement;
    }
    for (int i = hiddenColumns; i < count; ++i) {
        const QString folded = Fold(columns[i].name);
        if (!analysis->byFolded.contains(folded))
            analysis->byFolded.insert(folded, i - hiddenColumns);
        // A name as given finds the first field of its folded name, which may be spelt otherwise.
        if (!analysis->byName.contains(columns[i].name))
            analysis->byName.insert(columns[i].name, analysis->byFolded.value(folded));
        // An expression may read a table through a subquery that names none of its columns.
        if (columns[i].table < 0)
            analysis->readsUnknown = true;
    }

    // The row key: the first key column of every table that has one in the row.
    std::vector<int>& locators = analysis->locators;
    std::vector<int>& identity = analysis->identity;
    locators.assign(tables.size(), -1);
    for (int i = 0; i < count; ++i) {
        const ColumnInfo& column = columns[i];
        if (column.isKey && locators[column.table] < 0) {
            identity.push_back(i);
            locators[column.table] = i;
        }
    }
    bool keyed = !identity.empty() && identity.size() <= kMaxKeyParts;
    // A key column whose name another column also has could not be named in the searches.
    for (int i : identity)
        for (int j = 0; j < count && keyed; ++j)
            if (j != i && columns[j].name.compare(columns[i].name, Qt::CaseInsensitive) == 0)
                keyed = false;
    if (!keyed) {
        identity.clear();
        locators.assign(tables.size(), -1);
        return analysis;
    }
    // A joined table whose key the row does not return is found through the column that
    // refers to it, which carries the key's name (tblResult.pilPk finds the tblPilot row).
    for (size_t t = 0; t < tables.size(); ++t) {
        if (locators[t] >= 0 || tables[t]->keyColumn < 0)
            continue;
        const QString& keyName = tables[t]->columns[tables[t]->keyColumn].name;
        for (int i = hiddenColumns; i < count; ++i)
            if (columns[i].name.compare(keyName, Qt::CaseInsensitive) == 0) {
                locators[t] = i;
                break;
            }
    }
    if (identity.size() == 1) {
        analysis->rowTable = columns[identity[0]].table;
        analysis->keyTable = connection.TableId(tables[analysis->rowTable]->name);
    }
    return analysis;
}

} // namespace Dao::Internal
