// Which values of a result count (see ResultCounting.h).
#include "ResultCounting.h"

#include "ResultRules.h"

namespace VXDatabase::ResultRules {

namespace {

bool Is(const QString& status, const char* code)
{
    return status.trimmed().compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// The last turnpoint reached as the scoring measures from it: none is the start.
int32_t ReachedNumber(const Automation::Variant& reached)
{
    if (reached.IsNull() || reached.IsEmpty())
        return 0;
    const int32_t n = Automation::CLng(reached);
    return n < 0 ? 0 : n;
}

} // namespace

CountingValues CountedValues(const QString& status, const Automation::Variant& reached, int32_t endOfSpeedSection)
{
    CountingValues counted;
    if (Is(status, "GOAL")) {
        counted.times = true;
    } else if (Is(status, "LO")) {
        counted.landing = true;
        counted.times = endOfSpeedSection >= 0 && ReachedNumber(reached) >= endOfSpeedSection;
    }
    return counted;
}

CountingValues CountedValues(const QString& status, const Automation::Variant& reached, const TaskRules& task)
{
    return CountedValues(status, reached, task.endOfSpeedSection);
}

bool UsesESTime(const QString& status, const Automation::Variant& reached, int32_t endOfSpeedSection)
{
    return CountedValues(status, reached, endOfSpeedSection).times;
}

} // namespace VXDatabase::ResultRules
