// Tag blocks are found by a plain search for "key=" anywhere in the text, the first hit winning,
// even inside another block's value; forms rely on their keys being spelled so that this never
// bites, and the report parameter strings were written against the same search.
#include "CTagParser.h"

#include <array>

bool CTagParser::GetBlock(const QString& key, const QString& tag, QString& verb, QString* attr1, QString* attr2,
                          QString* attr3, QString* attr4, QString* attr5) const
{
    const std::array<QString*, 5> attributes = {attr1, attr2, attr3, attr4, attr5};
    verb.clear();
    for (QString* attribute : attributes) {
        if (attribute)
            attribute->clear();
    }
    if (tag.isEmpty())
        return false;

    const qsizetype keyAt = tag.indexOf(key + QLatin1Char('='));
    if (keyAt < 0)
        return false;
    const qsizetype valueAt = keyAt + key.size() + 1;
    qsizetype blockEnd = tag.indexOf(QLatin1Char(';'), valueAt);
    if (blockEnd < 0)
        blockEnd = tag.size();

    // Each item runs to the next comma inside the block or to the block's end; an item that
    // ends at the block's end is the last one read.
    qsizetype itemAt = valueAt;
    auto nextItem = [&](QString& out) {
        qsizetype comma = tag.indexOf(QLatin1Char(','), itemAt);
        if (comma < 0 || comma > blockEnd)
            comma = blockEnd;
        out = tag.mid(itemAt, comma - itemAt);
        itemAt = comma + 1;
        return comma < blockEnd;
    };
    bool more = nextItem(verb);
    for (QString* attribute : attributes) {
        if (!more || !attribute)
            break;
        more = nextItem(*attribute);
    }
    return true;
}
