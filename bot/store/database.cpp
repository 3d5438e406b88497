#include "bot/store/database.h"

#include <atomic>

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "bot/store/defaultdatabase.h"
#include "bot/store/schema.h"

namespace mervok::store {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("mervok-db-%1").arg(++counter);
}

QString refusal(const QString &path, const QString &why)
{
    return QStringLiteral("Файл базы данных \"%1\" поврежден или не является базой данных бота (%2). "
                          "Файл оставлен без изменений, дальнейшая работа не возможна.")
        .arg(QFileInfo(path).fileName(), why);
}

} // namespace

Database::Database()
    : m_connectionName(nextConnectionName())
{
}

Database::~Database()
{
    close();
}

QString Database::checkExisting(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refusal(path, file.errorString());
    const QByteArray header = file.read(16);
    file.close();
    if (header != QByteArray("SQLite format 3\0", 16))
        return refusal(path, QStringLiteral("это не файл SQLite"));

    // Looked at read-only through its own connection, so a file we refuse is never written to.
    const QString name = nextConnectionName();
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) {
                problem = q.lastError().text();
            } else if (q.value(0).toString() != u"ok") {
                problem = q.value(0).toString();
            } else {
                q.finish();
                int known = 0;
                QSqlQuery tables(db);
                if (tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
                    while (tables.next()) {
                        if (Schema::table(tables.value(0).toString()))
                            ++known;
                    }
                } else {
                    problem = tables.lastError().text();
                }
                if (problem.isEmpty() && known == 0)
                    problem = QStringLiteral("в нем нет ни одной таблицы бота");
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problem.isEmpty() ? QString() : refusal(path, problem);
}

bool Database::open(const QString &path, QString *error)
{
    close();
    m_path = path;
    m_createdNew = false;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };

    if (!QFileInfo::exists(path)) {
        // Built beside the final name and renamed into place, so an interrupted creation never
        // leaves a half-made database behind.
        const QString fresh = path + QStringLiteral(".new");
        QFile::remove(fresh);
        QString why;
        // The profile keeps the account's password: the file is its owner's alone from the first
        // byte, and SQLite gives its journal files the same mode.
        {
            QFile file(fresh);
            if (!file.open(QIODevice::WriteOnly)
                || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                why = file.errorString();
        }
        if (why.isEmpty()) {
            const QString name = nextConnectionName();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(fresh);
                if (!db.open())
                    why = db.lastError().text();
                else if (!DefaultDatabase::create(db, m_now ? m_now() : QDateTime::currentDateTime(), &why) && why.isEmpty())
                    why = QStringLiteral("unknown error");
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        if (!why.isEmpty()) {
            QFile::remove(fresh);
            return fail(QStringLiteral("Не удалось создать базу данных \"%1\": %2").arg(QFileInfo(path).fileName(), why));
        }
        if (!QFile::rename(fresh, path)) {
            QFile::remove(fresh);
            return fail(QStringLiteral("Не удалось создать базу данных \"%1\"").arg(QFileInfo(path).fileName()));
        }
        m_createdNew = true;
    } else {
        const QString problem = checkExisting(path);
        if (!problem.isEmpty())
            return fail(problem);
    }

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    if (!m_db.open()) {
        const QString why = m_db.lastError().text();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        return fail(refusal(path, why));
    }
    // A write-ahead log keeps one message's few updates cheap; NORMAL syncing is still safe
    // against a crash of the program.
    QSqlQuery pragma(m_db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    pragma.finish();

    for (const TableDef &def : Schema::tables())
        m_tables[def.name] = std::make_unique<Table>(m_db, def.name);
    return true;
}

void Database::close()
{
    m_tables.clear();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

Table *Database::table(const QString &name)
{
    for (auto &[key, table] : m_tables) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return table.get();
    }
    return nullptr;
}

QString Database::openFailureText(const QString &table, const QString &engineMessage)
{
    const QString bracket = QStringLiteral(" [") + engineMessage + u']';
    if (table == u"Users")
        return QStringLiteral("Не удалось загрузить таблицу пользователей");
    if (table == u"Settings")
        return QStringLiteral("Не удалось загрузить настройки бота") + bracket;
    if (table == u"Shop")
        return QStringLiteral("Не удалось загрузить услуги") + bracket;
    if (table == u"Rooms")
        return QStringLiteral("Не удалось загрузить список комнат") + bracket;
    if (table == u"Commands")
        return QStringLiteral("Не удалось загрузить список команд") + bracket;
    if (table == u"Jokes")
        return QStringLiteral("Не удалось загрузить список анекдотов") + bracket;
    if (table == u"Groups")
        return QStringLiteral("Не удалось загрузить список групп") + bracket;
    return table + bracket;
}

int Database::openTables(const std::function<void(const QString &, const QString &)> &failed)
{
    int opened = 0;
    for (const TableDef &def : Schema::tables()) {
        Table *t = table(def.name);
        QString why;
        if (t && t->open(&why)) {
            ++opened;
        } else if (failed) {
            failed(def.name, openFailureText(def.name, t ? why : QStringLiteral("база данных не открыта")));
        }
    }
    return opened;
}

bool Database::transaction()
{
    return m_db.transaction();
}

bool Database::commit()
{
    return m_db.commit();
}

} // namespace mervok::store
