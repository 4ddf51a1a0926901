// Factories of windows that a later library of the program provides, one per kind, registered by
// one explicit call at start-up (a static registration object would be dropped by the linker
// from a static library).
#pragma once

#include <QHash>

#include <utility>

template <typename Kind, typename Factory>
class KindRegistry {
public:
    // An empty factory takes the kind's registration back.
    static void Register(Kind kind, Factory factory)
    {
        if (factory)
            Map().insert(static_cast<int>(kind), std::move(factory));
        else
            Map().remove(static_cast<int>(kind));
    }
    static bool IsRegistered(Kind kind) { return Map().contains(static_cast<int>(kind)); }
    // The kind's factory, an empty one when nothing is registered for it.
    static Factory Find(Kind kind) { return Map().value(static_cast<int>(kind)); }

private:
    static QHash<int, Factory>& Map()
    {
        static QHash<int, Factory> map;
        return map;
    }
};
