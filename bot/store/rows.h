#pragma once
// One table of the bot's database addressed by key: read a row or some of its columns by a key
// column, update named columns of that row in one statement, append, delete by key, count and
// list with a condition, and walk a filtered, sorted selection as values. Nothing here keeps a
// position between calls, so no caller can disturb another.
//
// "The row with this key" is the first such row in natural order (the order rows were added):
// the look-up columns are not unique, and the user import relies on that.

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "bot/store/columns.h"
#include "bot/store/filterexpression.h"

namespace mervok::store {

class ConnectionGuard;
class Dialect;

struct ColumnInfo
{
    QString name;
    ColumnType type = ColumnType::Text;
};

class Dialect;

// The columns of a table as the file has them, in their order (the engine's hidden ordering column
// left out). False with the reason when the catalogue cannot be read or the table is not there.
bool readTableColumns(const QSqlDatabase &db, const Dialect &dialect, const QString &table, QList<ColumnInfo> *columns,
                      QString *error);

// A column as the calls below take it: a declared one (Users::Nick), or one named at run time
// (a column the operator added, a name from the catalogue). A declared column the table lacks is
// a damaged schema and is reported loudly; a named one that is missing only fails the call.
class Field
{
public:
    Field(const Column &column) // NOLINT: declared columns are the normal argument
        : m_name(nameOf(column)), m_declared(true)
    {}
    static Field named(const QString &name) { return Field(name); }

    const QString &name() const { return m_name; }
    bool isDeclared() const { return m_declared; }

private:
    explicit Field(const QString &name) : m_name(name) {}
    // The column's name as a QString made once (the message path names columns constantly).
    static const QString &nameOf(const Column &column);

    QString m_name;
    bool m_declared = false;
};

// Which row: the first, in natural order, whose column holds the value.
struct Key
{
    Field column;
    QVariant value;
};

// A row's identity inside the store, for rows that have no key column of their own (the profile
// rows of Settings, Commands and Shop) and for the console's grids. What it holds is the
// backend's business.
class RowId
{
public:
    RowId() = default;
    bool isValid() const { return m_id != 0; }
    // An opaque number for holders of a row's identity (the window's grids and their cursor).
    qint64 toInteger() const { return m_id; }
    static RowId fromInteger(qint64 id) { return RowId(id); }
    bool operator==(const RowId &other) const = default;

private:
    friend class Rows;
    friend class Table;
    explicit RowId(qint64 id) : m_id(id) {}
    qint64 m_id = 0;
};

// The values of one row that were read, by column name in any letter case.
class Row
{
public:
    Row() = default;

    bool exists() const { return m_id.isValid(); }
    explicit operator bool() const { return exists(); }
    RowId id() const { return m_id; }

    // Replaces a value after the holder wrote it by key, so the copy stays what the file holds.
    void set(const Field &column, const QVariant &value);

    // A column that was not read is a caller's mistake and reported loudly.
    QVariant value(const Field &column) const;
    QString text(const Field &column) const { return value(column).toString(); }
    qlonglong integer(const Field &column, qlonglong fallback = 0) const;
    bool boolean(const Field &column) const;

    QStringList columnNames() const;
    // Values in the order of columnNames().
    const QVariantList &values() const { return m_values; }

private:
    friend class Rows;
    int indexOf(const Field &column) const;

    RowId m_id;
    std::shared_ptr<const QHash<QString, int>> m_index; // name as spelt and lower-case -> position
    QStringList m_names;
    QVariantList m_values;
};

// How a text condition compares with a column's value: all of it, its beginning, or any part.
enum class TextMatch { Whole, Prefix, Contains };

// Which rows: every row, or those matching equalities, emptiness tests, literal text and the
// operator's filter language, combined with &&.
class Condition
{
public:
    Condition() = default;
    Condition(const Key &key) // NOLINT: a key is the commonest condition
        : Condition(equals(key.column, key.value))
    {}

    static Condition equals(const Field &column, const QVariant &value);
    static Condition notEquals(const Field &column, const QVariant &value);
    static Condition greaterThan(const Field &column, const QVariant &value);
    // NULL, or the empty text.
    static Condition isEmpty(const Field &column);
    // The column's value as text holds text as match says. The text is literal: a "%", "_",
    // quote or backslash in it is an ordinary character. Without case both sides are lowered
    // (every alphabet, not only Latin).
    static Condition matchesText(const Field &column, const QString &text, TextMatch match,
                                 Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    // The filter language of FilterExpression over this table's columns; nullopt when refused.
    static std::optional<Condition> expression(const QString &text,
                                               const std::function<QString(const QString &)> &columnName,
                                               QString *error = nullptr);

    Condition operator&&(const Condition &other) const;
    bool isEmpty() const { return m_parts.isEmpty(); }

private:
    friend class Rows;
    struct Part
    {
        enum Kind { Equals, NotEquals, Greater, Empty, Expression, Text } kind;
        Field column;
        QVariant value;
        FilterSql filter;
        TextMatch match = TextMatch::Whole;
        Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    };
    QList<Part> m_parts;
};

// A filtered, sorted selection of some columns.
struct Selection
{
    Condition where;
    QList<Field> columns;         // none: every column
    std::optional<Field> orderBy; // none: natural order
    bool descending = false;
    int limit = 0; // 0: no limit
};

using Values = QList<std::pair<Field, QVariant>>;
// Sets one column's value in a list of values: in place of the same column, or added at the end.
void setValue(Values &values, const Field &column, const QVariant &value);

// How a value is stored in a column of the type: dates as ISO text, Yes/No as 0 or 1.
QVariant storableValue(const QVariant &value, ColumnType type);

class Rows
{
public:
    // writes counts every change made through this table's views (see writeCount()); guard watches
    // a server's connection (none for the embedded file).
    Rows(const QSqlDatabase &db, TableId table, quint64 *writes = nullptr, ConnectionGuard *guard = nullptr);

    TableId id() const { return m_id; }
    QString name() const { return m_name; }

    bool open(QString *error = nullptr);
    void close();
    bool isOpen() const { return m_open; }

    // The table's columns as the file has them (declared ones, and any the operator added).
    QList<ColumnInfo> columns() const { return m_columns; }
    bool has(const Field &column) const { return position(column, false) >= 0; }
    // The table's spelling of a column written in any letter case; empty when unknown.
    QString columnName(const QString &column) const;
    // Declared columns the file lacks.
    QStringList missingColumns() const;
    // Re-reads the column list after a column was added.
    bool reloadColumns(QString *error = nullptr);
    // Drops the prepared statements, which belong to a connection that was closed.
    void forgetStatements() { m_statements.clear(); }

    // Reads: the row with the key (columns: those listed, or every column), or one value of it.
    Row read(const Key &key, std::initializer_list<Field> columns = {}) const;
    Row read(RowId id, std::initializer_list<Field> columns = {}) const;
    QVariant value(const Key &key, const Field &column) const;
    bool exists(const Condition &where) const;

    // Writes: named columns of the row with the key (or of every matching row) in one statement.
    bool update(const Key &key, const Values &values);
    bool update(RowId id, const Values &values);
    int updateAll(const Condition &where, const Values &values);
    // Counters (points, rates): delta added to an integer column of the row with the key in one
    // statement, only when the result stays within [minimum, maximum] (an empty value counts as 0).
    // False when no row has the key or the result would leave the range; then nothing changed.
    bool addWithin(const Key &key, const Field &column, qint64 delta, qint64 minimum, qint64 maximum);
    // amount moved from one row's counter to another's in one statement: both change or neither.
    // The source keeps at least minimum, the target gets at most maximum. A move from a row to
    // itself changes nothing and succeeds when the row could pay it.
    bool moveBetween(const Key &from, const Key &to, const Field &column, qint64 amount, qint64 minimum,
                     qint64 maximum);
    // Every row's value of one column copied into another.
    int copyColumn(const Field &from, const Field &to);
    // A new row at the end of the natural order; an invalid id when it failed.
    RowId append(const Values &values = {});
    bool remove(const Key &key);
    bool remove(RowId id);

    int count(const Condition &where = {}) const;
    // The values of one column of the matching rows, in natural order (or sorted).
    QVariantList list(const Field &column, const Condition &where = {}, std::optional<Field> orderBy = {}) const;
    QVariant maximum(const Field &column) const;
    // How many matching rows hold each value of the column.
    QList<std::pair<QVariant, int>> countBy(const Field &column, const Condition &where = {}) const;
    // Calls fn for each selected row until it returns false.
    void forEach(const Selection &selection, const std::function<bool(const Row &)> &fn) const;

    // Rows by position in natural order (the profile rows, the console's grids): 1-based.
    RowId idAt(int number) const;
    int numberOf(RowId id) const;
    // The ids of the matching rows in natural order.
    QList<RowId> ids(const Condition &where = {}) const;

    // Per column that has any, the rows whose field is empty (NULL, or '' in a text column): how
    // many, and the first sampleLimit of them (1-based numbers in natural order, and their values
    // of sampleColumns). Bounded by the columns, not by the rows.
    struct EmptyField
    {
        QString column;
        int count = 0;
        QList<int> sampleNumbers;
        QList<Row> sampleRows; // the sample rows' values of sampleColumns
    };
    QList<EmptyField> emptyFields(const QList<Field> &sampleColumns, int sampleLimit) const;

    QString lastError() const { return m_lastError; }
    // Grows with every write to the table through the store: a reader that keeps a row knows
    // when to read it again.
    quint64 writeCount() const { return m_writes ? *m_writes : 0; }

private:
    void wrote()
    {
        if (m_writes)
            ++*m_writes;
    }
    int position(const Field &column, bool reportMissing = true) const;
    std::shared_ptr<const QHash<QString, int>> indexFor(const QStringList &names) const;
    QString whereSql(const Condition &where, QVariantList &bound) const;
    QString textMatchSql(const QString &column, const Condition::Part &part, QVariantList &bound) const;
    QString selectList(std::initializer_list<Field> columns, QStringList &names) const;
    Row makeRow(const QSqlQuery &q, const QStringList &names, int firstValue, qint64 id) const;
    QSqlQuery *prepared(const QString &sql) const;
    void failed(const QSqlQuery &q) const;
    bool refusedWhileDisconnected() const;
    bool exec(QSqlQuery *q, const QVariantList &bound) const;
    QVariant storable(const QVariant &value, int position) const;
    QString setList(const Values &values, QVariantList &bound) const;
    std::optional<qint64> firstId(const Key &key) const;

    QSqlDatabase m_db;
    TableId m_id;
    QString m_name;
    QString m_quotedName;
    bool m_open = false;
    QList<ColumnInfo> m_columns;
    std::shared_ptr<QHash<QString, int>> m_index;
    mutable QHash<QString, QSqlQuery> m_statements;
    mutable QHash<QString, std::shared_ptr<const QHash<QString, int>>> m_rowIndexes;
    mutable QString m_lastError;
    quint64 *m_writes = nullptr;
    ConnectionGuard *m_guard = nullptr;
    std::shared_ptr<const Dialect> m_dialect;
    QString kNaturalOrder; // the engine's ordering column
};

} // namespace mervok::store
