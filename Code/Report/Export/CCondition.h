// The blocks of an export template as the engine collects them: a block (loop or condition) is a
// CConditionCollection of items in template order, each a CCondition that is either literal text
// (condition "1") or a nested condition block (its condition, no text).
#pragma once

#include <Automation/Collection.h>

#include <QString>

#include <memory>

namespace VXExport {

class CConditionCollection;
// The engine's reading of an item's condition and text, made once and kept with the item, so a
// loop over a thousand records does not take the same marks apart a thousand times.
struct CCompiledItem;

class CCondition {
public:
    void setCondition(const QString& value)
    {
        m_Condition = value;
        m_compiled.reset();
    }
    void setContent(const QString& value)
    {
        m_Content = value;
        m_compiled.reset();
    }
    void setConditionCollection(std::shared_ptr<CConditionCollection> value) { m_ConditionCollection = std::move(value); }
    const QString& Condition() const { return m_Condition; }
    const QString& Content() const { return m_Content; }
    const std::shared_ptr<CConditionCollection>& ConditionCollection() const { return m_ConditionCollection; }

    const std::shared_ptr<const CCompiledItem>& Compiled() const { return m_compiled; }
    void setCompiled(std::shared_ptr<const CCompiledItem> compiled) const { m_compiled = std::move(compiled); }

private:
    QString m_Content;
    QString m_Condition;
    std::shared_ptr<CConditionCollection> m_ConditionCollection;
    mutable std::shared_ptr<const CCompiledItem> m_compiled;
};

class CConditionCollection {
public:
    // "1" for a loop block, the tag's parameter for a condition block.
    const QString& MainCondition() const { return m_MainCondition; }
    void setMainCondition(const QString& value)
    {
        m_MainCondition = value;
        m_compiled.reset();
    }
    // The loop name; empty for a condition block.
    const QString& Name() const { return m_Name; }
    void setName(const QString& value) { m_Name = value; }

    std::shared_ptr<CCondition> Add(const QString& condition, const QString& content,
                                    std::shared_ptr<CConditionCollection> nested, const QString& key = QString());
    const std::shared_ptr<CCondition>& Item(int index) const { return m_items.Item(index); }
    const std::shared_ptr<CCondition>& Item(const QString& key) const { return m_items.Item(key); }
    int Count() const { return m_items.Count(); }
    void Remove(int index) { m_items.Remove(index); }
    void Remove(const QString& key) { m_items.Remove(key); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // The engine's reading of MainCondition, kept as the items keep theirs.
    const std::shared_ptr<const CCompiledItem>& Compiled() const { return m_compiled; }
    void setCompiled(std::shared_ptr<const CCompiledItem> compiled) const { m_compiled = std::move(compiled); }

private:
    Automation::Collection<std::shared_ptr<CCondition>> m_items;
    QString m_Name;
    QString m_MainCondition;
    mutable std::shared_ptr<const CCompiledItem> m_compiled;
};

} // namespace VXExport
