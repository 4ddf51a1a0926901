// The types the formula contract hands across: the kinds of rounded values, the dictionary of
// report fields, and the record sets of the data store's engine layer, which the contract only
// names (callers and plug-ins include the engine's own headers to use them).
#pragma once

#include <Automation/Variant.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

namespace Dao {
class Database;
class Recordset;
} // namespace Dao

// The kind of a value that is to be rounded or formatted; distances are kilometres, a time is a
// date value whose time of day is the duration.
enum enumRound : int32_t {
    enumRoundTaskDistance = 1,
    enumRoundTaskTurnpointDistance = 2,
    enumRoundPilotDistance = 3,
    enumRoundPilotTime = 4,
    enumRoundPilotSpeed = 5,
    enumRoundCompetitionScore = 6,
    enumRoundTaskScore = 7,
    enumRoundTaskScoreTotal = 8,
};

// A formula that cannot score a task with the pilots it has raises the automation error base plus
// this number, its description saying why; the program then puts out no list and keeps the scores.
enum enumFormulaError : int32_t {
    enumFormulaErrorCannotScoreTask = 1280,
};

// Named values of the last computed task; a report defines each as the variable "Formula."
// followed by the key, typed by the value's type. The keys keep the order in which they were first
// inserted, the formula's order, so that the designer and the exports list them as the formula
// groups them; inserting a key again replaces its value in its place.
class ReportFieldDictionary {
    using Entries = QList<std::pair<QString, Automation::Variant>>;

public:
    class const_iterator {
    public:
        explicit const_iterator(Entries::const_iterator it) : m_it(it) {}
        const QString& key() const { return m_it->first; }
        const Automation::Variant& value() const { return m_it->second; }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }
        bool operator!=(const const_iterator& other) const { return m_it != other.m_it; }

    private:
        Entries::const_iterator m_it;
    };

    void insert(const QString& key, const Automation::Variant& value)
    {
        for (auto& entry : m_entries)
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        m_entries.append({key, value});
    }
    // An empty value for a key the dictionary does not hold.
    Automation::Variant value(const QString& key) const
    {
        for (const auto& entry : m_entries)
            if (entry.first == key)
                return entry.second;
        return {};
    }
    bool contains(const QString& key) const
    {
        for (const auto& entry : m_entries)
            if (entry.first == key)
                return true;
        return false;
    }
    QStringList keys() const
    {
        QStringList list;
        for (const auto& entry : m_entries)
            list << entry.first;
        return list;
    }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }
    const_iterator cbegin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator cend() const { return const_iterator(m_entries.cend()); }
    const_iterator begin() const { return cbegin(); }
    const_iterator end() const { return cend(); }

private:
    Entries m_entries;
};
