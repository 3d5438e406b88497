#include "bot/store/databasecopy.h"

#include <QDateTime>

#include "bot/store/database.h"
#include "bot/store/dialect.h"
#include "bot/store/rows.h"
#include "bot/store/schema.h"

namespace mervok::store {

namespace {

// One value as both engines can agree on it: a date by its moment, everything else by its text.
QString comparable(const QVariant &value, ColumnType type)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("\x01null");
    if (type == ColumnType::DateTime) {
        const QDateTime when = value.toDateTime();
        if (when.isValid())
            return when.toString(Qt::ISODate);
    }
    if (type == ColumnType::YesNo || type == ColumnType::Integer || type == ColumnType::AutoNumber) {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (ok)
            return QString::number(n);
    }
    return value.toString();
}

QList<QStringList> contents(const Rows &rows)
{
    QList<QStringList> all;
    const QList<ColumnInfo> columns = rows.columns();
    rows.forEach({}, [&](const Row &row) {
        QStringList values;
        for (const ColumnInfo &c : columns)
            values.append(comparable(row.value(Field::named(c.name)), c.type));
        all.append(values);
        return true;
    });
    return all;
}

} // namespace

bool copyDatabase(Database &from, Database &to, const CopyProgress &progress, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!from.isOpen() || !to.isOpen())
        return fail(QStringLiteral("база данных не открыта"));
    if (to.openTables({}) != 7 || from.openTables({}) != 7)
        return fail(QStringLiteral("не все таблицы открылись"));
    // A new database holds no user and no joke; one that does is somebody's data, never overwritten.
    if (to.rows(TableId::Users).count() > 0 || to.rows(TableId::Jokes).count() > 0)
        return fail(QStringLiteral("База данных %1 уже содержит данные: копирование возможно только в новую, пустую базу")
                        .arg(to.path()));

    for (const TableDef &def : Schema::tables()) {
        Rows &source = from.rows(def.id);
        Rows &target = to.rows(def.id);
        const int total = source.count();
        // Columns the operator added to the source are added to the target first.
        for (const ColumnInfo &c : source.columns()) {
            if (target.columnName(c.name).isEmpty()
                && !to.addColumn(def.id, c.name, c.type == ColumnType::AutoNumber ? ColumnType::Integer : c.type, 255,
                                 error))
                return false;
        }
        if (!to.transaction())
            return fail(QStringLiteral("%1: не удалось начать транзакцию").arg(def.name));
        for (const RowId &id : target.ids())
            target.remove(id); // the defaults of the new database
        int done = 0;
        QString why;
        const QList<ColumnInfo> columns = source.columns();
        source.forEach({}, [&](const Row &row) {
            Values values;
            for (const ColumnInfo &c : columns) {
                const QVariant v = row.value(Field::named(c.name));
                if (!v.isNull())
                    values.append({Field::named(c.name), v});
            }
            if (!target.append(values).isValid()) {
                why = target.lastError();
                return false;
            }
            if (progress && (++done % 500 == 0 || done == total))
                progress(def.name, done, total);
            return true;
        });
        if (!why.isEmpty()) {
            to.rollback();
            return fail(QStringLiteral("%1: %2").arg(def.name, why));
        }
        if (!Dialect(to.connection()).followExplicitIds(to.connection(), def, &why)) {
            to.rollback();
            return fail(QStringLiteral("%1: %2").arg(def.name, why));
        }
        if (!to.commit())
            return fail(QStringLiteral("%1: не удалось сохранить").arg(def.name));
        if (progress && total == 0)
            progress(def.name, 0, 0);

        // Verified against what the target now holds, read back through its own connection.
        if (target.count() != total)
            return fail(QStringLiteral("%1: скопировано %2 строк из %3").arg(def.name).arg(target.count()).arg(total));
        const QList<QStringList> expected = contents(source);
        const QList<QStringList> copied = contents(target);
        for (int i = 0; i < expected.size(); ++i) {
            if (i >= copied.size() || copied.at(i).mid(0, expected.at(i).size()) != expected.at(i))
                return fail(QStringLiteral("%1: строка %2 скопирована с искажениями").arg(def.name).arg(i + 1));
        }
    }
    return true;
}

} // namespace mervok::store
