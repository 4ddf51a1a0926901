// The name-to-value maps of an export: the report's variables and the fields of the current
// record. Keys compare with letter case; adding a key that is present fails with error 457, so
// two fields whose names coincide from their fourth character end the export instead of one
// silently hiding the other.
#pragma once

#include <Automation/Error.h>
#include <Automation/Variant.h>

#include <QHash>
#include <QString>

namespace VXExport {

class CDictionary {
public:
    void Add(const QString& key, const Automation::Variant& value)
    {
        // One hash of the key: a present key leaves the size as it was.
        const qsizetype before = m_items.size();
        Automation::Variant& slot = m_items[key];
        if (m_items.size() == before)
            Automation::Raise(Automation::errKeyAlreadyAssociated, QStringLiteral("VXExport.Dictionary.Add"),
                              Automation::ErrorDescription(Automation::errKeyAlreadyAssociated) + QStringLiteral(": ")
                                  + key);
        slot = value;
    }
    // Replaces the value of a present key, adds an absent one.
    void Set(const QString& key, const Automation::Variant& value) { m_items.insert(key, value); }
    // The value, or null when the key is absent.
    const Automation::Variant* Find(const QString& key) const
    {
        auto it = m_items.constFind(key);
        return it == m_items.cend() ? nullptr : &it.value();
    }
    bool Exists(const QString& key) const { return m_items.contains(key); }
    int Count() const { return static_cast<int>(m_items.size()); }
    void Reserve(int size) { m_items.reserve(size); }

private:
    QHash<QString, Automation::Variant> m_items;
};

} // namespace VXExport
