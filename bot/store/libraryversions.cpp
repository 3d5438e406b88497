#include "bot/store/libraryversions.h"

#include <QSqlDatabase>

#include <sqlite3.h>

namespace mervok::store {

QString sqliteVersion()
{
    return QString::fromLatin1(sqlite3_libversion());
}

bool serverDriverAvailable()
{
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
}

} // namespace mervok::store
