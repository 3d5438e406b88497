#include "bot/store/tabletransfer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "bot/store/database.h"
#include "bot/store/dialect.h"
#include "bot/store/persistedtable.h"
#include "bot/store/rows.h"
#include "bot/store/schema.h"

namespace mervok::store {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The declared columns the file's table has, in declared order.
QList<PersistedTable::Column> presentColumns(const QSqlDatabase &db, const TableDef &def)
{
    const QSqlRecord record = db.record(def.name);
    QList<PersistedTable::Column> columns;
    for (const PersistedTable::Column &c : PersistedTable::columnsOf(def)) {
        if (record.indexOf(c.name) >= 0)
            columns.append(c);
    }
    return columns;
}

QVariant fileValue(const QVariant &stored, ColumnType type)
{
    if (stored.isNull())
        return {};
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::AutoNumber: return stored.toLongLong();
    case ColumnType::YesNo: return stored.toLongLong() != 0;
    case ColumnType::DateTime: {
        QDateTime t = stored.typeId() == QMetaType::QDateTime ? stored.toDateTime()
                                                              : QDateTime::fromString(stored.toString(), Qt::ISODate);
        if (!t.isValid())
            t = QDateTime(QDate::fromString(stored.toString(), Qt::ISODate), QTime(0, 0));
        return t.isValid() ? QVariant(QDateTime(t.date(), t.time(), Qt::UTC)) : QVariant();
    }
    default: return stored.toString();
    }
}

} // namespace

int TableTransfer::columnCount(TableId id) const
{
    const QSqlDatabase sql = m_db.connection();
    return sql.isOpen() ? sql.record(Schema::table(id).name).count() : 0;
}

bool TableTransfer::read(TableId id, PersistedTable *out, QString *error)
{
    const TableDef &def = Schema::table(id);
    QSqlDatabase sql = m_db.connection();
    if (!sql.isOpen())
        return fail(error, QStringLiteral("база данных не открыта"));
    PersistedTable file;
    file.columns = presentColumns(sql, def);
    if (file.columns.isEmpty())
        return fail(error, QStringLiteral("в базе данных нет таблицы %1").arg(def.name));
    QStringList names;
    for (const PersistedTable::Column &c : file.columns)
        names.append(Schema::quoted(c.name));
    QSqlQuery q(sql);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(names.join(u','), Schema::quoted(def.name), Dialect(sql).orderColumn())))
        return fail(error, q.lastError().text());
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < file.columns.size(); ++i)
            row.append(fileValue(q.value(i), file.columns.at(i).type));
        file.rows.append(row);
    }
    *out = std::move(file);
    return true;
}

bool TableTransfer::exportTable(TableId id, const QString &path, QString *error)
{
    PersistedTable file;
    return read(id, &file, error) && file.save(path, error);
}

bool TableTransfer::importTable(TableId id, const QString &path, QString *error)
{
    const std::optional<PersistedTable> file = PersistedTable::load(path, error);
    return file && importTable(id, *file, error);
}

bool TableTransfer::importTable(TableId id, const PersistedTable &file, QString *error)
{
    const TableDef &def = Schema::table(id);
    if (!file.fitsTable(def, error))
        return false;
    QSqlDatabase sql = m_db.connection();
    if (!sql.isOpen())
        return fail(error, QStringLiteral("база данных не открыта"));
    const QSqlRecord record = sql.record(def.name);
    QStringList names, marks;
    QList<ColumnType> types;
    for (const PersistedTable::Column &c : file.columns) {
        // fitsTable matched the name to a declared column; the file's table must have it too.
        const std::optional<Column> declared = Schema::findColumn(id, c.name);
        if (!declared || record.indexOf(c.name) < 0)
            return fail(error, QStringLiteral("в таблице %1 нет столбца %2").arg(def.name, c.name));
        names.append(Schema::quoted(QString::fromLatin1(declared->name)));
        marks.append(QStringLiteral("?"));
        types.append(declared->type);
    }

    const bool wasOpen = m_db.rows(id).isOpen();
    if (wasOpen)
        m_db.closeTable(id);
    auto reopen = [&] {
        if (wasOpen)
            m_db.reopenTable(id);
    };
    if (!sql.transaction()) {
        reopen();
        return fail(error, sql.lastError().text());
    }
    auto rollBack = [&](const QString &why) {
        sql.rollback();
        reopen();
        return fail(error, QStringLiteral("Таблица %1 не изменена: %2").arg(def.name, why));
    };
    const Dialect dialect(sql);
    QSqlQuery q(sql);
    if (!q.exec(QStringLiteral("DELETE FROM %1").arg(Schema::quoted(def.name))))
        return rollBack(q.lastError().text());
    if (!names.isEmpty()) {
        if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(Schema::quoted(def.name), names.join(u','), marks.join(u','))))
            return rollBack(q.lastError().text());
        int number = 0;
        for (const QVariantList &row : file.rows) {
            ++number;
            for (int i = 0; i < names.size(); ++i)
                q.bindValue(i, dialect.storable(storableValue(row.value(i), types.at(i))));
            if (!q.exec())
                return rollBack(QStringLiteral("строка %1: %2").arg(number).arg(q.lastError().text()));
        }
    }
    // New rows go on numbering after the imported ones.
    QString why;
    if (!dialect.followExplicitIds(sql, def, &why))
        return rollBack(why);
    if (!sql.commit())
        return rollBack(sql.lastError().text());
    reopen();
    return true;
}

} // namespace mervok::store
