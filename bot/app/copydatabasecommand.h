#pragma once
// mervok --copy-database FROM TO: moves an installation's seven tables between the embedded file
// and a PostgreSQL server (or between two of either). Each side is either a path ending in
// ".sqlite" (that file; a missing target file is created) or a data folder, which stands for the
// database its bot uses: the server its Settings.ini [Database] section names, or its DB1.sqlite.

#include <iosfwd>

#include <QString>

namespace mervok::app {

class CopyDatabaseCommand
{
public:
    // 0 when every table was copied and verified; 1 when the copy failed or was refused; 2 for a
    // side that names nothing usable; 3 when a bot runs on one of the data folders.
    static int run(const QString &from, const QString &to, std::ostream &out, std::ostream &err);
};

} // namespace mervok::app
