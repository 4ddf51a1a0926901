#include "QuotedValue.h"

namespace Automation {

QString QuoteBeginning(QStringView value)
{
    if (value.size() <= kQuotedCharacters)
        return value.toString();
    qsizetype end = kQuotedCharacters;
    // A character of two code units is kept whole or left out.
    if (value[end - 1].isHighSurrogate())
        --end;
    return value.first(end).toString() + QStringLiteral("...");
}

} // namespace Automation
