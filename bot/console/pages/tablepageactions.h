#pragma once
// The actions the users and rooms pages share: deleting the selected row with its refusal and
// question, setting one column on every row of a table, and the widths of the grids' columns.

#include <QString>
#include <QVariant>

class QTableView;
class QWidget;

namespace mervok::store {
class Table;
}

namespace mervok::console {

class Prompter;

class TablePageActions
{
public:
    // "Удаление единственной записи невозможно!" below two rows; otherwise the question under
    // "Предупреждение" and, on Yes, the row goes. True when it was deleted.
    static bool deleteRow(QWidget *parent, Prompter &prompter, store::Table &table, qint64 rowId,
                          const QString &question);
    // Every row from the first to the last; nothing (and no message) on an empty table. The cursor
    // is put back on the row it was on.
    static int setOnEveryRow(store::Table &table, const QString &column, const QVariant &value);
    // The next-ID rule: highest ID + 1 (1 for an empty table).
    static qlonglong nextId(store::Table &table);
    // Widens the columns whose caption would be cut at the grid's default width.
    static void fitCaptions(QTableView &grid);
};

} // namespace mervok::console
