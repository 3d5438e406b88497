#include "bot/store/profiles.h"

#include "bot/store/database.h"
#include "bot/store/defaultdatabase.h"
#include "bot/store/schema.h"
#include "bot/store/table.h"
#include "bot/store/textfile.h"

namespace mervok::store {

namespace {

bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

Profiles::Profiles(Database &db)
    : m_db(db)
{
}

int Profiles::count()
{
    Table *settings = m_db.table(QStringLiteral("Settings"));
    return settings && settings->isOpen() ? settings->recordCount() : 0;
}

int Profiles::activeRow()
{
    Table *settings = m_db.table(QStringLiteral("Settings"));
    return settings && settings->isOpen() ? settings->rowNumber() : 0;
}

RowId Profiles::activeId(TableId table)
{
    if (table != TableId::Settings && table != TableId::Commands && table != TableId::Shop)
        return {};
    Table *t = m_db.table(Schema::table(table).name);
    return t && t->isOpen() ? t->currentId() : RowId();
}

const Row &Profiles::row(TableId table)
{
    Cached &c = m_cache[size_t(table)];
    const RowId id = activeId(table);
    Rows &rows = m_db.rows(table);
    if (!id.isValid()) {
        c = {};
    } else if (c.row.id() != id || c.writes != rows.writeCount() || !c.row.exists()) {
        c.row = rows.read(id);
        c.writes = rows.writeCount();
    }
    return c.row;
}

QVariant Profiles::value(const Column &column)
{
    const Row &row = this->row(column.table);
    return row.exists() ? row.value(column) : QVariant();
}

bool Profiles::setValue(const Column &column, const QVariant &value)
{
    return m_db.rows(column.table).update(activeId(column.table), {{column, value}});
}

void Profiles::chooseAtStartup(const QString &choiceFilePath)
{
    Table *settings = m_db.table(QStringLiteral("Settings"));
    if (!settings || !settings->isOpen())
        return;
    int row = 1;
    if (settings->recordCount() > 1) {
        const QStringList lines = readTextLines(choiceFilePath);
        bool ok = false;
        const int wanted = lines.isEmpty() ? 0 : lines.first().trimmed().toInt(&ok);
        if (ok && wanted >= 1 && wanted <= settings->recordCount())
            row = wanted;
    }
    setActiveRow(row);
}

bool Profiles::setActiveRow(int row)
{
    Table *settings = m_db.table(QStringLiteral("Settings"));
    if (!settings || !settings->isOpen() || !settings->setRowNumber(row))
        return false;
    chooseAsActive();
    return true;
}

QString Profiles::chooseAsActive()
{
    Table *settings = m_db.table(QStringLiteral("Settings"));
    if (!settings || !settings->isOpen())
        return {};
    const int row = settings->rowNumber();
    for (const char *name : {"Commands", "Shop"}) {
        Table *t = m_db.table(QString::fromLatin1(name));
        if (t && t->isOpen())
            t->setRowNumber(row);
    }
    return settings->text(QStringLiteral("Bot Name"));
}

bool Profiles::add(QString *error)
{
    Table *settings = m_db.table(QStringLiteral("Settings"));
    Table *commands = m_db.table(QStringLiteral("Commands"));
    Table *shop = m_db.table(QStringLiteral("Shop"));
    if (!settings || !settings->isOpen() || !commands || !commands->isOpen() || !shop || !shop->isOpen())
        return setError(error, QStringLiteral("Настройки не загружены"));
    const int active = settings->rowNumber();
    QVariantHash settingsRow = DefaultDatabase::newSettingsRow();
    settingsRow.insert(QStringLiteral("Bot Password"), m_newPassword);
    m_db.transaction();
    if (!settings->append(settingsRow) || !commands->append(DefaultDatabase::newCommandsRow())
        || !shop->append(DefaultDatabase::newShopRow())) {
        const QString why = settings->lastError() + commands->lastError() + shop->lastError();
        m_db.rollback();
        settings->refresh();
        commands->refresh();
        shop->refresh();
        setActiveRow(active);
        return setError(error, why);
    }
    m_db.commit();
    if (active > 0)
        setActiveRow(active);
    return true;
}

bool Profiles::copyCurrentRow(Table *table, QString *error)
{
    QVariantHash values;
    for (const ColumnInfo &column : table->columns()) {
        // The engine numbers AutoNumber columns itself; copying them would clash.
        if (column.type == ColumnType::AutoNumber)
            continue;
        values.insert(column.name, table->value(column.name));
    }
    if (!table->append(values))
        return setError(error, table->lastError());
    return true;
}

bool Profiles::duplicate(QString *error)
{
    Table *settings = m_db.table(QStringLiteral("Settings"));
    if (!settings || !settings->isOpen() || settings->rowNumber() == 0)
        return setError(error, QStringLiteral("Настройки не загружены"));
    const int row = settings->rowNumber();
    m_db.transaction();
    bool ok = copyCurrentRow(settings, error);
    for (const char *name : {"Commands", "Shop"}) {
        Table *t = m_db.table(QString::fromLatin1(name));
        if (!ok || !t || !t->isOpen())
            continue;
        if (!t->setRowNumber(row)) {
            // Keep the counts equal even when this table had fallen short of a row.
            ok = t->append({}) || setError(error, t->lastError());
            continue;
        }
        ok = copyCurrentRow(t, error);
    }
    if (!ok) {
        m_db.rollback();
        for (const char *name : {"Settings", "Commands", "Shop"}) {
            if (Table *t = m_db.table(QString::fromLatin1(name)))
                t->refresh();
        }
        setActiveRow(row);
        return false;
    }
    m_db.commit();
    return setActiveRow(settings->recordCount());
}

bool Profiles::remove(QString *error)
{
    Table *settings = m_db.table(QStringLiteral("Settings"));
    if (!settings || !settings->isOpen() || settings->rowNumber() == 0)
        return setError(error, QStringLiteral("Настройки не загружены"));
    const int row = settings->rowNumber();
    m_db.transaction();
    bool ok = true;
    for (const char *name : {"Commands", "Shop"}) {
        Table *t = m_db.table(QString::fromLatin1(name));
        if (t && t->isOpen() && t->setRowNumber(row))
            ok = ok && t->remove();
    }
    ok = ok && settings->remove();
    if (!ok) {
        m_db.rollback();
        for (const char *name : {"Settings", "Commands", "Shop"}) {
            if (Table *t = m_db.table(QString::fromLatin1(name)))
                t->refresh();
        }
        setActiveRow(row);
        return setError(error, settings->lastError());
    }
    m_db.commit();
    const int remaining = settings->recordCount();
    if (remaining > 0)
        setActiveRow(std::min(row, remaining));
    return true;
}

bool Profiles::saveChoice(const QString &choiceFilePath)
{
    const int row = activeRow();
    if (row <= 0)
        return false;
    return writeTextLinesAtomic(choiceFilePath, {QString::number(row)});
}

} // namespace mervok::store
