// The reader of a control's Tag text: blocks "key=verb,attribute1,...,attribute5" separated by
// ";". The layout manager, the binding of controls to data objects and the report parameter
// string all read their settings through it, so its rules, quirks included, are theirs.
#pragma once

#include <QString>

class CTagParser {
public:
    // True when the key's block is found. The verb and every attribute passed are emptied first;
    // attributes are read in order and reading stops at the first one not passed.
    bool GetBlock(const QString& key, const QString& tag, QString& verb, QString* attr1 = nullptr,
                  QString* attr2 = nullptr, QString* attr3 = nullptr, QString* attr4 = nullptr,
                  QString* attr5 = nullptr) const;
};
