#pragma once
// Moving an installation between the embedded file and a PostgreSQL server: the seven tables
// copied row by row in natural order, then compared row by row.

#include <functional>

#include <QString>

namespace mervok::store {

class Database;

// progress(table, rows done, rows of the table) is told as the copy goes on.
using CopyProgress = std::function<void(const QString &table, int done, int total)>;

// Copies every row of the seven tables of from into to, which must be new: no user and no joke
// (the defaults a new database holds are replaced by the copy). Afterwards the
// row counts and every value are compared. False with the operator's text when anything differs;
// the target is then left as the failed copy made it, never the source.
bool copyDatabase(Database &from, Database &to, const CopyProgress &progress, QString *error);

} // namespace mervok::store
