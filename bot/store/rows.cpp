#include "bot/store/rows.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>

#include "bot/store/connectionguard.h"
#include "bot/store/dialect.h"
#include "bot/store/names.h"
#include "bot/store/schema.h"

// A row's identity and the natural order are the engine's ordering column (SQLite's rowid, a
// hidden column elsewhere, see dialect.h); nothing above this file sees either.

namespace mervok::store {

void setValue(Values &values, const Field &column, const QVariant &value)
{
    for (auto &[field, old] : values) {
        if (field.name() == column.name()) {
            old = value;
            return;
        }
    }
    values.append({column, value});
}

QVariant storableValue(const QVariant &value, ColumnType type)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        break;
    }
    // An empty text in a number or date column is an empty field: the server cannot hold it as such,
    // and the file would keep a text that reads as neither.
    if ((type == ColumnType::Integer || type == ColumnType::DateTime) && value.metaType().id() == QMetaType::QString
        && value.toString().trimmed().isEmpty())
        return QVariant();
    // A moment written as text is kept in the one form that compares correctly as text too.
    if (type == ColumnType::DateTime && value.metaType().id() == QMetaType::QString) {
        if (const std::optional<QVariant> when = filterValue(value, type))
            return *when;
    }
    if (type == ColumnType::YesNo && value.metaType().id() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        if (s.compare(u"true", Qt::CaseInsensitive) == 0 || s == u"-1")
            return 1;
        if (s.compare(u"false", Qt::CaseInsensitive) == 0 || s.isEmpty())
            return 0;
    }
    return value;
}

// --- Field -------------------------------------------------------------------------------------

const QString &Field::nameOf(const Column &column)
{
    // Keyed by the declaration's text, which exists once in the program.
    thread_local QHash<const char *, QString> names;
    auto it = names.find(column.name);
    if (it == names.end())
        it = names.insert(column.name, column.qname());
    return *it;
}

// --- Row ---------------------------------------------------------------------------------------

namespace {

// Every name under its own spelling and in lower case, so a lookup seldom has to lower a name.
std::shared_ptr<QHash<QString, int>> indexOfNames(const QStringList &names)
{
    auto index = std::make_shared<QHash<QString, int>>();
    for (int i = 0; i < names.size(); ++i) {
        index->insert(names.at(i), i);
        index->insert(names.at(i).toLower(), i);
    }
    return index;
}

} // namespace

int Row::indexOf(const Field &column) const
{
    if (!m_index)
        return -1;
    auto it = m_index->constFind(column.name());
    if (it == m_index->cend())
        it = m_index->constFind(column.name().toLower());
    return it == m_index->cend() ? -1 : *it;
}

QVariant Row::value(const Field &column) const
{
    if (!m_index)
        return QVariant();
    const int i = indexOf(column);
    if (i < 0) {
        if (column.isDeclared())
            reportUnknownName(QStringLiteral("column \"%1\" was not read").arg(column.name()));
        return QVariant();
    }
    return m_values.value(i);
}

void Row::set(const Field &column, const QVariant &value)
{
    const int i = indexOf(column);
    if (i >= 0 && i < m_values.size())
        m_values[i] = value;
}

qlonglong Row::integer(const Field &column, qlonglong fallback) const
{
    bool ok = false;
    const qlonglong n = value(column).toLongLong(&ok);
    return ok ? n : fallback;
}

bool Row::boolean(const Field &column) const
{
    const QVariant v = value(column);
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(u"true", Qt::CaseInsensitive) == 0 || (s.toLongLong() != 0);
    }
    return v.toLongLong() != 0;
}

QStringList Row::columnNames() const
{
    return m_names;
}

// --- Condition ---------------------------------------------------------------------------------

Condition Condition::equals(const Field &column, const QVariant &value)
{
    Condition c;
    c.m_parts.append({Part::Equals, column, value, {}});
    return c;
}

Condition Condition::notEquals(const Field &column, const QVariant &value)
{
    Condition c;
    c.m_parts.append({Part::NotEquals, column, value, {}});
    return c;
}

Condition Condition::greaterThan(const Field &column, const QVariant &value)
{
    Condition c;
    c.m_parts.append({Part::Greater, column, value, {}});
    return c;
}

Condition Condition::isEmpty(const Field &column)
{
    Condition c;
    c.m_parts.append({Part::Empty, column, {}, {}});
    return c;
}

Condition Condition::matchesText(const Field &column, const QString &text, TextMatch match, Qt::CaseSensitivity cs)
{
    Condition c;
    c.m_parts.append({Part::Text, column, text, {}, match, cs});
    return c;
}

std::optional<Condition>
Condition::expression(const QString &text, const std::function<QString(const QString &)> &columnName, QString *error)
{
    const auto parsed = FilterExpression::parse(text, columnName, error);
    if (!parsed)
        return std::nullopt;
    Condition c;
    if (!parsed->where.isEmpty())
        c.m_parts.append({Part::Expression, Field::named(QString()), {}, *parsed});
    return c;
}

Condition Condition::operator&&(const Condition &other) const
{
    Condition c = *this;
    c.m_parts += other.m_parts;
    return c;
}

// --- Rows --------------------------------------------------------------------------------------

bool readTableColumns(const QSqlDatabase &db, const Dialect &dialect, const QString &table, QList<ColumnInfo> *columns,
                      QString *error)
{
    columns->clear();
    QList<Dialect::CatalogueColumn> catalogue;
    if (!dialect.readColumns(db, table, &catalogue, error))
        return false;
    for (const Dialect::CatalogueColumn &c : catalogue)
        columns->append(ColumnInfo{c.name, c.type});
    if (columns->isEmpty()) {
        if (error)
            *error = QStringLiteral("нет таблицы %1").arg(table);
        return false;
    }
    return true;
}

Rows::Rows(const QSqlDatabase &db, TableId table, quint64 *writes, ConnectionGuard *guard)
    : m_db(db), m_id(table), m_name(Schema::table(table).name), m_quotedName(Schema::quoted(m_name)), m_writes(writes)
    , m_guard(guard), m_dialect(std::make_shared<Dialect>(db)), kNaturalOrder(m_dialect->orderColumn())
{}

bool Rows::open(QString *error)
{
    close();
    if (!m_db.isOpen()) {
        m_lastError = QStringLiteral("база данных не открыта");
        if (error)
            *error = m_lastError;
        return false;
    }
    if (!reloadColumns(error))
        return false;
    m_open = true;
    return true;
}

void Rows::close()
{
    m_statements.clear();
    m_open = false;
}

bool Rows::reloadColumns(QString *error)
{
    m_statements.clear();
    m_rowIndexes.clear();
    m_columns.clear();
    auto index = std::make_shared<QHash<QString, int>>();
    const bool read = readTableColumns(m_db, *m_dialect, m_name, &m_columns, &m_lastError);
    for (int i = 0; i < m_columns.size(); ++i) {
        index->insert(m_columns.at(i).name, i);
        index->insert(m_columns.at(i).name.toLower(), i);
    }
    m_index = index;
    if (!read) {
        if (error)
            *error = m_lastError;
        return false;
    }
    return true;
}

QString Rows::columnName(const QString &column) const
{
    if (!m_index)
        return {};
    const auto it = m_index->constFind(column.toLower());
    return it == m_index->cend() ? QString() : m_columns.at(*it).name;
}

QStringList Rows::missingColumns() const
{
    QStringList missing;
    for (const ColumnDef &c : Schema::table(m_id).columns) {
        if (columnName(c.name).isEmpty())
            missing.append(c.name);
    }
    return missing;
}

std::shared_ptr<const QHash<QString, int>> Rows::indexFor(const QStringList &names) const
{
    // The same few column lists are read again and again; each gets its index once.
    const QString key = names.join(u'\x1f');
    auto it = m_rowIndexes.find(key);
    if (it == m_rowIndexes.end())
        it = m_rowIndexes.insert(key, indexOfNames(names));
    return *it;
}

int Rows::position(const Field &column, bool reportMissing) const
{
    if (m_index) {
        auto it = m_index->constFind(column.name());
        if (it == m_index->cend())
            it = m_index->constFind(column.name().toLower());
        if (it != m_index->cend())
            return *it;
    }
    m_lastError = QStringLiteral("нет столбца %1").arg(column.name());
    // A declared column the open table lacks: the start-up check refuses such a file, so reaching
    // here means code named a column of another table.
    if (reportMissing && column.isDeclared() && m_open)
        reportUnknownName(QStringLiteral("column \"%1\" of table %2").arg(column.name(), m_name));
    return -1;
}

void Rows::failed(const QSqlQuery &q) const
{
    m_lastError = q.lastError().text();
    if (m_guard)
        m_guard->statementFailed(m_db, q.lastError());
}

bool Rows::refusedWhileDisconnected() const
{
    if (!m_guard || !m_guard->lost())
        return false;
    m_lastError = QStringLiteral("нет соединения с базой данных");
    m_guard->refuse();
    return true;
}

QSqlQuery *Rows::prepared(const QString &sql) const
{
    if (refusedWhileDisconnected())
        return nullptr;
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            failed(q);
            return nullptr;
        }
        it = m_statements.insert(sql, q);
    }
    return &it.value();
}

bool Rows::exec(QSqlQuery *q, const QVariantList &bound) const
{
    if (!q || refusedWhileDisconnected())
        return false;
    for (const QVariant &v : bound)
        q->addBindValue(v);
    if (!q->exec()) {
        failed(*q);
        return false;
    }
    return true;
}

QVariant Rows::storable(const QVariant &value, int position) const
{
    return m_dialect->storable(storableValue(value, m_columns.at(position).type));
}

// LIKE only where the case is folded: there both sides are lowered by the same function, so
// the engines' own rules for LIKE and letter case do not matter. The text's wildcards and the
// escape character are escaped; the text itself is always a bound value.
QString Rows::textMatchSql(const QString &column, const Condition::Part &part, QVariantList &bound) const
{
    const QString value = QStringLiteral("CAST(%1 AS TEXT)").arg(column);
    QString text = part.value.toString();
    if (part.cs == Qt::CaseInsensitive) {
        text = text.toLower();
        text.replace(u'\\', QStringLiteral("\\\\"));
        text.replace(u'%', QStringLiteral("\\%"));
        text.replace(u'_', QStringLiteral("\\_"));
        if (part.match != TextMatch::Whole)
            text += u'%';
        if (part.match == TextMatch::Contains)
            text.prepend(u'%');
        bound.append(text);
        return QStringLiteral("%1(%2) LIKE ? ESCAPE '\\'").arg(m_dialect->lowerFunction(), value);
    }
    switch (part.match) {
    case TextMatch::Whole:
        bound.append(text);
        return value + QStringLiteral(" = ?");
    case TextMatch::Prefix:
        bound.append(text);
        bound.append(text);
        return QStringLiteral("substr(%1, 1, length(CAST(? AS TEXT))) = ?").arg(value);
    case TextMatch::Contains:
        bound.append(text);
        return m_dialect->positionSql(value, QStringLiteral("?")) + QStringLiteral(" > 0");
    }
    return QStringLiteral("0");
}

QString Rows::whereSql(const Condition &where, QVariantList &bound) const
{
    QStringList parts;
    for (const Condition::Part &p : where.m_parts) {
        if (p.kind == Condition::Part::Expression) {
            FilterSql typed = p.filter;
            const bool fits = typeFilterValues(typed, [this](const QString &column) -> std::optional<ColumnType> {
                const int pos = position(Field::named(column), false);
                return pos < 0 ? std::nullopt : std::optional<ColumnType>(m_columns.at(pos).type);
            });
            if (!fits) {
                parts.append(QStringLiteral("1 = 0")); // text compared with a date or a number matches nothing
                continue;
            }
            parts.append(u'(' + typed.where + u')');
            bound += typed.values;
            continue;
        }
        const int pos = position(p.column);
        if (pos < 0) {
            parts.append(QStringLiteral("1 = 0")); // an unknown column matches nothing
            continue;
        }
        const QString name = Schema::quoted(m_columns.at(pos).name);
        switch (p.kind) {
        case Condition::Part::Equals:
            parts.append(name + QStringLiteral(" = ?"));
            bound.append(storable(p.value, pos));
            break;
        case Condition::Part::NotEquals:
            parts.append(QStringLiteral("(%1 IS NULL OR %1 <> ?)").arg(name));
            bound.append(storable(p.value, pos));
            break;
        case Condition::Part::Greater:
            parts.append(name + QStringLiteral(" > ?"));
            bound.append(storable(p.value, pos));
            break;
        case Condition::Part::Empty:
            parts.append(m_dialect->emptyTest(name, m_columns.at(pos).type));
            break;
        case Condition::Part::Text:
            parts.append(textMatchSql(name, p, bound));
            break;
        case Condition::Part::Expression:
            break;
        }
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QString Rows::selectList(std::initializer_list<Field> columns, QStringList &names) const
{
    QStringList quoted;
    if (columns.size() == 0) {
        for (const ColumnInfo &c : m_columns) {
            names.append(c.name);
            quoted.append(Schema::quoted(c.name));
        }
    } else {
        for (const Field &f : columns) {
            const int pos = position(f);
            if (pos < 0)
                continue;
            names.append(m_columns.at(pos).name);
            quoted.append(Schema::quoted(m_columns.at(pos).name));
        }
    }
    return quoted.isEmpty() ? QString() : u',' + quoted.join(u',');
}

Row Rows::makeRow(const QSqlQuery &q, const QStringList &names, int firstValue, qint64 id) const
{
    Row row;
    row.m_id = RowId(id);
    row.m_names = names;
    const bool tableOrder = names.size() == m_columns.size()
                            && std::equal(names.cbegin(), names.cend(), m_columns.cbegin(),
                                          [](const QString &n, const ColumnInfo &c) { return n == c.name; });
    if (tableOrder) {
        row.m_index = m_index; // every column in the table's order: share the table's index
    } else {
        row.m_index = indexFor(names);
    }
    row.m_values.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        row.m_values.append(q.value(firstValue + i));
    return row;
}

Row Rows::read(const Key &key, std::initializer_list<Field> columns) const
{
    if (!m_open)
        return {};
    QStringList names;
    const QString select = selectList(columns, names);
    QVariantList bound;
    const QString where = whereSql(Condition(key), bound);
    QSqlQuery *q = prepared(
        QStringLiteral("SELECT %1%2 FROM %3%4 ORDER BY %1 LIMIT 1").arg(kNaturalOrder, select, m_quotedName, where));
    Row row;
    if (exec(q, bound) && q->next())
        row = makeRow(*q, names, 1, q->value(0).toLongLong());
    if (q)
        q->finish();
    return row;
}

Row Rows::read(RowId id, std::initializer_list<Field> columns) const
{
    if (!m_open || !id.isValid())
        return {};
    QStringList names;
    const QString select = selectList(columns, names);
    QSqlQuery *q =
        prepared(QStringLiteral("SELECT %1%2 FROM %3 WHERE %1 = ?").arg(kNaturalOrder, select, m_quotedName));
    Row row;
    if (exec(q, {id.m_id}) && q->next())
        row = makeRow(*q, names, 1, q->value(0).toLongLong());
    if (q)
        q->finish();
    return row;
}

QVariant Rows::value(const Key &key, const Field &column) const
{
    const Row row = read(key, {column});
    return row.exists() ? row.value(column) : QVariant();
}

bool Rows::exists(const Condition &where) const
{
    if (!m_open)
        return false;
    QVariantList bound;
    const QString w = whereSql(where, bound);
    QSqlQuery *q = prepared(QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(m_quotedName, w));
    const bool found = exec(q, bound) && q->next();
    if (q)
        q->finish();
    return found;
}

QString Rows::setList(const Values &values, QVariantList &bound) const
{
    QStringList sets;
    for (const auto &[field, value] : values) {
        const int pos = position(field);
        if (pos < 0)
            return {};
        sets.append(Schema::quoted(m_columns.at(pos).name) + QStringLiteral(" = ?"));
        bound.append(storable(value, pos));
    }
    return sets.join(QStringLiteral(", "));
}

std::optional<qint64> Rows::firstId(const Key &key) const
{
    const Row row = read(key, {key.column});
    if (!row.exists())
        return std::nullopt;
    return row.id().m_id;
}

bool Rows::update(const Key &key, const Values &values)
{
    if (!m_open || values.isEmpty())
        return false;
    QVariantList bound;
    const QString sets = setList(values, bound);
    if (sets.isEmpty())
        return false;
    QVariantList keyBound;
    const QString where = whereSql(Condition(key), keyBound);
    bound += keyBound;
    // The first row with the key, chosen and written by one statement.
    QSqlQuery *q = prepared(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = (SELECT %3 FROM %1%4 ORDER BY %3 LIMIT 1)")
                                .arg(m_quotedName, sets, kNaturalOrder, where));
    const bool ok = exec(q, bound) && q->numRowsAffected() > 0;
    if (q)
        q->finish();
    if (ok)
        wrote();
    return ok;
}

bool Rows::update(RowId id, const Values &values)
{
    if (!m_open || !id.isValid() || values.isEmpty())
        return false;
    QVariantList bound;
    const QString sets = setList(values, bound);
    if (sets.isEmpty())
        return false;
    bound.append(id.m_id);
    QSqlQuery *q = prepared(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_quotedName, sets, kNaturalOrder));
    const bool ok = exec(q, bound) && q->numRowsAffected() > 0;
    if (q)
        q->finish();
    if (ok)
        wrote();
    return ok;
}

int Rows::updateAll(const Condition &where, const Values &values)
{
    if (!m_open || values.isEmpty())
        return -1;
    QVariantList bound;
    const QString sets = setList(values, bound);
    if (sets.isEmpty())
        return -1;
    const QString w = whereSql(where, bound);
    QSqlQuery *q = prepared(QStringLiteral("UPDATE %1 SET %2%3").arg(m_quotedName, sets, w));
    const int n = exec(q, bound) ? q->numRowsAffected() : -1;
    if (q)
        q->finish();
    if (n > 0)
        wrote();
    return n;
}

bool Rows::addWithin(const Key &key, const Field &column, qint64 delta, qint64 minimum, qint64 maximum)
{
    const int pos = position(column);
    const auto id = m_open && pos >= 0 ? firstId(key) : std::nullopt;
    if (!id)
        return false;
    // The typed parameters let both SQLite and PostgreSQL compare in 64 bits; the guard is checked
    // by the statement that writes, so two charges can never both pass on one balance.
    const QString c = QStringLiteral("COALESCE(%1, 0)").arg(Schema::quoted(m_columns.at(pos).name));
    QSqlQuery *q = prepared(QStringLiteral("UPDATE %1 SET %2 = %3 + CAST(? AS BIGINT) WHERE %4 = ? AND %3 + CAST(? AS "
                                           "BIGINT) BETWEEN CAST(? AS BIGINT) AND CAST(? AS BIGINT)")
                                .arg(m_quotedName, Schema::quoted(m_columns.at(pos).name), c, kNaturalOrder));
    const bool ok = exec(q, {delta, *id, delta, minimum, maximum}) && q->numRowsAffected() == 1;
    if (q)
        q->finish();
    if (ok)
        wrote();
    return ok;
}

bool Rows::moveBetween(const Key &from, const Key &to, const Field &column, qint64 amount, qint64 minimum,
                       qint64 maximum)
{
    const int pos = position(column);
    const auto source = m_open && pos >= 0 ? firstId(from) : std::nullopt;
    const auto target = source ? firstId(to) : std::nullopt;
    if (!target)
        return false;
    const QString name = Schema::quoted(m_columns.at(pos).name);
    const QString c = QStringLiteral("COALESCE(%1, 0)").arg(name);
    if (*source == *target) {
        QVariantList bound{*source, amount, minimum};
        QSqlQuery *q = prepared(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 - CAST(? AS BIGINT) >= CAST(? AS BIGINT)")
                                    .arg(m_quotedName, kNaturalOrder, c));
        const bool ok = exec(q, bound) && q->next();
        if (q)
            q->finish();
        return ok;
    }
    // One statement writes both rows, and only while the source can pay and the target can hold it.
    QSqlQuery *q = prepared(
        QStringLiteral("UPDATE %1 SET %2 = %3 + CASE WHEN %4 = ? THEN CAST(? AS BIGINT) ELSE CAST(? AS BIGINT) END "
                       "WHERE %4 IN (?, ?) "
                       "AND (SELECT %3 FROM %1 WHERE %4 = ?) - CAST(? AS BIGINT) >= CAST(? AS BIGINT) "
                       "AND (SELECT %3 FROM %1 WHERE %4 = ?) + CAST(? AS BIGINT) <= CAST(? AS BIGINT)")
            .arg(m_quotedName, name, c, kNaturalOrder));
    const bool ok = exec(q, {*source, -amount, amount, *source, *target, *source, amount, minimum, *target, amount,
                             maximum})
                    && q->numRowsAffected() == 2;
    if (q)
        q->finish();
    if (ok)
        wrote();
    return ok;
}

int Rows::copyColumn(const Field &from, const Field &to)
{
    const int source = position(from);
    const int target = position(to);
    if (!m_open || source < 0 || target < 0)
        return -1;
    QSqlQuery *q = prepared(
        QStringLiteral("UPDATE %1 SET %2 = %3")
            .arg(m_quotedName, Schema::quoted(m_columns.at(target).name), Schema::quoted(m_columns.at(source).name)));
    const int n = exec(q, {}) ? q->numRowsAffected() : -1;
    if (q)
        q->finish();
    if (n > 0)
        wrote();
    return n;
}

RowId Rows::append(const Values &values)
{
    if (!m_open)
        return {};
    QStringList names;
    QVariantList bound;
    for (const auto &[field, value] : values) {
        const int pos = position(field);
        if (pos < 0)
            return {};
        names.append(Schema::quoted(m_columns.at(pos).name));
        bound.append(storable(value, pos));
    }
    QString sql = names.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedName)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(m_quotedName, names.join(QStringLiteral(", ")),
                                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    QSqlQuery q(m_db);
    sql += m_dialect->insertSuffix();
    if (refusedWhileDisconnected())
        return {};
    if (!q.prepare(sql)) {
        failed(q);
        return {};
    }
    if (!exec(&q, bound))
        return {};
    wrote();
    return RowId(m_dialect->insertedId(q));
}

bool Rows::remove(const Key &key)
{
    const auto id = firstId(key);
    return id && remove(RowId(*id));
}

bool Rows::remove(RowId id)
{
    if (!m_open || !id.isValid())
        return false;
    QSqlQuery *q = prepared(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_quotedName, kNaturalOrder));
    const bool ok = exec(q, {id.m_id}) && q->numRowsAffected() > 0;
    if (q)
        q->finish();
    if (ok)
        wrote();
    return ok;
}

int Rows::count(const Condition &where) const
{
    if (!m_open)
        return 0;
    QVariantList bound;
    const QString w = whereSql(where, bound);
    QSqlQuery *q = prepared(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(m_quotedName, w));
    int n = 0;
    if (exec(q, bound) && q->next())
        n = q->value(0).toInt();
    if (q)
        q->finish();
    return n;
}

QVariantList Rows::list(const Field &column, const Condition &where, std::optional<Field> orderBy) const
{
    QVariantList out;
    Selection s{where, {column}, orderBy, false, 0};
    forEach(s, [&](const Row &row) {
        out.append(row.values().value(0));
        return true;
    });
    return out;
}

QVariant Rows::maximum(const Field &column) const
{
    const int pos = position(column);
    if (!m_open || pos < 0)
        return {};
    QSqlQuery *q =
        prepared(QStringLiteral("SELECT MAX(%1) FROM %2").arg(Schema::quoted(m_columns.at(pos).name), m_quotedName));
    QVariant v;
    if (exec(q, {}) && q->next())
        v = q->value(0);
    if (q)
        q->finish();
    return v;
}

QList<std::pair<QVariant, int>> Rows::countBy(const Field &column, const Condition &where) const
{
    QList<std::pair<QVariant, int>> out;
    const int pos = position(column);
    if (!m_open || pos < 0)
        return out;
    QVariantList bound;
    const QString w = whereSql(where, bound);
    const QString name = Schema::quoted(m_columns.at(pos).name);
    QSqlQuery *q = prepared(QStringLiteral("SELECT %1, COUNT(*) FROM %2%3 GROUP BY %1").arg(name, m_quotedName, w));
    if (exec(q, bound)) {
        while (q->next())
            out.append({q->value(0), q->value(1).toInt()});
    }
    if (q)
        q->finish();
    return out;
}

void Rows::forEach(const Selection &selection, const std::function<bool(const Row &)> &fn) const
{
    if (!m_open)
        return;
    QStringList names;
    QStringList quoted;
    if (selection.columns.isEmpty()) {
        for (const ColumnInfo &c : m_columns) {
            names.append(c.name);
            quoted.append(Schema::quoted(c.name));
        }
    } else {
        for (const Field &f : selection.columns) {
            const int pos = position(f);
            if (pos < 0)
                return;
            names.append(m_columns.at(pos).name);
            quoted.append(Schema::quoted(m_columns.at(pos).name));
        }
    }
    QVariantList bound;
    const QString where = whereSql(selection.where, bound);
    QString order = kNaturalOrder;
    if (selection.orderBy) {
        const int pos = position(*selection.orderBy);
        if (pos < 0)
            return;
        order = Schema::quoted(m_columns.at(pos).name) +
                (selection.descending ? QStringLiteral(" DESC, ") : QStringLiteral(", ")) + kNaturalOrder;
    }
    QString sql = QStringLiteral("SELECT %1,%2 FROM %3%4 ORDER BY %5")
                      .arg(kNaturalOrder, quoted.join(u','), m_quotedName, where, order);
    if (selection.limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(selection.limit);
    // Its own statement: fn may call back into this table.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (refusedWhileDisconnected())
        return;
    if (!q.prepare(sql)) {
        failed(q);
        return;
    }
    if (!exec(&q, bound))
        return;
    Row row;
    row.m_names = names;
    row.m_index = indexFor(names);
    row.m_values.resize(names.size());
    while (q.next()) {
        row.m_id = RowId(q.value(0).toLongLong());
        // Filled in place: a walk over every user allocates nothing per row.
        for (int i = 0; i < names.size(); ++i)
            row.m_values[i] = q.value(1 + i);
        if (!fn(row))
            break;
    }
}

RowId Rows::idAt(int number) const
{
    if (!m_open || number < 1)
        return {};
    QSqlQuery *q =
        prepared(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1 OFFSET ?").arg(kNaturalOrder, m_quotedName));
    RowId id;
    if (exec(q, {number - 1}) && q->next())
        id = RowId(q->value(0).toLongLong());
    if (q)
        q->finish();
    return id;
}

int Rows::numberOf(RowId id) const
{
    if (!m_open || !id.isValid())
        return 0;
    QSqlQuery *q =
        prepared(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <= ? AND EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)")
                     .arg(m_quotedName, kNaturalOrder));
    int n = 0;
    if (exec(q, {id.m_id, id.m_id}) && q->next())
        n = q->value(0).toInt();
    if (q)
        q->finish();
    return n;
}

QList<RowId> Rows::ids(const Condition &where) const
{
    QList<RowId> out;
    if (!m_open)
        return out;
    QVariantList bound;
    const QString w = whereSql(where, bound);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (refusedWhileDisconnected())
        return out;
    if (!q.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1").arg(kNaturalOrder, m_quotedName, w))) {
        failed(q);
        return out;
    }
    if (!exec(&q, bound))
        return out;
    while (q.next())
        out.append(RowId(q.value(0).toLongLong()));
    return out;
}

QList<Rows::EmptyField> Rows::emptyFields(const QList<Field> &sampleColumns, int sampleLimit) const
{
    QList<EmptyField> found;
    if (!m_open || m_columns.isEmpty())
        return found;
    // Counted by the database in one pass over the rows; then, only for the columns that have
    // empty fields, the first few rows. Time and memory grow with the rows only inside SQLite.
    QStringList sums;
    for (const ColumnInfo &c : std::as_const(m_columns)) {
        const QString q = Schema::quoted(c.name);
        sums.append(QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(m_dialect->emptyTest(q, c.type)));
    }
    QSqlQuery counts(m_db);
    counts.setForwardOnly(true);
    if (!counts.exec(QStringLiteral("SELECT %1 FROM %2").arg(sums.join(u','), m_quotedName)) || !counts.next()) {
        failed(counts);
        return found;
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        const int n = counts.value(i).toInt();
        if (n > 0)
            found.append({m_columns.at(i).name, n, {}, {}});
    }
    counts.finish();
    QStringList sampleNames;
    for (const Field &f : sampleColumns) {
        const int pos = position(f);
        if (pos >= 0)
            sampleNames.append(m_columns.at(pos).name);
    }
    QStringList quotedSamples;
    for (const QString &n : std::as_const(sampleNames))
        quotedSamples.append(Schema::quoted(n));
    const auto sampleIndex = indexFor(sampleNames);
    QSqlQuery *number =
        prepared(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <= ?").arg(m_quotedName, kNaturalOrder));
    for (EmptyField &e : found) {
        const int pos = position(Field::named(e.column), false);
        const QString q = Schema::quoted(e.column);
        const QString empty = m_dialect->emptyTest(q, m_columns.at(pos).type);
        QSqlQuery sample(m_db);
        sample.setForwardOnly(true);
        if (!sample.exec(QStringLiteral("SELECT %1%2 FROM %3 WHERE %4 ORDER BY %1 LIMIT %5")
                             .arg(kNaturalOrder, quotedSamples.isEmpty() ? QString() : u',' + quotedSamples.join(u','),
                                  m_quotedName, empty)
                             .arg(sampleLimit)))
            continue;
        while (sample.next()) {
            Row row;
            row.m_names = sampleNames;
            row.m_index = sampleIndex;
            row.m_id = RowId(sample.value(0).toLongLong());
            for (int i = 0; i < sampleNames.size(); ++i)
                row.m_values.append(sample.value(1 + i));
            e.sampleRows.append(row);
        }
        for (const Row &row : std::as_const(e.sampleRows)) {
            int n = 0;
            if (exec(number, {row.m_id.m_id}) && number->next())
                n = number->value(0).toInt();
            number->finish();
            e.sampleNumbers.append(n);
        }
    }
    return found;
}

} // namespace mervok::store
