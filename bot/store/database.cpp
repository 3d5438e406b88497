#include "bot/store/database.h"

#include <atomic>

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "bot/store/defaultdatabase.h"
#include "bot/store/dialect.h"
#include "bot/store/schema.h"
#include "bot/store/settingsini.h"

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

QString readOnlyRefusal(const QString &what)
{
    return what + QStringLiteral(" Файл оставлен без изменений, дальнейшая работа не возможна.");
}

// The owner's permission bits, not access(): a bot run by root would otherwise write a file its
// operator made read-only.
bool ownerMay(const QFileInfo &info, QFileDevice::Permission ownerBit, QFileDevice::Permission userBit)
{
#ifdef Q_OS_UNIX
    if (info.ownerId() == uint(::geteuid()))
        return info.permissions().testFlag(ownerBit);
#else
    Q_UNUSED(ownerBit);
#endif
    return info.permissions().testFlag(userBit);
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

QString Database::checkAccess(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString name = file.fileName();
    if (!ownerMay(file, QFileDevice::ReadOwner, QFileDevice::ReadUser))
        return readOnlyRefusal(QStringLiteral("Нет прав на чтение файла базы данных \"%1\" (доступ запрещен).").arg(name));
    if (!ownerMay(file, QFileDevice::WriteOwner, QFileDevice::WriteUser))
        return readOnlyRefusal(
            QStringLiteral("Файл базы данных \"%1\" доступен только для чтения (read-only): изменения не могли бы быть "
                           "сохранены.")
                .arg(name));
    // SQLite keeps its journal beside the file.
    if (!ownerMay(folder, QFileDevice::WriteOwner, QFileDevice::WriteUser))
        return readOnlyRefusal(
            QStringLiteral("Папка данных \"%1\" доступна только для чтения (read-only): база данных \"%2\" не может "
                           "быть изменена.")
                .arg(QDir::toNativeSeparators(folder.absoluteFilePath()), name));
    return {};
}

QString Database::checkExisting(const QString &path)
{
    if (const QString access = checkAccess(path); !access.isEmpty())
        return access;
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
        const QFileInfo folder(QFileInfo(path).absolutePath());
        if (folder.exists() && !ownerMay(folder, QFileDevice::WriteOwner, QFileDevice::WriteUser))
            return fail(readOnlyRefusal(
                QStringLiteral("Папка данных \"%1\" доступна только для чтения (read-only): база данных \"%2\" не может "
                               "быть создана.")
                    .arg(QDir::toNativeSeparators(folder.absoluteFilePath()), QFileInfo(path).fileName())));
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
    if (!Dialect::registerTextFunctions(m_db)) {
        close();
        return fail(refusal(path, QStringLiteral("драйвер SQLite не дал доступа к соединению")));
    }

    makeViews();
    return true;
}

void Database::makeViews()
{
    m_tables.clear();
    m_rows.clear();
    for (const TableDef &def : Schema::tables()) {
        quint64 *writes = &m_writeCounts[size_t(def.id)];
        m_tables[def.name] = std::make_unique<Table>(m_db, def.name, writes);
        m_rows.push_back(std::make_unique<Rows>(m_db, def.id, writes, m_guard.get()));
    }
}

std::optional<ServerConnection> ServerConnection::fromSettings(const SettingsIni &settings, const QString &dataDir)
{
    const QString engine = settings.value(ini::Database::Engine).trimmed().toLower();
    if (engine != u"postgresql" && engine != u"postgres")
        return std::nullopt;
    ServerConnection c;
    c.host = settings.value(ini::Database::Host).trimmed();
    c.port = settings.intValue(ini::Database::Port);
    c.database = settings.value(ini::Database::Name).trimmed();
    c.user = settings.value(ini::Database::User).trimmed();
    const QString file = settings.value(ini::Database::PasswordFile).trimmed();
    if (!file.isEmpty())
        c.passwordFile = QDir(dataDir).absoluteFilePath(file);
    return c;
}

QString ServerConnection::displayName() const
{
    return QStringLiteral("PostgreSQL %1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

bool ServerConnection::readPassword(QString *password, QString *error) const
{
    password->clear();
    if (passwordFile.isEmpty())
        return true;
    const QFileInfo info(passwordFile);
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                        | QFileDevice::WriteOther;
    if (!info.exists()) {
        if (error)
            *error = QStringLiteral("Нет файла пароля базы данных \"%1\"").arg(QDir::toNativeSeparators(passwordFile));
        return false;
    }
    if (info.permissions() & others) {
        if (error)
            *error = QStringLiteral("Файл пароля базы данных \"%1\" доступен не только его владельцу: пароль не "
                                    "прочитан. Оставьте права только владельцу (chmod 600).")
                         .arg(QDir::toNativeSeparators(passwordFile));
        return false;
    }
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Не удалось прочитать файл пароля базы данных \"%1\": %2")
                         .arg(QDir::toNativeSeparators(passwordFile), file.errorString());
        return false;
    }
    *password = QString::fromUtf8(file.readLine()).trimmed();
    return true;
}

bool Database::open(const ServerConnection &which, QString *error, bool createTables)
{
    const ServerConnection server = which; // which may be this database's own server(), which close() drops
    close();
    m_path = server.displayName();
    m_createdNew = false;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        close();
        return false;
    };
    QString password;
    QString why;
    if (!server.readPassword(&password, &why))
        return fail(why);
    m_db = QSqlDatabase::addDatabase(Dialect::driverName(Dialect::Engine::Postgres), m_connectionName);
    if (!m_db.isValid())
        return fail(QStringLiteral("Нет драйвера PostgreSQL (QPSQL) для Qt"));
    m_db.setHostName(server.host);
    m_db.setPort(server.port);
    m_db.setDatabaseName(server.database);
    m_db.setUserName(server.user);
    if (!password.isEmpty())
        m_db.setPassword(password);
    // Bounded waits on a network that went silent: a connection attempt gives up after 10 s, and
    // keep-alives and the send time-out notice a dead server within about a minute, so the bot
    // records the outage and reconnects instead of hanging in one statement.
    m_db.setConnectOptions(QStringLiteral("connect_timeout=10;keepalives=1;keepalives_idle=30;keepalives_interval=10;"
                                          "keepalives_count=3;tcp_user_timeout=30000"));
    if (!m_db.open())
        return fail(QStringLiteral("Не удалось подключиться к базе данных %1: %2")
                        .arg(server.displayName(), m_db.lastError().text()));
    int known = 0;
    for (const QString &name : m_db.tables()) {
        if (Schema::table(name))
            ++known;
    }
    if (known == 0 && !createTables)
        return fail(QStringLiteral("В базе данных %1 нет таблиц бота").arg(server.displayName()));
    if (known == 0) {
        if (!DefaultDatabase::create(m_db, m_now ? m_now() : QDateTime::currentDateTime(), &why))
            return fail(QStringLiteral("Не удалось создать базу данных %1: %2").arg(server.displayName(), why));
        m_createdNew = true;
    }
    m_server = server;
    m_guard = std::make_shared<ConnectionGuard>(server.displayName(),
                                                [this](QString *why) { return reconnectServer(why); });
    m_guard->setEvents(m_connectionEvents);
    makeViews();
    return true;
}

void Database::setConnectionEvents(ConnectionGuard::Events events)
{
    m_connectionEvents = std::move(events);
    if (m_guard)
        m_guard->setEvents(m_connectionEvents);
}

bool Database::reconnectServer(QString *why)
{
    // Prepared statements live in the old connection; the views prepare them again when used.
    for (auto &rows : m_rows)
        rows->forgetStatements();
    for (auto &[name, table] : m_tables)
        table->forgetStatements();
    m_db.close();
    if (!m_db.open()) {
        *why = m_db.lastError().text();
        return false;
    }
    return true;
}

void Database::close()
{
    m_guard.reset();
    m_server.reset();
    m_tables.clear();
    m_rows.clear();
    m_schemaProblems.clear();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

Rows &Database::rows(TableId table)
{
    if (m_rows.empty()) {
        // Not open: a closed view of every table, so callers need no null checks.
        for (const TableDef &def : Schema::tables())
            m_rows.push_back(std::make_unique<Rows>(m_db, def.id));
    }
    return *m_rows.at(size_t(table));
}

Rows *Database::rows(const QString &name)
{
    const TableDef *def = Schema::table(name);
    return def ? &rows(def->id) : nullptr;
}

QString Database::missingColumnsText(const QString &table, const QStringList &columns)
{
    if (columns.size() == 1)
        return QStringLiteral("В таблице %1 нет столбца %2, без которого бот не может работать").arg(table, columns.first());
    return QStringLiteral("В таблице %1 нет столбцов %2, без которых бот не может работать")
        .arg(table, columns.join(QStringLiteral(", ")));
}

void Database::closeTable(TableId id)
{
    if (Table *t = table(Schema::table(id).name))
        t->close();
    rows(id).close();
}

void Database::closeTable(const QString &name)
{
    if (const TableDef *def = Schema::table(name))
        closeTable(def->id);
}

bool Database::reopenTable(TableId id, QString *error)
{
    const QString name = Schema::table(id).name;
    Table *t = table(name);
    if (!t || !t->open(error))
        return false;
    return rows(id).open(error);
}

bool Database::addColumn(TableId id, const QString &name, ColumnType type, int width, QString *error)
{
    Table *t = table(Schema::table(id).name);
    if (!t || !t->addColumn(name, type, width, error))
        return false;
    return rows(id).reloadColumns(error);
}

QStringList Database::tableNames() const
{
    return Dialect(m_db).tableNames(m_db);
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
    m_schemaProblems.clear();
    for (const TableDef &def : Schema::tables()) {
        Table *t = table(def.name);
        QString why;
        if (t && t->open(&why) && rows(def.id).open(&why)) {
            ++opened;
            const QStringList missing = rows(def.id).missingColumns();
            if (!missing.isEmpty()) {
                m_schemaProblems.append(missingColumnsText(def.name, missing));
                if (failed)
                    failed(def.name, m_schemaProblems.last());
            }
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

bool Database::rollback()
{
    return m_db.rollback();
}

} // namespace mervok::store
