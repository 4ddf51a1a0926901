#include "CDataObjectCollection.h"

#include "CDatabase.h"

using namespace Automation;

namespace VXDatabase {

void CDataObjectCollection::setSelectorValue(int32_t value)
{
    m_selectorValue = value;
    if (m_selectorField.isEmpty())
        return;
    for (const CDataObjectPtr& member : m_members)
        member->Fields(m_selectorField)->setValue(Variant(value));
}

int CDataObjectCollection::ToPosition(const Position& p) const
{
    if (const int* position = std::get_if<int>(&p))
        return *position;
    return m_members.PositionOf(std::get<QString>(p));
}

CDataObjectPtr CDataObjectCollection::Add(const CDataObjectPtr& member, const QString& key,
                                          const std::optional<Position>& before, const std::optional<Position>& after)
{
    if (before && after)
        Raise(errInvalidProcedureCall);
    m_members.Add(member, key, before ? std::optional<int>(ToPosition(*before)) : std::nullopt,
                  after ? std::optional<int>(ToPosition(*after)) : std::nullopt);
    return member;
}

void CDataObjectCollection::Sort(int32_t order, const QString& field1, const QString& field2)
{
    const bool ascending = order == enumSortAscending;
    auto valueOf = [](const CDataObjectPtr& member, const QString& field) {
        return field.isEmpty() ? Variant() : member->Fields(field)->Value();
    };
    // "Before" in the sort order: less when ascending, greater when descending. A comparison
    // with Null has no result, so it falls through to the tie rules.
    auto precedes = [ascending](const Variant& a, const Variant& b) {
        const std::optional<int> c = Compare(a, b);
        return c && (ascending ? *c < 0 : *c > 0);
    };
    std::vector<CDataObjectPtr> sorted;
    for (const CDataObjectPtr& member : m_members) {
        const Variant v1 = valueOf(member, field1);
        const Variant v2 = valueOf(member, field2);
        auto at = sorted.begin();
        for (; at != sorted.end(); ++at) {
            const Variant s1 = valueOf(*at, field1);
            if (precedes(s1, v1))
                continue;
            if (precedes(v1, s1))
                break;
            const std::optional<int> noSecond = Compare(v2, Variant());
            if (noSecond && *noSecond == 0)
                break;
            if (precedes(v2, valueOf(*at, field2)))
                break;
        }
        sorted.insert(at, member);
    }
    // Keys are checked while the new list is built; only a complete list replaces the old one.
    Collection<CDataObjectPtr> rebuilt;
    for (const CDataObjectPtr& member : sorted)
        rebuilt.Add(member, CStr(member->Fields(m_keyField)->Value()));
    m_members = std::move(rebuilt);
}

void CDataObjectCollection::BuildFromDAOQuery(CDatabase& db, const QString& query, const QString& keyField,
                                              const QString& selectorField, int32_t parentKey, const QString& filter,
                                              const QString& order)
{
    // Filter and order are SQL fragments that the data store's own callers write; no value of
    // a user or a file reaches them.
    QString sql = QStringLiteral("SELECT * FROM ") + query + QStringLiteral(" WHERE ");
    if (filter.isEmpty())
        sql += selectorField + QLatin1Char('=') + QString::number(parentKey);
    else if (parentKey != 0)
        sql += selectorField + QLatin1Char('=') + QString::number(parentKey) + QStringLiteral(" AND ") + filter;
    else
        sql += filter;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    Dao::Recordset rs = db.DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const CDataObjectPtr member = db.GetDataObject(query, CLng(rs.Fields(0).Value()));
        Add(member, CStr(member->Fields(keyField)->Value()));
    }
    rs.Close();
    m_selectorValue = parentKey; // stored only: the members already hold it
    m_selectorField = selectorField;
    m_keyField = keyField;
}

CDataObjectCollectionPtr CDataObjectCollection::CloneEmpty() const
{
    auto copy = std::make_shared<CDataObjectCollection>();
    copy->setName(m_name);
    copy->setSelectorValue(m_selectorValue);
    copy->setSelectorField(m_selectorField);
    copy->setKeyField(m_keyField);
    return copy;
}

} // namespace VXDatabase
