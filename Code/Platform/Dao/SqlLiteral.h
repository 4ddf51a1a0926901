// The one place where a value becomes an SQL text literal. Values are bound as parameters
// wherever possible; only conditions that must be kept as text (search criteria, filters,
// stored report parameters) carry literals, and every such literal is made here, so that a
// name like O'Neill can never end the literal early and change what the statement does.
#pragma once

#include <QString>

namespace Dao {

// 'text' with every apostrophe doubled.
inline QString SqlLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace Dao
