// The keyed list under data objects, collections and the report catalogue: members in
// insertion order, reached by 1-based position or by an optional text key. Keys are unique and
// compare without regard to letter case; an empty key means none. A missing key fails with error 5, a position outside
// 1..Count with 9, a key already present with 457; a failed call leaves the list unchanged.
#pragma once

#include "Error.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace Automation {

namespace Detail {

// The code point at `at` in letter-case-folded form; `at` moves past it.
inline char32_t NextFolded(const QString& text, qsizetype& at)
{
    const char16_t unit = text[at++].unicode();
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? char32_t(unit + 32) : char32_t(unit);
    char32_t code = unit;
    if (QChar::isHighSurrogate(unit) && at < text.size() && QChar::isLowSurrogate(text[at].unicode()))
        code = QChar::surrogateToUcs4(unit, text[at++].unicode());
    return QChar::toCaseFolded(code);
}

// A member's key, compared and hashed by its case-folded characters without building the folded
// text: fields are looked up by name on every read and write, and folding each name into a new
// string made every look-up allocate.
struct CaselessKey {
    QString text;

    friend bool operator==(const CaselessKey& a, const CaselessKey& b) noexcept
    {
        qsizetype i = 0;
        qsizetype j = 0;
        while (i < a.text.size() && j < b.text.size())
            if (NextFolded(a.text, i) != NextFolded(b.text, j))
                return false;
        return i == a.text.size() && j == b.text.size();
    }
    friend size_t qHash(const CaselessKey& key, size_t seed = 0) noexcept
    {
        uint64_t hash = 0xcbf29ce484222325ull ^ seed;
        for (qsizetype i = 0; i < key.text.size();)
            hash = (hash ^ NextFolded(key.text, i)) * 0x100000001b3ull;
        return size_t(hash);
    }
};

} // namespace Detail

template <typename T>
class Collection {
public:
    int Count() const { return static_cast<int>(m_items.size()); }

    // Adds at the end, or before / after the member at a 1-based position.
    void Add(T item, const QString& key = QString(), std::optional<int> before = std::nullopt,
             std::optional<int> after = std::nullopt)
    {
        const Detail::CaselessKey folded{key};
        if (!key.isEmpty() && m_index.contains(folded))
            Raise(errKeyAlreadyAssociated);
        int at = Count(); // 0-based insertion point
        if (before) {
            CheckPosition(*before);
            at = *before - 1;
        } else if (after) {
            CheckPosition(*after);
            at = *after;
        }
        const bool appended = at == Count();
        m_items.insert(m_items.begin() + at, Entry{std::move(item), key});
        if (!appended)
            Reindex();
        else if (!key.isEmpty())
            m_index.insert(folded, at);
    }

    T& Item(int position)
    {
        CheckPosition(position);
        return m_items[position - 1].item;
    }
    const T& Item(int position) const
    {
        CheckPosition(position);
        return m_items[position - 1].item;
    }
    T& Item(const QString& key) { return m_items[IndexOfKey(key)].item; }
    const T& Item(const QString& key) const { return m_items[IndexOfKey(key)].item; }

    bool Exists(const QString& key) const { return m_index.contains(Detail::CaselessKey{key}); }
    // The 1-based position of the member with that key; error 5 when none has it.
    int PositionOf(const QString& key) const { return IndexOfKey(key) + 1; }
    // The key a member was added with (empty when it has none).
    const QString& KeyAt(int position) const
    {
        CheckPosition(position);
        return m_items[position - 1].key;
    }

    void Remove(int position)
    {
        CheckPosition(position);
        m_items.erase(m_items.begin() + (position - 1));
        Reindex();
    }
    void Remove(const QString& key)
    {
        m_items.erase(m_items.begin() + IndexOfKey(key));
        Reindex();
    }
    void Clear()
    {
        m_items.clear();
        m_index.clear();
    }

    // Range-for over the members in order.
    auto begin() { return ItemIterator<typename std::vector<Entry>::iterator, T>{m_items.begin()}; }
    auto end() { return ItemIterator<typename std::vector<Entry>::iterator, T>{m_items.end()}; }
    auto begin() const
    {
        return ItemIterator<typename std::vector<Entry>::const_iterator, const T>{m_items.begin()};
    }
    auto end() const { return ItemIterator<typename std::vector<Entry>::const_iterator, const T>{m_items.end()}; }

private:
    struct Entry {
        T item;
        QString key;
    };
    template <typename It, typename V>
    struct ItemIterator {
        It it;
        V& operator*() const { return it->item; }
        ItemIterator& operator++()
        {
            ++it;
            return *this;
        }
        bool operator!=(const ItemIterator& o) const { return it != o.it; }
    };

    void CheckPosition(int position) const
    {
        if (position < 1 || position > Count())
            Raise(errSubscriptOutOfRange);
    }
    int IndexOfKey(const QString& key) const
    {
        auto found = m_index.constFind(Detail::CaselessKey{key});
        if (key.isEmpty() || found == m_index.constEnd())
            Raise(errInvalidProcedureCall);
        return found.value();
    }
    void Reindex()
    {
        m_index.clear();
        for (int i = 0; i < Count(); ++i)
            if (!m_items[i].key.isEmpty())
                m_index.insert(Detail::CaselessKey{m_items[i].key}, i);
    }

    std::vector<Entry> m_items;
    QHash<Detail::CaselessKey, int> m_index;
};

} // namespace Automation
