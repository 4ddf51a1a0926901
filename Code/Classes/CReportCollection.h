// The report catalogue: its entries in the order they were added, each under the decimal text of
// its ID. Errors are the keyed list's: a duplicate ID fails with 457 and adds nothing, a position
// outside 1..Count with 9, a key that no entry has with 5.
#pragma once

#include "CReport.h"

#include <Automation/Collection.h>

#include <QString>

#include <cstdint>
#include <memory>

class CReportCollection {
public:
    // A new entry with these values (Title, Subtitle, Message and Status stay empty), appended.
    std::shared_ptr<CReport> Add(const QString& strModule, const QString& strContent, EnumReportDatabaseType lDBType,
                                 const QString& strName, const QString& strComment, int32_t lID, int32_t lFormulaID,
                                 const QString& strFile, const QString& strParameter, const QString& strDialog);
    // A number selects by position, counted from 1; a text by key, the decimal text of the ID.
    std::shared_ptr<CReport> Item(int position) const { return m_entries.Item(position); }
    std::shared_ptr<CReport> Item(const QString& key) const { return m_entries.Item(key); }
    int32_t Count() const { return m_entries.Count(); }
    void Remove(int position) { m_entries.Remove(position); }
    void Remove(const QString& key) { m_entries.Remove(key); }

    // The entries in order, separators included.
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    Automation::Collection<std::shared_ptr<CReport>> m_entries;
};
