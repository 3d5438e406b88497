#include "bot/store/table.h"

#include "bot/store/dialect.h"
#include "bot/store/names.h"
#include "bot/store/schema.h"
#include "bot/store/rows.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>

namespace mervok::store {

namespace {

QVariant storable(const QVariant &value, ColumnType type)
{
    return storableValue(value, type);
}

} // namespace

Table::Table(const QSqlDatabase &db, const QString &name, quint64 *writes)
    : m_db(db)
    , m_name(name)
    , m_quotedName(Schema::quoted(name))
    , m_writes(writes)
    , m_order(Dialect(db).orderColumn())
    , m_postgres(Dialect(db).isPostgres())
{
}

// The row's columns in the catalogue's order: every column on SQLite, without the hidden
// ordering column elsewhere.
QString Table::selectList() const
{
    if (!m_postgres)
        return QStringLiteral("*");
    QStringList names;
    for (const ColumnInfo &c : m_columns)
        names.append(Schema::quoted(c.name));
    return names.join(u',');
}

bool Table::readCatalogue(QString *error)
{
    m_columnIndex.clear();
    const bool read = readTableColumns(m_db, Dialect(m_db), m_name, &m_columns, &m_lastError);
    for (int i = 0; i < m_columns.size(); ++i)
        m_columnIndex.insert(m_columns.at(i).name.toLower(), i);
    if (!read && error)
        *error = m_lastError;
    return read;
}

bool Table::open(QString *error)
{
    close();
    if (!m_db.isOpen()) {
        m_lastError = QStringLiteral("база данных не открыта");
        if (error)
            *error = m_lastError;
        return false;
    }
    if (!readCatalogue(error))
        return false;
    m_open = true;
    first();
    return true;
}

void Table::close()
{
    m_statements.clear();
    m_open = false;
    m_current = 0;
    m_rowIds.reset();
    m_rowIndex = -1;
    m_rowLoaded = false;
    m_filter = {};
    m_sortColumn.clear();
}

void Table::forgetRow()
{
    m_rowLoaded = false;
}

void Table::refresh()
{
    m_rowIds.reset();
    m_rowIndex = -1;
    m_rowLoaded = false;
}

QString Table::columnName(const QString &column) const
{
    const auto it = m_columnIndex.constFind(column.toLower());
    return it == m_columnIndex.cend() ? QString() : m_columns.at(*it).name;
}

QSqlQuery *Table::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            m_lastError = q.lastError().text();
            return nullptr;
        }
        it = m_statements.insert(sql, q);
    }
    return &it.value();
}

bool Table::exec(QSqlQuery *q)
{
    if (!q)
        return false;
    if (!q->exec()) {
        m_lastError = q->lastError().text();
        return false;
    }
    return true;
}

QString Table::viewWhere(const QString &extra) const
{
    QStringList parts;
    if (!m_filter.where.isEmpty())
        parts.append(u'(' + m_filter.where + u')');
    if (!extra.isEmpty())
        parts.append(extra);
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString Table::viewOrder() const
{
    if (m_sortColumn.isEmpty())
        return QStringLiteral(" ORDER BY ") + m_order;
    return QStringLiteral(" ORDER BY %1, %2").arg(Schema::quoted(m_sortColumn), m_order);
}

const QVector<qint64> &Table::rowIds()
{
    // Rows added or deleted by key elsewhere in the store change the list.
    if (m_rowIds && m_writes && *m_writes != m_idsAt)
        m_rowIds.reset();
    if (!m_rowIds) {
        m_idsAt = m_writes ? *m_writes : 0;
        m_rowIds.emplace();
        QSqlQuery *q = prepared(QStringLiteral("SELECT %4 FROM %1%2%3").arg(m_quotedName, viewWhere(), viewOrder(), m_order));
        if (q) {
            for (const QVariant &v : m_filter.values)
                q->addBindValue(v);
            if (exec(q)) {
                while (q->next())
                    m_rowIds->append(q->value(0).toLongLong());
            }
            q->finish();
        }
        m_rowIndex = -1;
    }
    return *m_rowIds;
}

int Table::recordCount()
{
    if (!m_open)
        return 0;
    if (m_rowIds && m_writes && *m_writes != m_idsAt)
        m_rowIds.reset(); // rows added or deleted by key since
    if (m_rowIds)
        return int(m_rowIds->size());
    QSqlQuery *q = prepared(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(m_quotedName, viewWhere()));
    if (!q)
        return 0;
    for (const QVariant &v : m_filter.values)
        q->addBindValue(v);
    int n = 0;
    if (exec(q) && q->next())
        n = q->value(0).toInt();
    q->finish();
    return n;
}

bool Table::setRowNumber(int number)
{
    if (!m_open)
        return false;
    const QVector<qint64> &ids = rowIds();
    if (number < 1 || number > ids.size())
        return false;
    m_current = ids.at(number - 1);
    m_rowIndex = number - 1;
    m_rowLoaded = false;
    return true;
}

int Table::rowNumber()
{
    if (!m_open || m_current == 0)
        return 0;
    const QVector<qint64> &ids = rowIds();
    if (m_rowIndex < 0 || m_rowIndex >= ids.size() || ids.at(m_rowIndex) != m_current)
        m_rowIndex = int(ids.indexOf(m_current));
    return m_rowIndex + 1;
}

bool Table::setCurrentRowId(qint64 rowId)
{
    if (rowId == m_current && rowId != 0)
        return true; // already there; the row read stays valid
    m_current = rowId;
    m_rowIndex = -1;
    m_rowLoaded = false;
    return rowId != 0;
}

bool Table::first()
{
    if (!setRowNumber(1)) {
        m_current = 0;
        m_rowLoaded = false;
        return false;
    }
    return true;
}

bool Table::last()
{
    if (!m_open)
        return false;
    const int n = int(rowIds().size());
    if (n == 0) {
        m_current = 0;
        return false;
    }
    return setRowNumber(n);
}

bool Table::next()
{
    const int n = rowNumber();
    if (n == 0)
        return false;
    if (!setRowNumber(n + 1)) {
        m_current = 0; // past the last row
        m_rowLoaded = false;
        return false;
    }
    return true;
}

bool Table::prior()
{
    const int n = rowNumber();
    return n > 1 && setRowNumber(n - 1);
}

bool Table::locate(const QString &column, const QVariant &value)
{
    const QString col = columnName(column);
    if (!m_open || col.isEmpty()) {
        m_lastError = QStringLiteral("нет столбца %1").arg(column);
        return false;
    }
    // Only the row identity is fetched: reading a whole row costs far more than finding it, and the
    // message path locates the same user several times in a row. The row is read when a column
    // is, and a locate that lands on the row already read keeps it.
    QSqlQuery *q = prepared(QStringLiteral("SELECT %4 FROM %1%2%3 LIMIT 1")
                                .arg(m_quotedName, viewWhere(Schema::quoted(col) + QStringLiteral(" = ?")), viewOrder(),
                                     m_order));
    if (!q)
        return false;
    for (const QVariant &v : m_filter.values)
        q->addBindValue(v);
    q->addBindValue(storable(value, m_columns.at(m_columnIndex.value(col.toLower())).type));
    bool found = false;
    if (exec(q) && q->next()) {
        const qint64 rowId = q->value(0).toLongLong();
        if (rowId != m_current) {
            m_current = rowId;
            m_rowIndex = -1;
            m_rowLoaded = false;
        }
        found = true;
    }
    q->finish();
    return found;
}

QVariant Table::lookup(const QString &keyColumn, const QVariant &key, const QString &resultColumn)
{
    const QString keyCol = columnName(keyColumn);
    const QString resultCol = columnName(resultColumn);
    if (!m_open || keyCol.isEmpty() || resultCol.isEmpty())
        return QVariant();
    QSqlQuery *q = prepared(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4 LIMIT 1")
                                .arg(Schema::quoted(resultCol), m_quotedName, Schema::quoted(keyCol), m_order));
    if (!q)
        return QVariant();
    q->addBindValue(storable(key, m_columns.at(m_columnIndex.value(keyCol.toLower())).type));
    QVariant result;
    if (exec(q) && q->next())
        result = q->value(0);
    q->finish();
    return result;
}

bool Table::loadRow()
{
    if (m_rowLoaded && m_writes && *m_writes != m_loadedAt)
        m_rowLoaded = false; // written by key since it was read
    if (m_rowLoaded)
        return true;
    if (!m_open || m_current == 0)
        return false;
    QSqlQuery *q = prepared(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(selectList(), m_quotedName, m_order));
    if (!q)
        return false;
    q->addBindValue(m_current);
    if (!exec(q) || !q->next()) {
        q->finish();
        return false;
    }
    m_row.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        m_row[i] = q->value(i);
    q->finish();
    m_rowLoaded = true;
    m_loadedAt = m_writes ? *m_writes : 0;
    return true;
}

QVariant Table::value(const QString &column)
{
    const auto it = m_columnIndex.constFind(column.toLower());
    if (it == m_columnIndex.cend()) {
        // The window names columns in its code: a typo must not read as an empty field.
        if (m_open)
            reportUnknownName(QStringLiteral("column \"%1\" of table %2").arg(column, m_name));
        return QVariant();
    }
    if (!loadRow())
        return QVariant();
    return m_row.value(*it);
}

QString Table::text(const QString &column)
{
    return value(column).toString();
}

qlonglong Table::integer(const QString &column, qlonglong fallback)
{
    bool ok = false;
    const qlonglong n = value(column).toLongLong(&ok);
    return ok ? n : fallback;
}

bool Table::boolean(const QString &column)
{
    const QVariant v = value(column);
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(u"true", Qt::CaseInsensitive) == 0 || (s.toLongLong() != 0);
    }
    return v.toLongLong() != 0;
}

bool Table::setValue(const QString &column, const QVariant &value)
{
    const auto it = m_columnIndex.constFind(column.toLower());
    if (m_open && it == m_columnIndex.cend())
        reportUnknownName(QStringLiteral("column \"%1\" of table %2").arg(column, m_name));
    if (!m_open || it == m_columnIndex.cend() || m_current == 0) {
        m_lastError = QStringLiteral("нет столбца %1 или текущей строки").arg(column);
        return false;
    }
    const ColumnInfo &info = m_columns.at(*it);
    QSqlQuery *q = prepared(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_quotedName, Schema::quoted(info.name), m_order));
    if (!q)
        return false;
    const QVariant stored = storable(value, info.type);
    q->addBindValue(stored);
    q->addBindValue(m_current);
    const bool ok = exec(q);
    q->finish();
    if (!ok)
        return false;
    if (m_writes) {
        // Our own write keeps what was read valid, unless someone else wrote before it.
        ++*m_writes;
        if (m_loadedAt + 1 == *m_writes)
            m_loadedAt = *m_writes;
        if (m_idsAt + 1 == *m_writes)
            m_idsAt = *m_writes; // the row moved in no view unless said below
    }
    if (m_rowLoaded)
        m_row[*it] = stored;
    if (isFiltered() || info.name.compare(m_sortColumn, Qt::CaseInsensitive) == 0)
        m_rowIds.reset(); // the row may have moved in the view
    return true;
}

bool Table::append(const QVariantHash &values)
{
    if (!m_open)
        return false;
    QStringList names;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto idx = m_columnIndex.constFind(it.key().toLower());
        if (idx == m_columnIndex.cend()) {
            m_lastError = QStringLiteral("нет столбца %1").arg(it.key());
            return false;
        }
        names.append(Schema::quoted(m_columns.at(*idx).name));
        bound.append(storable(it.value(), m_columns.at(*idx).type));
    }
    QSqlQuery q(m_db);
    const Dialect dialect(m_db);
    const QString sql =
        (names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedName)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(m_quotedName, names.join(QStringLiteral(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))))
        + dialect.insertSuffix();
    if (!q.prepare(sql)) {
        m_lastError = q.lastError().text();
        return false;
    }
    for (const QVariant &v : bound)
        q.addBindValue(v);
    if (!q.exec()) {
        m_lastError = q.lastError().text();
        return false;
    }
    if (m_writes)
        ++*m_writes;
    m_rowIds.reset();
    setCurrentRowId(dialect.insertedId(q));
    return true;
}

bool Table::remove()
{
    if (!m_open || m_current == 0)
        return false;
    const int number = rowNumber();
    QSqlQuery *q = prepared(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_quotedName, m_order));
    if (!q)
        return false;
    q->addBindValue(m_current);
    const bool ok = exec(q);
    q->finish();
    if (!ok)
        return false;
    if (m_writes)
        ++*m_writes;
    m_rowIds.reset();
    m_current = 0;
    m_rowLoaded = false;
    const int count = int(rowIds().size());
    if (count > 0)
        setRowNumber(std::min(number, count));
    return true;
}

bool Table::setSort(const QString &column)
{
    QString col;
    if (!column.isEmpty()) {
        col = columnName(column);
        if (col.isEmpty()) {
            m_lastError = QStringLiteral("нет столбца %1").arg(column);
            return false;
        }
    }
    m_sortColumn = col;
    m_rowIds.reset();
    m_rowIndex = -1;
    return true;
}

bool Table::setFilter(const QString &expression, QString *error)
{
    QString why;
    const auto parsed = FilterExpression::parse(
        expression, [this](const QString &name) { return columnName(name); }, &why);
    FilterSql typed = parsed ? *parsed : FilterSql();
    if (!parsed || !typeFilterValues(typed, [this](const QString &name) -> std::optional<ColumnType> {
            const auto it = m_columnIndex.constFind(name.toLower());
            return it == m_columnIndex.cend() ? std::nullopt : std::optional<ColumnType>(m_columns.at(*it).type);
        }, &why)) {
        m_lastError = why;
        if (error)
            *error = why;
        return false;
    }
    m_filter = typed;
    m_rowIds.reset();
    first();
    return true;
}

void Table::clearFilter()
{
    m_filter = {};
    m_rowIds.reset();
    m_rowIndex = -1;
}

bool Table::addColumn(const QString &name, ColumnType type, int width, QString *error)
{
    auto failWith = [&](const QString &why) {
        m_lastError = why;
        if (error)
            *error = why;
        return false;
    };
    if (!m_open)
        return failWith(QStringLiteral("таблица %1 не открыта").arg(m_name));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 64)
        return failWith(QStringLiteral("недопустимое имя столбца"));
    for (const QChar c : trimmed) {
        if (c.category() == QChar::Other_Control || c.isSurrogate())
            return failWith(QStringLiteral("недопустимое имя столбца"));
    }
    if (hasColumn(trimmed))
        return failWith(QStringLiteral("столбец %1 уже есть").arg(trimmed));
    const QString sqlType = Dialect(m_db).declaredType(type, width);
    if (type == ColumnType::AutoNumber)
        return failWith(QStringLiteral("столбец-счетчик нельзя добавить к готовой таблице"));
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(m_quotedName, Schema::quoted(trimmed), sqlType)))
        return failWith(q.lastError().text());
    m_statements.clear(); // row statements know the old column list
    m_rowLoaded = false;
    return readCatalogue(error);
}

} // namespace mervok::store
