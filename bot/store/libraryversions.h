#pragma once
// The versions of the database libraries the store runs on, for the program's "about" window.

#include <QString>

namespace mervok::store {

// The SQLite library the program is linked with, as it reports itself.
QString sqliteVersion();
// Whether the client of the PostgreSQL server (Qt's driver over libpq) can be loaded.
bool serverDriverAvailable();

} // namespace mervok::store
