#pragma once
// One of the bot's tables to a persisted-table file and back. An import never runs anything from
// the file: its rows are values bound to an INSERT of the declared columns, and a file that does
// not fit the table, or a row the table refuses, leaves the table exactly as it was (the rows are
// replaced in one transaction).

#include <QString>

#include "bot/store/columns.h"

namespace mervok::store {

class Database;
class PersistedTable;

class TableTransfer
{
public:
    explicit TableTransfer(Database &db) : m_db(db) {}

    // The table's declared columns the file holds, with every row, in the XML form.
    bool exportTable(TableId table, const QString &path, QString *error = nullptr);
    // Replaces the table's rows with the file's. The table's views are opened again when they
    // were open, so readers see the new rows.
    bool importTable(TableId table, const QString &path, QString *error = nullptr);
    bool importTable(TableId table, const PersistedTable &file, QString *error = nullptr);

    // How many columns the file's table has (0 without the table).
    int columnCount(TableId table) const;

    // The rows of a table as a persisted table (the declared columns the file has).
    bool read(TableId table, PersistedTable *out, QString *error = nullptr);

private:
    Database &m_db;
};

} // namespace mervok::store
