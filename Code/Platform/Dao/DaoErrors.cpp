// Raising the layer's errors with the old engine's source names ("DAO.Recordset", ...).
#include "DaoErrors.h"

#include "Automation/Error.h"

namespace Dao {

void RaiseDao(int32_t number, const char* objectName, const QString& description)
{
    throw Automation::Error(number, QStringLiteral("DAO.") + QLatin1String(objectName), description);
}

} // namespace Dao
