// The child records of one parent record as data objects: a pilot's further attribute values or
// a task's turnpoints, each keyed by the text of its key field and tied to the parent by the
// selector field and value.
#pragma once

#include "CDataObject.h"

#include <optional>
#include <variant>

namespace VXDatabase {

class CDatabase;
class CDataObjectCollection;
using CDataObjectCollectionPtr = std::shared_ptr<CDataObjectCollection>;

enum EnumSort : int32_t { enumSortAscending = 1, enumSortDescending = 2 };

class CDataObjectCollection {
public:
    // A member named by its 1-based position or by its key.
    using Position = std::variant<int, QString>;

    const QString& Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int32_t SelectorValue() const { return m_selectorValue; }
    // Also writes the parent key into the selector field of every member, in order.
    void setSelectorValue(int32_t value);
    const QString& SelectorField() const { return m_selectorField; }
    void setSelectorField(const QString& field) { m_selectorField = field; }
    const QString& KeyField() const { return m_keyField; }
    void setKeyField(const QString& field) { m_keyField = field; }

    // Appends, or inserts before or after the given member; the member's selector field is
    // not written and no key is made up.
    CDataObjectPtr Add(const CDataObjectPtr& member, const QString& key = QString(),
                       const std::optional<Position>& before = std::nullopt,
                       const std::optional<Position>& after = std::nullopt);
    const CDataObjectPtr& Item(int position) const { return m_members.Item(position); }
    const CDataObjectPtr& Item(const QString& key) const { return m_members.Item(key); }
    int Count() const { return m_members.Count(); }
    void Remove(int position) { m_members.Remove(position); }
    void Remove(const QString& key) { m_members.Remove(key); }
    auto begin() const { return m_members.begin(); }
    auto end() const { return m_members.end(); }

    // Fills the collection with the rows of the parent: every row of the type's stored query
    // whose selector field holds the parent key (or, for key 0 with a filter, the filter's rows),
    // each read whole through GetDataObject. Filter and order are SQL fragments of the caller.
    void BuildFromDAOQuery(CDatabase& db, const QString& query, const QString& keyField,
                           const QString& selectorField, int32_t parentKey, const QString& filter = QString(),
                           const QString& order = QString());
    // Reorders the members by one or two fields by insertion; a failure leaves the order as it was.
    void Sort(int32_t order, const QString& field1, const QString& field2 = QString());
    // The same settings and no members.
    CDataObjectCollectionPtr CloneEmpty() const;

private:
    int ToPosition(const Position& p) const;

    QString m_name;
    int32_t m_selectorValue = 0;
    QString m_selectorField;
    QString m_keyField;
    Automation::Collection<CDataObjectPtr> m_members;
};

} // namespace VXDatabase
