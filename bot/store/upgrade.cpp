#include "bot/store/upgrade.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "bot/store/database.h"
#include "bot/store/dialect.h"
#include "bot/store/schema.h"

namespace mervok::store {

namespace {

// The table as the file spells it, found in any letter case; empty when the file has none.
QString catalogName(const QSqlDatabase &db, const QString &declared)
{
    for (const QString &name : db.tables(QSql::AllTables)) { // views too: one cannot gain columns, and says so
        if (name.compare(declared, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    const QSqlRecord record = db.record(table);
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

bool hasColumn(const QStringList &columns, const QString &name)
{
    for (const QString &c : columns) {
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

DatabaseUpgrade::DatabaseUpgrade(Database &db, UpgradeObserver observer)
    : m_db(db)
    , m_observer(std::move(observer))
{}

QString DatabaseUpgrade::addedColumnType(const Dialect &dialect, ColumnType type)
{
    // The types a new database is created with on this engine, so that an upgraded database lists
    // like a new one. A counter cannot be added to a table that has rows.
    return type == ColumnType::AutoNumber ? QString() : dialect.declaredType(type);
}

QVariant DatabaseUpgrade::emptyValue(ColumnType type, const QDateTime &now)
{
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Memo: return QStringLiteral("Не указано");
    case ColumnType::Integer: return 0;
    case ColumnType::YesNo: return true;
    case ColumnType::DateTime: return now;
    case ColumnType::AutoNumber: return {};
    }
    return QStringLiteral("-");
}

bool DatabaseUpgrade::upgradeDatabase()
{
    m_added.clear();
    m_lastError.clear();
    if (!m_db.isOpen()) {
        m_lastError = QStringLiteral("база данных не открыта");
        return false;
    }
    for (const TableDef &def : Schema::tables()) {
        if (!upgradeTable(def.id))
            return false;
    }
    m_db.setUpgraded(true);
    return true;
}

bool DatabaseUpgrade::upgradeTable(TableId id)
{
    const TableDef &def = Schema::table(id);
    QSqlDatabase sql = m_db.connection();
    if (!sql.isOpen()) {
        m_lastError = QStringLiteral("база данных не открыта");
        return false;
    }
    if (m_observer.tableLine)
        m_observer.tableLine(QStringLiteral("Обновление таблицы \"%1\"").arg(def.name));
    const QString name = catalogName(sql, def.name);
    if (name.isEmpty())
        return true; // the opening of the tables reports a table the file lacks

    const QStringList present = columnsOf(sql, name);
    QList<ColumnDef> missing;
    for (const ColumnDef &c : def.columns) {
        if (!hasColumn(present, c.name))
            missing.append(c);
    }
    if (missing.isEmpty())
        return true;

    // All of a table's new columns or none: an interrupted upgrade leaves the table as it was.
    if (!sql.transaction()) {
        m_lastError = sql.lastError().text();
        return false;
    }
    const int maximum = int(def.columns.size()) - 1;
    int position = maximum - int(missing.size());
    if (m_observer.progress)
        m_observer.progress(position, maximum);
    QStringList addedHere;
    for (const ColumnDef &c : missing) {
        if (m_observer.progress)
            m_observer.progress(++position, maximum);
        if (!addMissingColumn(name, c.name, c.type)) {
            sql.rollback();
            return false;
        }
        addedHere.append(def.name + u'.' + c.name);
    }
    if (!sql.commit()) {
        m_lastError = sql.lastError().text();
        sql.rollback();
        return false;
    }
    m_added += addedHere;
    return true;
}

bool DatabaseUpgrade::addMissingColumn(const QString &table, const QString &column, ColumnType type)
{
    if (m_observer.tableLine)
        m_observer.tableLine(QStringLiteral("Обновление таблицы \"%1\"").arg(table));
    if (m_observer.columnLine)
        m_observer.columnLine(QStringLiteral("Добавление поля \"%1\"...").arg(column));
    if (m_observer.eventLog)
        m_observer.eventLog(QStringLiteral("Добавление поля \"%1\"").arg(column));

    const QString sqlType = addedColumnType(Dialect(m_db.connection()), type);
    QString why;
    if (sqlType.isEmpty()) {
        why = QStringLiteral("столбец-счетчик нельзя добавить к готовой таблице");
    } else {
        QSqlQuery q(m_db.connection());
        if (q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                       .arg(Schema::quoted(table), Schema::quoted(column), sqlType)))
            return true;
        why = q.lastError().text();
    }
    m_lastError = why;
    if (m_observer.error) {
        // The four parts the error list's "stack" detail reads: where, what, of which kind, when.
        m_observer.error(table, QStringLiteral("Апгрейд не удался   <a href=\"stack") + QStringLiteral("DatabaseUpgrade::addMissingColumn")
                                    + u'|' + why + QStringLiteral(". Last Table: ") + table
                                    + QStringLiteral(". Last Field: ") + column + QStringLiteral("|QSqlError|")
                                    + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)
                                    + QStringLiteral("\">[Подробности]</a>"));
    }
    return false;
}

int fillEmptyValues(Database &db, TableId id, const QDateTime &now)
{
    Rows &rows = db.rows(id);
    if (!rows.isOpen())
        return 0;
    int filled = 0;
    for (const ColumnDef &c : Schema::table(id).columns) {
        const QVariant value = DatabaseUpgrade::emptyValue(c.type, now);
        if (!value.isValid())
            continue;
        const Field field = Field::named(c.name);
        const int n = rows.updateAll(Condition::isEmpty(field), {{field, value}});
        if (n > 0)
            filled += n;
    }
    return filled;
}

} // namespace mervok::store
