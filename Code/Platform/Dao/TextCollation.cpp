#include "TextCollation.h"

#include <QString>
#include <QStringView>

#include <sqlite3.h>

namespace Dao {

namespace {

// SQLite hands the texts over as native UTF-16, QString's own form, so no copy is made.
int CompareFolded(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const QStringView viewA(static_cast<const char16_t*>(a), lengthA / 2);
    const QStringView viewB(static_cast<const char16_t*>(b), lengthB / 2);
    const int result = viewA.compare(viewB, Qt::CaseInsensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

} // namespace

int RegisterTextCollation(sqlite3* db)
{
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF16_ALIGNED, nullptr, &CompareFolded, nullptr);
}

} // namespace Dao
