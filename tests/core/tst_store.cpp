#include <QtTest>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>
#include <limits>
#include <optional>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/startup.h"
#include "bot/store/database.h"
#include "bot/store/databasecopy.h"
#include "bot/store/defaultdatabase.h"
#include "bot/store/names.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"
#include "bot/store/profiles.h"
#include "bot/store/schema.h"
#include "bot/store/table.h"
#include "bot/store/textfile.h"
#include "bot/store/upgrade.h"

using namespace mervok::store;

// Built twice: on the embedded file, and (MERVOK_STORE_ON_SERVER) on the PostgreSQL server that
// MERVOK_TEST_PG names as "socket folder or host,database" - a throw-away cluster the test run
// started. What only a file has (permissions, damaged files, the data folder) runs on the file alone.
#ifdef MERVOK_STORE_ON_SERVER
constexpr bool kOnServer = true;
#else
constexpr bool kOnServer = false;
#endif

namespace {

std::optional<ServerConnection> testServer()
{
    const QStringList parts = qEnvironmentVariable("MERVOK_TEST_PG").split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    ServerConnection c;
    c.host = parts.at(0);
    c.database = parts.at(1);
    c.user = QStringLiteral("mervok");
    return c;
}

// Every table of the test database dropped, so each test starts on an empty server database.
bool emptyServerDatabase(const ServerConnection &c, QString *why)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "mervok-test-admin");
        db.setHostName(c.host);
        db.setDatabaseName(c.database);
        db.setUserName(c.user);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec("SET client_min_messages = warning");
            ok = q.exec("DROP SCHEMA public CASCADE") && q.exec("CREATE SCHEMA public");
            if (!ok)
                *why = q.lastError().text();
            db.close();
        } else {
            *why = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase("mervok-test-admin");
    return ok;
}

} // namespace

#define FILE_ONLY()                                                                                        \
    do {                                                                                                   \
        if (kOnServer)                                                                                     \
            QSKIP("a property of the embedded file");                                                      \
    } while (false)

class TestStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void freshDatabaseHasEveryColumnInOrder();
    void freshDatabaseCanWorkAtOnce();
    void freshDatabaseIsTheOwnersAlone();
    void lookupsUseIndexes();
    void columnNamesIgnoreCase();
    void cursorNavigation();
    void filter_data();
    void filter();
    void addColumn();
    void profileChoiceAtStartup_data();
    void profileChoiceAtStartup();
    void profilesKeepEqualRowCounts();
    void badDatabaseIsRefusedUntouched_data();
    void badDatabaseIsRefusedUntouched();
    void missingTablesAreReportedOneByOne();
    void rowsByKey();
    void selections();
    void literalTextMatch_data();
    void literalTextMatch();
    void countersStayWithinTheirRange();
    void keyWritesLeaveTheCursorAlone();
    void misspelledNamesAreLoud();
    void readOnlyDatabaseIsRefused_data();
    void readOnlyDatabaseIsRefused();
    void missingColumnStopsTheStart_data();
    void missingColumnStopsTheStart();
    void missingTableStopsTheStart_data();
    void missingTableStopsTheStart();
    void copyFileToServerAndBack();
    void emptyValuesInNumberAndDateColumns();
    void upgradeAddsWhatAnOlderDatabaseLacks();
    void failedStatementInsideAProfileTransaction();
    void serverPasswordFile_data();
    void serverPasswordFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    QString path() const { return m_dir->filePath("DB1.sqlite"); }
};

void TestStore::init()
{
    // Skipped before a server database is made for them: each costs the server a tenth of a second.
    static const QStringList fileOnly = {"freshDatabaseIsTheOwnersAlone", "profileChoiceAtStartup",
                                         "badDatabaseIsRefusedUntouched", "readOnlyDatabaseIsRefused",
                                         "missingColumnStopsTheStart", "missingTableStopsTheStart"};
    if (kOnServer && fileOnly.contains(QString::fromLatin1(QTest::currentTestFunction())))
        QSKIP("a property of the embedded file");
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<Database>();
    QString why;
    if (kOnServer) {
        const auto server = testServer();
        QVERIFY(server);
        QVERIFY2(emptyServerDatabase(*server, &why), qPrintable(why));
        QVERIFY2(m_db->open(*server, &why), qPrintable(why));
    } else {
        QVERIFY2(m_db->open(path(), &why), qPrintable(why));
    }
    QVERIFY(m_db->createdNew());
    QCOMPARE(m_db->openTables({}), 7);
}

void TestStore::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

void TestStore::freshDatabaseHasEveryColumnInOrder()
{
    for (const TableDef &def : Schema::tables()) {
        const QList<ColumnInfo> columns = m_db->table(def.name)->columns();
        QCOMPARE(columns.size(), def.columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(columns.at(i).name, def.columns.at(i).name);
            QCOMPARE(int(columns.at(i).type), int(def.columns.at(i).type));
        }
    }
    QCOMPARE(Schema::table("Users")->columns.size(), 60);
    QCOMPARE(Schema::table("Groups")->columns.size(), 28);
    QCOMPARE(Schema::table("Commands")->columns.at(81).name, QString("ID"));
    QCOMPARE(Schema::rightsColumns().size(), 23);
}

// The profile holds the account's password: neither the new file nor its journal is readable by
// anyone but the owner, whatever the umask lets through.
void TestStore::freshDatabaseIsTheOwnersAlone()
{
    FILE_ONLY();
    QVERIFY(m_db->table("Settings")->setValue("Bot Password", "secret"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    int checked = 0;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!QFile::exists(path() + suffix))
            continue;
        QCOMPARE(QFile::permissions(path() + suffix) & others, QFileDevice::Permissions());
        ++checked;
    }
    QVERIFY(checked >= 2); // the database and its write-ahead log
}

void TestStore::freshDatabaseCanWorkAtOnce()
{
    Table *settings = m_db->table("Settings");
    QCOMPARE(settings->recordCount(), 1);
    QCOMPARE(m_db->table("Commands")->recordCount(), 1);
    QCOMPARE(m_db->table("Shop")->recordCount(), 1);
    QCOMPARE(m_db->table("Shop")->integer("levelUp"), 200);
    QCOMPARE(settings->text("DefaultGroup"), QString("Пользователи"));
    QCOMPARE(settings->text("Bot Password"), QString());

    Table *commands = m_db->table("Commands");
    QCOMPARE(commands->text("help"), QString("!помощь"));
    QCOMPARE(commands->text("watchuser"), QString("!следить"));
    // Every command has a word, and no word is the start of another one.
    QStringList words;
    for (const ColumnInfo &c : commands->columns()) {
        if (c.type == ColumnType::AutoNumber)
            continue;
        const QString w = commands->text(c.name);
        QVERIFY2(!w.isEmpty(), qPrintable(c.name));
        words.append(w);
    }
    for (const QString &a : words) {
        for (const QString &b : words)
            QVERIFY2(a == b || !b.startsWith(a), qPrintable(a + " / " + b));
    }
    QCOMPARE(words.size(), QSet<QString>(words.cbegin(), words.cend()).size());

    Table *groups = m_db->table("Groups");
    QVERIFY(groups->locate("GName", "Пользователи"));
    QVERIFY(groups->boolean("canAddJokes"));
    QVERIFY(!groups->boolean("canBan"));
    QVERIFY(groups->locate("GName", "Администраторы"));
    QVERIFY(groups->boolean("canBan"));
    QVERIFY(m_db->table("Rooms")->locate("ID", 1));
    QCOMPARE(m_db->table("Rooms")->integer("roomType", -1), 0);
}

void TestStore::lookupsUseIndexes()
{
    const QList<QPair<QString, QString>> lookups = {{"Users", "UIN"},   {"Users", "ID"},       {"Users", "Nick"},
                                                    {"Users", "Room"},  {"Rooms", "ID"},       {"Rooms", "roomName"},
                                                    {"Groups", "GName"}};
    for (const auto &[table, column] : lookups) {
        QSqlQuery q(m_db->connection());
        if (kOnServer) {
            q.prepare("SELECT indexdef FROM pg_indexes WHERE tablename = ?");
            q.addBindValue(table);
            QVERIFY(q.exec());
            QString defs;
            while (q.next())
                defs += q.value(0).toString();
            QVERIFY2(defs.contains(QString("(\"%1\")").arg(column)), qPrintable(table + "." + column + ": " + defs));
            continue;
        }
        QVERIFY(q.exec(QString("EXPLAIN QUERY PLAN SELECT rowid FROM \"%1\" WHERE \"%2\" = 1").arg(table, column)));
        QString plan;
        while (q.next())
            plan += q.value(3).toString();
        QVERIFY2(plan.contains("INDEX") || plan.contains("PRIMARY KEY"), qPrintable(table + "." + column + ": " + plan));
    }
}

void TestStore::columnNamesIgnoreCase()
{
    Table *settings = m_db->table("Settings");
    QVERIFY(settings->setValue("usernameFormatChat", 5));
    QCOMPARE(settings->integer("UserNameFormatChat"), 5);
    QCOMPARE(settings->integer("USERNAMEFORMATCHAT"), 5);
    QCOMPARE(settings->text("bot name"), QString("Chat Bot"));
    QStringList reported;
    UnknownNameCatcher catcher([&](const QString &what) { reported.append(what); });
    QVERIFY(!settings->setValue("NoSuchColumn", 1));
    QVERIFY(!settings->value("NoSuchColumn").isValid());
    QCOMPARE(reported.size(), 2);
}

void TestStore::cursorNavigation()
{
    Table *users = m_db->table("Users");
    for (int id : {3, 1, 2})
        QVERIFY(users->append({{"ID", id}, {"UIN", 1000 + id}, {"Nick", QString("u%1").arg(id)}, {"Room", -1}}));
    QCOMPARE(users->recordCount(), 3);
    QVERIFY(users->first());
    QCOMPARE(users->integer("ID"), 3); // natural order: as added
    QVERIFY(users->setSort("ID"));
    QVERIFY(users->last());
    QCOMPARE(users->integer("ID"), 3);
    QCOMPARE(users->rowNumber(), 3);
    QVERIFY(users->locate("UIN", 1002));
    QCOMPARE(users->rowNumber(), 2);
    QVERIFY(!users->locate("UIN", 999));
    QCOMPARE(users->integer("UIN"), 1002); // a failed locate leaves the cursor
    QCOMPARE(users->lookup("ID", 1, "Nick").toString(), QString("u1"));
    QCOMPARE(users->integer("UIN"), 1002); // lookup never moves it
    QVERIFY(users->remove());
    QCOMPARE(users->recordCount(), 2);
    QCOMPARE(users->integer("ID"), 3); // the next row becomes current
    QVERIFY(!users->next());
    QVERIFY(users->eof());
    // Values arrive as the column's type: a number in a Text column, text in an Integer column.
    QVERIFY(users->first());
    QVERIFY(users->setValue("Nick", 42));
    QVERIFY(users->setValue("Room", "7"));
    users->refresh();
    QCOMPARE(users->value("Nick").toString(), QString("42"));
    QCOMPARE(users->value("Room").toLongLong(), 7);
}

void TestStore::filter_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("rows"); // -1: refused

    QTest::newRow("room and hide mode") << "Room=1 AND HideMode=False" << 2;
    QTest::newRow("lower-case and") << "ParentICQ=7 and Room>0" << 2;
    QTest::newRow("room only") << "Room=2" << 1;
    QTest::newRow("text in quotes") << "City='Москва'" << 2;
    QTest::newRow("quote inside text") << "City='O''Hara'" << 1;
    QTest::newRow("column in any case") << "group='Пользователи'" << 4;
    QTest::newRow("true") << "HideMode=True" << 1;
    QTest::newRow("not equal") << "Room<>1" << 1;
    QTest::newRow("negative number") << "Room>-2" << 4;
    QTest::newRow("bracketed name") << "[Nick]='b'" << 1;
    QTest::newRow("injection after value") << "Room=1; DROP TABLE Users" << -1;
    QTest::newRow("or is not in the language") << "Room=1 OR 1=1" << -1;
    QTest::newRow("comment") << "City='x' --" << -1;
    QTest::newRow("unclosed quote") << "City='Москва" << -1;
    QTest::newRow("unknown column") << "Password='x'" << -1;
    QTest::newRow("subquery") << "Room=(SELECT 1)" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("dangling and") << "Room=1 AND" << -1;
    QTest::newRow("typed text with a quote") << "City=" + FilterExpression::textValue("O'Hara") << 1;
    // Dates in the usual spellings compare as moments on both engines; text a date or a number
    // column cannot hold is refused rather than compared as text.
    QTest::newRow("date after a day") << "RegDate>'2024-01-01'" << 3;
    QTest::newRow("date before a dotted day") << "RegDate<'01.01.2024'" << 1;
    QTest::newRow("moment with a blank") << "RegDate='2024-03-01 10:00:00'" << 1;
    QTest::newRow("moment from on") << "RegDate>='2024-03-01T10:00:00'" << 2;
    QTest::newRow("dotted moment") << "RegDate<='01.03.2024 10:00'" << 3;
    QTest::newRow("date compared with a word") << "RegDate='вчера'" << -1;
    QTest::newRow("number compared with a word") << "Room='один'" << -1;
    QTest::newRow("number in quotes") << "Room='1'" << 3;
    QTest::newRow("date and number") << "RegDate>'2024-01-01' AND Room=1" << 2;
    QTest::newRow("a day alone") << "RegDate='2024-02-29'" << 1;
    QTest::newRow("from a day alone on") << "RegDate>='29.02.2024'" << 3;
    QTest::newRow("typed text cannot add a comparison")
        << "City=" + FilterExpression::textValue("Москва' AND Room='1") << 0;
}

void TestStore::filter()
{
    QFETCH(QString, expression);
    QFETCH(int, rows);
    Table *users = m_db->table("Users");
    const QList<QVariantHash> data = {
        {{"ID", 1}, {"Nick", "a"}, {"Room", 1}, {"HideMode", 0}, {"City", "Москва"}, {"ParentICQ", 7},
         {"RegDate", "2024-03-01 10:00:00"}},
        {{"ID", 2}, {"Nick", "b"}, {"Room", 1}, {"HideMode", 0}, {"City", "Москва"}, {"ParentICQ", 0},
         {"RegDate", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))}},
        {{"ID", 3}, {"Nick", "c"}, {"Room", 1}, {"HideMode", 1}, {"City", "O'Hara"}, {"ParentICQ", 7},
         {"RegDate", "01.03.2024 10:00:01"}},
        {{"ID", 4}, {"Nick", "d"}, {"Room", 2}, {"HideMode", 0}, {"City", "Тверь"}, {"ParentICQ", 0},
         {"RegDate", QDate(2024, 2, 29)}},
    };
    for (QVariantHash row : data) {
        row.insert("Group", "Пользователи");
        QVERIFY(users->append(row));
    }
    QString why;
    const bool ok = users->setFilter(expression, &why);
    if (rows < 0) {
        QVERIFY(!ok);
        QVERIFY(why.startsWith("Неверное выражение фильтра"));
        QVERIFY(!users->isFiltered());
        QCOMPARE(users->recordCount(), 4); // the table is still there and unfiltered
        return;
    }
    QVERIFY2(ok, qPrintable(why));
    QCOMPARE(users->recordCount(), rows);
    users->clearFilter();
    QCOMPARE(users->recordCount(), 4);
}

void TestStore::addColumn()
{
    Table *jokes = m_db->table("Jokes");
    QVERIFY(jokes->addColumn("Extra Info", ColumnType::Memo));
    QVERIFY(jokes->hasColumn("extra info"));
    QCOMPARE(int(jokes->columns().last().type), int(ColumnType::Memo));
    QVERIFY(jokes->append({{"ID", 1}, {"Extra Info", "a\r\nb"}}));
    QCOMPARE(jokes->text("EXTRA INFO"), QString("a\r\nb"));
    QVERIFY(!jokes->addColumn("ID", ColumnType::Integer)); // already there
    // A name is only ever a name, whatever it holds.
    const QString odd = "x\" INTEGER); DROP TABLE Jokes; --";
    QVERIFY(jokes->addColumn(odd, ColumnType::Integer));
    QVERIFY(jokes->hasColumn(odd));
    QVERIFY(m_db->table("Jokes")->open());
    QCOMPARE(m_db->table("Jokes")->recordCount(), 1);
}

void TestStore::profileChoiceAtStartup_data()
{
    QTest::addColumn<int>("profiles");
    QTest::addColumn<QString>("file"); // content of database.txt; "-" = no file
    QTest::addColumn<int>("active");

    QTest::newRow("one profile ignores the file") << 1 << "3\r\n" << 1;
    QTest::newRow("second of three") << 3 << "2\r\n" << 2;
    QTest::newRow("missing file") << 3 << "-" << 1;
    QTest::newRow("not a number") << 3 << "zwei" << 1;
    QTest::newRow("beyond the last row") << 3 << "9" << 1;
    QTest::newRow("zero") << 3 << "0" << 1;
}

void TestStore::profileChoiceAtStartup()
{
    FILE_ONLY();
    QFETCH(int, profiles);
    QFETCH(QString, file);
    QFETCH(int, active);
    Profiles p(*m_db);
    for (int i = 1; i < profiles; ++i)
        QVERIFY(p.add());
    const QString choice = m_dir->filePath("database.txt");
    if (file != "-")
        QVERIFY(writeTextFileAtomic(choice, file));
    p.chooseAtStartup(choice);
    QCOMPARE(p.activeRow(), active);
    QCOMPARE(m_db->table("Commands")->rowNumber(), active);
    QCOMPARE(m_db->table("Shop")->rowNumber(), active);
}

void TestStore::profilesKeepEqualRowCounts()
{
    Profiles p(*m_db);
    Table *settings = m_db->table("Settings");
    Table *commands = m_db->table("Commands");
    Table *shop = m_db->table("Shop");
    auto counts = [&] {
        return QList<int>{settings->recordCount(), commands->recordCount(), shop->recordCount()};
    };

    QVERIFY(p.add());
    QCOMPARE(counts(), (QList<int>{2, 2, 2}));
    QCOMPARE(p.activeRow(), 1); // adding keeps the active profile
    QVERIFY(p.setActiveRow(2));
    QCOMPARE(settings->text("Bot Name"), QString("Chat Bot"));
    QCOMPARE(settings->integer("Bot UIN"), 1234567);
    QCOMPARE(commands->text("help"), QString("!помощь"));
    QCOMPARE(commands->text("watchuser"), QString("!следить"));
    QCOMPARE(shop->integer("levelUp"), 200);
    QCOMPARE(settings->text("Bot Password"), QString()); // nothing built in; the operator enters it

    QVERIFY(p.setActiveRow(1));
    QVERIFY(settings->setValue("Bot Name", "Первый"));
    QVERIFY(commands->setValue("enter", "!войти"));
    QVERIFY(p.duplicate());
    QCOMPARE(counts(), (QList<int>{3, 3, 3}));
    QCOMPARE(p.activeRow(), 3);
    QCOMPARE(settings->text("Bot Name"), QString("Первый"));
    QCOMPARE(commands->text("enter"), QString("!войти"));
    QCOMPARE(commands->text("registration"), QString("!рег"));

    // Choosing the second and saving comes back to the second after a restart.
    QVERIFY(p.setActiveRow(2));
    const QString choice = m_dir->filePath("database.txt");
    QVERIFY(p.saveChoice(choice));
    Profiles again(*m_db);
    again.chooseAtStartup(choice);
    QCOMPARE(again.activeRow(), 2);

    QVERIFY(p.remove());
    QCOMPARE(counts(), (QList<int>{2, 2, 2}));
    QCOMPARE(p.activeRow(), 2);
    QCOMPARE(settings->text("Bot Name"), QString("Первый")); // the copy moved up into row 2
    QCOMPARE(commands->text("enter"), QString("!войти"));
}

void TestStore::badDatabaseIsRefusedUntouched_data()
{
    QTest::addColumn<QByteArray>("content"); // "foreign" builds an SQLite file of another program

    QTest::newRow("text") << QByteArray("this is no database\n");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("access file") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    QTest::newRow("truncated sqlite") << QByteArray("SQLite format 3\0\x10\x00\x01\x01", 20).leftJustified(600, 'x');
    QTest::newRow("foreign sqlite") << QByteArray("foreign");
}

void TestStore::badDatabaseIsRefusedUntouched()
{
    FILE_ONLY();
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString file = dir.filePath("DB1.sqlite");
    if (content == "foreign") {
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "foreign-maker");
            other.setDatabaseName(file);
            QVERIFY(other.open());
            QSqlQuery(other).exec("CREATE TABLE notes (body TEXT)");
            other.close();
        }
        QSqlDatabase::removeDatabase("foreign-maker");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        content = f.readAll();
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Database db;
    QString why;
    QVERIFY(!db.open(file, &why));
    QVERIFY2(why.contains("DB1.sqlite") && why.contains("оставлен без изменений"), qPrintable(why));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"DB1.sqlite"});
}

void TestStore::missingTablesAreReportedOneByOne()
{
    QSqlQuery(m_db->connection()).exec("DROP TABLE \"Jokes\"");
    QSqlQuery(m_db->connection()).exec("DROP TABLE \"Users\"");
    QStringList failures;
    QCOMPARE(m_db->openTables([&](const QString &, const QString &text) { failures.append(text); }), 5);
    QCOMPARE(failures.size(), 2);
    QCOMPARE(failures.at(0), QString("Не удалось загрузить таблицу пользователей"));
    QVERIFY(failures.at(1).startsWith("Не удалось загрузить список анекдотов ["));
    QVERIFY(!m_db->table("Users")->isOpen());
    QVERIFY(m_db->table("Settings")->isOpen());
}

namespace {

void addUsers(Rows &users, const QList<std::tuple<int, qlonglong, QString, int>> &rows)
{
    for (const auto &[id, uin, nick, room] : rows)
        QVERIFY(users.append({{Users::ID, id}, {Users::UIN, uin}, {Users::Nick, nick}, {Users::Room, room}}).isValid());
}

} // namespace

// The row with a key is the first such row in natural order; each write is one statement.
void TestStore::rowsByKey()
{
    Rows &users = m_db->rows(TableId::Users);
    addUsers(users, {{1, 1001, "Вася", 1}, {2, 1002, "Петя", -1}, {3, 1001, "Двойник", 2}});

    const Row vasya = users.read({Users::UIN, 1001}, {Users::Nick, Users::ID});
    QVERIFY(vasya.exists());
    QCOMPARE(vasya.text(Users::Nick), QString("Вася"));
    QCOMPARE(vasya.integer(Users::ID), 1);
    QVERIFY(!users.read({Users::UIN, 999}));
    QVERIFY(!users.value({Users::UIN, 999}, Users::Nick).isValid());
    // Every column of a table named in an order of the caller's own: each value under its name.
    Rows &jokes = m_db->rows(TableId::Jokes);
    QVERIFY(jokes.append({{Jokes::ID, 7}, {Jokes::JokeText, "Текст"}, {Jokes::Category, "Кат"}, {Jokes::Author, "Автор"},
                          {Jokes::Rate, 5}}).isValid());
    const Row joke = jokes.read({Jokes::ID, 7}, {Jokes::Rate, Jokes::Author, Jokes::ID, Jokes::Category,
                                                 Jokes::AddDate, Jokes::JokeText});
    QCOMPARE(joke.text(Jokes::Author), QString("Автор"));
    QCOMPARE(joke.integer(Jokes::Rate), 5);
    QCOMPARE(joke.text(Jokes::JokeText), QString("Текст"));

    QVERIFY(users.update({Users::UIN, 1001}, {{Users::points, 40}, {Users::City, "Тула"}, {Users::Ban, true}}));
    const Row written = users.read({Users::ID, 1});
    QCOMPARE(written.integer(Users::points), 40);
    QCOMPARE(written.text(Users::City), QString("Тула"));
    QVERIFY(written.boolean(Users::Ban));
    QVERIFY(users.read({Users::ID, 3}).value(Users::points).isNull()); // only the first row with the key
    QVERIFY(!users.update({Users::UIN, 999}, {{Users::points, 1}}));

    QVERIFY(users.remove({Users::UIN, 1001}));
    QCOMPARE(users.read({Users::UIN, 1001}, {Users::Nick}).text(Users::Nick), QString("Двойник"));
    QCOMPARE(users.count(), 2);
    QVERIFY(!users.remove({Users::UIN, 999}));
    QCOMPARE(users.maximum(Users::ID).toInt(), 3);

    // Rows without a key of their own are reached by position in natural order.
    const RowId second = users.idAt(2);
    QCOMPARE(users.numberOf(second), 2);
    QVERIFY(users.update(second, {{Users::Nick, "Второй"}}));
    QCOMPARE(users.read({Users::UIN, 1001}, {Users::Nick}).text(Users::Nick), QString("Второй"));
    QVERIFY(!users.idAt(3).isValid());
    QCOMPARE(users.numberOf(RowId()), 0);
}

void TestStore::countersStayWithinTheirRange()
{
    Rows &users = m_db->rows(TableId::Users);
    addUsers(users, {{1, 1001, "Вася", 1}, {2, 1002, "Петя", -1}, {3, 1003, "Маша", 2}});
    QVERIFY(users.update({Users::UIN, 1001}, {{Users::points, 10}}));
    const auto points = [&users](quint32 uin) { return users.read({Users::UIN, uin}, {Users::points}).integer(Users::points); };
    constexpr qint64 kMax = std::numeric_limits<qint32>::max();

    QVERIFY(users.addWithin({Users::UIN, 1001}, Users::points, -10, 0, kMax));
    QCOMPARE(points(1001), 0);
    QVERIFY(!users.addWithin({Users::UIN, 1001}, Users::points, -1, 0, kMax)); // never below the floor
    QVERIFY(users.addWithin({Users::UIN, 1003}, Users::points, 5, 0, kMax));    // an empty value counts as 0
    QCOMPARE(points(1003), 5);
    QVERIFY(!users.addWithin({Users::UIN, 1003}, Users::points, kMax, 0, kMax)); // no overflow of the column
    QCOMPARE(points(1003), 5);
    QVERIFY(!users.addWithin({Users::UIN, 999}, Users::points, 1, 0, kMax));

    QVERIFY(users.moveBetween({Users::UIN, 1003}, {Users::UIN, 1001}, Users::points, 3, 0, kMax));
    QCOMPARE(points(1003), 2);
    QCOMPARE(points(1001), 3);
    QVERIFY(!users.moveBetween({Users::UIN, 1003}, {Users::UIN, 1001}, Users::points, 3, 0, kMax)); // too few
    QVERIFY(!users.moveBetween({Users::UIN, 1003}, {Users::UIN, 999}, Users::points, 1, 0, kMax));  // no target
    QVERIFY(!users.moveBetween({Users::UIN, 1003}, {Users::UIN, 1001}, Users::points, 1, 0, 3));    // target full
    QVERIFY(users.moveBetween({Users::UIN, 1001}, {Users::UIN, 1001}, Users::points, 3, 0, kMax));  // to oneself
    QVERIFY(!users.moveBetween({Users::UIN, 1001}, {Users::UIN, 1001}, Users::points, 4, 0, kMax));
    QCOMPARE(points(1003) + points(1001), 5);
    QCOMPARE(points(1001), 3);
}

void TestStore::selections()
{
    Rows &users = m_db->rows(TableId::Users);
    addUsers(users, {{1, 1001, "a", 1}, {2, 1002, "b", -1}, {3, 1003, "c", 2}, {4, 1004, "d", 1}, {5, 1005, "", 1}});
    QVERIFY(users.update({Users::ID, 4}, {{Users::ParentICQ, 77}}));

    QCOMPARE(users.count(Condition::equals(Users::Room, 1)), 3);
    QCOMPARE(users.count(Condition::greaterThan(Users::Room, 0) && Condition::equals(Users::ParentICQ, 77)), 1);
    QCOMPARE(users.count(Condition::notEquals(Users::ParentICQ, 77)), 4); // an empty field is not 77 either
    QCOMPARE(users.count(Condition::isEmpty(Users::Nick)), 1);
    QCOMPARE(users.list(Users::UIN, Condition::equals(Users::Room, 1)), (QVariantList{1001, 1004, 1005}));
    QVERIFY(users.exists(Condition::equals(Users::Nick, "c")));

    QStringList nicks;
    users.forEach({Condition::greaterThan(Users::Room, 0), {Users::Nick}, Field(Users::ID), true, 3},
                  [&](const Row &row) {
                      nicks.append(row.text(Users::Nick));
                      return true;
                  });
    QCOMPARE(nicks, (QStringList{"", "d", "c"}));

    const auto byRoom = users.countBy(Users::Room, Condition::greaterThan(Users::Room, 0));
    QCOMPARE(byRoom.size(), 2);

    QString why;
    const auto expression = Condition::expression("Room=1 AND Nick<>'a'", [&](const QString &c) { return users.columnName(c); }, &why);
    QVERIFY2(expression, qPrintable(why));
    QCOMPARE(users.count(*expression), 2);
    QVERIFY(!Condition::expression("Room=", [&](const QString &c) { return users.columnName(c); }));

    QCOMPARE(users.updateAll(Condition::equals(Users::Room, 1), {{Users::Room, -1}}), 3);
    QCOMPARE(users.copyColumn(Users::ID, Users::lastRoom), 5);
    QCOMPARE(users.read({Users::UIN, 1003}, {Users::lastRoom}).integer(Users::lastRoom), 3);
}

// Searched text is literal whatever it holds, and letter case folds in every alphabet.
void TestStore::literalTextMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("match");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QVariantList>("ids");
    const int whole = int(TextMatch::Whole), prefix = int(TextMatch::Prefix), contains = int(TextMatch::Contains);
    QTest::newRow("prefix, any case") << "вас" << prefix << false << QVariantList{1, 2};
    QTest::newRow("prefix, case kept") << "Вас" << prefix << true << QVariantList{1};
    QTest::newRow("contains, any case") << "АС" << contains << false << QVariantList{1, 2};
    QTest::newRow("contains, case kept") << "ас" << contains << true << QVariantList{1, 2};
    QTest::newRow("whole, any case") << "VASYA" << whole << false << QVariantList{3};
    QTest::newRow("whole, case kept") << "VASYA" << whole << true << QVariantList{};
    QTest::newRow("percent is a percent") << "%" << contains << false << QVariantList{4};
    QTest::newRow("underscore is an underscore") << "a_b" << contains << false << QVariantList{5};
    QTest::newRow("underscore, case kept") << "a_b" << contains << true << QVariantList{5};
    QTest::newRow("backslash") << "c\\" << contains << false << QVariantList{6};
    QTest::newRow("quote and SQL") << "' OR '1'='1" << contains << false << QVariantList{7};
    QTest::newRow("only a wildcard prefix") << "_" << prefix << false << QVariantList{};
    QTest::newRow("digits") << "10" << prefix << false << QVariantList{4};
}

void TestStore::literalTextMatch()
{
    QFETCH(QString, text);
    QFETCH(int, match);
    QFETCH(bool, caseSensitive);
    QFETCH(QVariantList, ids);
    Rows &users = m_db->rows(TableId::Users);
    addUsers(users, {{1, 1001, "Вася", 1},
                     {2, 1002, "васька", 1},
                     {3, 1003, "Vasya", 1},
                     {4, 1004, "100%", 1},
                     {5, 1005, "xa_by", 1},
                     {6, 1006, "ac\\d", 1},
                     {7, 1007, "x' OR '1'='1", 1},
                     {8, 1008, "axb", 1}});
    QCOMPARE(users.list(Users::ID, Condition::matchesText(Users::Nick, text, TextMatch(match),
                                                          caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive)),
             ids);
    // Numbers compare as their text.
    QCOMPARE(users.list(Users::ID, Condition::matchesText(Users::UIN, "100", TextMatch::Prefix)).size(), 8);
    QCOMPARE(users.list(Users::ID, Condition::matchesText(Users::UIN, "1005", TextMatch::Whole)), QVariantList{5});
}

// The window's cursor stays where the operator put it, and shows what was written by key.
void TestStore::keyWritesLeaveTheCursorAlone()
{
    Rows &users = m_db->rows(TableId::Users);
    addUsers(users, {{1, 1001, "a", 1}, {2, 1002, "b", 1}});
    Table *cursor = m_db->table("Users");
    QVERIFY(cursor->setRowNumber(2));
    QCOMPARE(cursor->text("Nick"), QString("b"));
    QVERIFY(users.update({Users::UIN, 1002}, {{Users::Nick, "B"}}));
    QVERIFY(users.read({Users::UIN, 1001}).exists());
    QCOMPARE(cursor->rowNumber(), 2);
    QCOMPARE(cursor->text("Nick"), QString("B"));
    QVERIFY(users.append({{Users::UIN, 1003}}).isValid());
    QCOMPARE(cursor->recordCount(), 3);
}

// A name code gives that no table or settings file declares is reported, never read as empty.
void TestStore::misspelledNamesAreLoud()
{
    QStringList reported;
    UnknownNameCatcher catcher([&](const QString &what) { reported.append(what); });
    QVERIFY(!Schema::column(TableId::Users, "Nik").isValid());
    QCOMPARE(Schema::column(TableId::Users, "nick").name, Users::Nick.name);
    QVERIFY(!Schema::findColumn(TableId::Users, "Nik")); // an operator's name: quiet
    QCOMPARE(reported.size(), 1);

    Rows &users = m_db->rows(TableId::Users);
    addUsers(users, {{1, 1001, "a", 1}});
    const Row row = users.read({Users::UIN, 1001}, {Users::Nick});
    QVERIFY(!row.value(Users::City).isValid()); // not read
    QVERIFY(!users.update({Users::UIN, 1001}, {{Rooms::roomName, "x"}})); // another table's column
    QCOMPARE(reported.size(), 3);
    QVERIFY(!row.value(Field::named("City")).isValid()); // a run-time name that was not read: quiet
    QCOMPARE(reported.size(), 3);

    SettingsIni ini;
    QCOMPARE(ini.value(ini::Settings::AntiFloodInterval), QString("2"));
    QVERIFY(ini.value("Settings", "AntiFlodInterval").isEmpty());
    QCOMPARE(reported.size(), 4);
    QVERIFY(reported.last().contains("AntiFlodInterval"));
}

void TestStore::readOnlyDatabaseIsRefused_data()
{
    QTest::addColumn<int>("fileMode");   // octal; 0: no file
    QTest::addColumn<int>("folderMode"); // octal
    QTest::addColumn<QString>("said");
    QTest::newRow("read-only file") << 0400 << 0700 << "доступен только для чтения (read-only)";
    QTest::newRow("unreadable file") << 0200 << 0700 << "Нет прав на чтение";
    QTest::newRow("no access") << 0000 << 0700 << "Нет прав на чтение";
    QTest::newRow("read-only folder") << 0600 << 0500 << "Папка данных";
    QTest::newRow("read-only folder, no file") << -1 << 0500 << "не может быть создана";
}

void TestStore::readOnlyDatabaseIsRefused()
{
    FILE_ONLY();
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(QString, said);
    m_db.reset();
    QTemporaryDir dir;
    const QString file = dir.filePath("data/DB1.sqlite");
    QVERIFY(QDir(dir.path()).mkdir("data"));
    QByteArray content;
    if (fileMode >= 0) {
        {
            Database fresh;
            QVERIFY(fresh.open(file));
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        content = f.readAll();
    }
    auto mode = [](int bits) {
        QFileDevice::Permissions p;
        if (bits & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
        if (bits & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
        if (bits & 0100) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
        return p;
    };
    if (fileMode >= 0)
        QVERIFY(QFile::setPermissions(file, mode(fileMode)));
    QVERIFY(QFile::setPermissions(dir.filePath("data"), mode(folderMode)));

    Database db;
    QString why;
    const bool opened = db.open(file, &why);
    // Put back before any check can fail, so the folder can be removed.
    QFile::setPermissions(dir.filePath("data"), mode(0700));
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions after = QFileInfo(file).permissions() & owner;
    if (fileMode >= 0)
        QFile::setPermissions(file, mode(0600));
    QVERIFY(!opened);
    QVERIFY2(why.contains(said), qPrintable(why));
    QVERIFY2(!why.contains("поврежден"), qPrintable(why));
    if (fileMode >= 0) {
        QCOMPARE(after, mode(fileMode) & owner); // its mode is the operator's
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    } else {
        QVERIFY(!QFile::exists(file));
    }

    // The bot does not start on it either.
    if (fileMode == 0400) {
        QVERIFY(QFile::setPermissions(file, mode(0400)));
        mervok::engine::Engine engine(dir.filePath("data"));
        QString startError;
        QVERIFY(!engine.start(&startError));
        QVERIFY2(startError.contains(said), qPrintable(startError));
        QCOMPARE(QFileInfo(file).permissions() & owner, mode(0400) & owner);
        QFile::setPermissions(file, mode(0600));
    }
}

void TestStore::missingColumnStopsTheStart_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("asView"); // a view cannot gain columns: the upgrade fails
    QTest::newRow("users without UIN") << "Users" << "UIN" << false;
    QTest::newRow("settings without a text") << "Settings" << "sNeedReg" << false;
    QTest::newRow("rooms without a type") << "Rooms" << "roomType" << false;
    QTest::newRow("rooms as a view without a type") << "Rooms" << "roomType" << true;
}

// An older file without a column the bot needs is upgraded at start and served; only a table the
// upgrade cannot bring up to date stops the start, with the table and the column named.
void TestStore::missingColumnStopsTheStart()
{
    FILE_ONLY();
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, asView);

    const QString folder = m_dir->path();
    QSqlQuery(m_db->connection()).exec(QString("DROP INDEX IF EXISTS \"idx_%1_%2\"").arg(table, column));
    QVERIFY(QSqlQuery(m_db->connection())
                .exec(QString("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(table, column)));
    if (asView) {
        QSqlQuery q(m_db->connection());
        QVERIFY(q.exec(QString("ALTER TABLE \"%1\" RENAME TO \"%1_data\"").arg(table)));
        QVERIFY(q.exec(QString("CREATE VIEW \"%1\" AS SELECT * FROM \"%1_data\"").arg(table)));
    }
    QStringList failures;
    m_db->openTables([&](const QString &, const QString &text) { failures.append(text); });
    const QString expected = Database::missingColumnsText(table, {column});
    QCOMPARE(failures, QStringList{expected});
    QCOMPARE(m_db->schemaProblems(), QStringList{expected});
    QVERIFY(expected.contains(table) && expected.contains(column));
    m_db.reset();

    mervok::engine::Engine engine(folder);
    QString why;
    if (asView) {
        QVERIFY(!engine.start(&why));
        QVERIFY2(why.startsWith(expected), qPrintable(why));
        return;
    }
    QVERIFY2(engine.start(&why), qPrintable(why));
    QVERIFY(engine.database().schemaProblems().isEmpty());
    QVERIFY(engine.database().rows(table)->isOpen());
    QVERIFY(engine.database().connection().record(table).indexOf(column) >= 0);
    engine.shutdown();
}

void TestStore::missingTableStopsTheStart_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("starts");
    QTest::newRow("no Users") << "Users" << false;
    QTest::newRow("no Settings") << "Settings" << false;
    QTest::newRow("no Commands") << "Commands" << false;
    // The jokes are one service among many: the bot works without them, with an error entry.
    QTest::newRow("no Jokes") << "Jokes" << true;
}

void TestStore::missingTableStopsTheStart()
{
    FILE_ONLY();
    QFETCH(QString, table);
    QFETCH(bool, starts);
    const QString folder = m_dir->path();
    QVERIFY(QSqlQuery(m_db->connection()).exec(QString("DROP TABLE \"%1\"").arg(table)));
    m_db.reset();
    const QByteArray before = [&] {
        QFile f(folder + "/DB1.sqlite");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    mervok::engine::Engine engine(folder);
    QString why;
    QCOMPARE(engine.start(&why), starts);
    if (starts) {
        engine.shutdown();
        return;
    }
    QVERIFY2(why.startsWith(mervok::engine::Startup::missingTableText(table)), qPrintable(why));
    QFile f(folder + "/DB1.sqlite");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// Moving an installation: every row of the file lands on the server in the same natural order
// with the same values, and comes back into a new file the same again; a database that already
// existed is never a target.
void TestStore::copyFileToServerAndBack()
{
    if (!kOnServer)
        QSKIP("needs the test run's PostgreSQL server");
    Database file;
    QString why;
    QVERIFY2(file.open(m_dir->filePath("source.sqlite"), &why), qPrintable(why));
    QCOMPARE(file.openTables({}), 7);
    Rows &users = file.rows(TableId::Users);
    for (int i = 1; i <= 1200; ++i)
        QVERIFY(users.append({{Users::ID, i}, {Users::UIN, 100000 + i}, {Users::Nick, QString("ник %1").arg(i)},
                              {Users::Room, i % 3 - 1}, {Users::Ban, i % 7 == 0},
                              {Users::RegDate, QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addSecs(i)}})
                    .isValid());
    QVERIFY(users.update({Users::UIN, 100005}, {{Users::Nick, "кавычка ' и \\"}}));
    QVERIFY(file.addColumn(TableId::Jokes, "Rating", ColumnType::Integer, 255, &why));
    QVERIFY(file.rows(TableId::Jokes).append({{Jokes::ID, 1}, {Field::named("Rating"), 5}}).isValid());

    QStringList told;
    QVERIFY2(copyDatabase(file, *m_db, [&](const QString &t, int, int) { told.append(t); }, &why), qPrintable(why));
    QVERIFY(told.contains("Users") && told.contains("Groups"));
    Rows &copied = m_db->rows(TableId::Users);
    QCOMPARE(copied.count(), 1200);
    QCOMPARE(copied.read({Users::UIN, 100005}, {Users::Nick}).text(Users::Nick), QString("кавычка ' и \\"));
    QCOMPARE(copied.read(copied.idAt(7), {Users::Ban}).boolean(Users::Ban), true);
    QCOMPARE(copied.numberOf(copied.read({Users::UIN, 100300}).id()), 300);
    QCOMPARE(m_db->rows(TableId::Jokes).value({Jokes::ID, 1}, Field::named("Rating")).toInt(), 5);
    // Counters go on after the copied numbers.
    const int groups = m_db->rows(TableId::Groups).count();
    QVERIFY(m_db->rows(TableId::Groups).append({{Groups::GName, "новая"}}).isValid());
    QCOMPARE(m_db->rows(TableId::Groups).value({Groups::GName, "новая"}, Groups::ID).toInt(), groups + 1);

    Database back;
    QVERIFY2(back.open(m_dir->filePath("back.sqlite"), &why), qPrintable(why));
    QVERIFY2(copyDatabase(*m_db, back, {}, &why), qPrintable(why));
    QCOMPARE(back.rows(TableId::Users).count(), 1200);
    QCOMPARE(back.rows(TableId::Users).read({Users::UIN, 101200}, {Users::RegDate}).value(Users::RegDate).toDateTime(),
             QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addSecs(1200));

    // The source again as a target: refused, nothing written.
    QVERIFY(!copyDatabase(back, file, {}, &why));
    QVERIFY2(why.contains("уже содержит данные"), qPrintable(why));
    QCOMPARE(file.rows(TableId::Users).count(), 1200);
}

// An empty text written to a number or a date column is an empty field on both engines (the
// server could not hold the text at all); the self-check's pass and the emptiness test find it.
void TestStore::emptyValuesInNumberAndDateColumns()
{
    Rows &users = m_db->rows(TableId::Users);
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    for (int id = 1; id <= 3; ++id)
        QVERIFY(users.append({{Users::ID, id}, {Users::UIN, 500 + id}, {Users::Nick, QString("n%1").arg(id)},
                              {Users::Room, 4}, {Users::RegDate, when}})
                    .isValid());
    QVERIFY2(users.update({Users::ID, 2}, {{Users::Room, ""}, {Users::RegDate, ""}}), qPrintable(users.lastError()));
    QVERIFY2(users.update({Users::ID, 3}, {{Users::Room, "  "}, {Users::RegDate, "2024-05-06 07:08:09"}}),
             qPrintable(users.lastError()));
    const Row two = users.read({Users::ID, 2}, {Users::Room, Users::RegDate});
    QVERIFY(two.value(Users::Room).isNull());
    QVERIFY(two.value(Users::RegDate).isNull());
    QCOMPARE(users.read({Users::ID, 3}, {Users::RegDate}).value(Users::RegDate).toDateTime(), when);
    int expectedRooms = 2;
    if (!kOnServer) {
        // An older file may hold the empty text in a number column itself; it counts as empty too.
        QSqlQuery q(m_db->connection());
        QVERIFY(q.exec("UPDATE \"Users\" SET \"Room\" = '' WHERE \"ID\" = 1"));
        expectedRooms = 3;
    }
    QCOMPARE(users.count(Condition::isEmpty(Users::Room)), expectedRooms);
    QCOMPARE(users.count(Condition::isEmpty(Users::RegDate)), 1);
    QCOMPARE(users.count(Condition::equals(Users::RegDate, when)), 2);

    QHash<QString, Rows::EmptyField> empty;
    for (const Rows::EmptyField &e : users.emptyFields({Users::Nick}, 10))
        empty.insert(e.column, e);
    QCOMPARE(empty.value("Room").count, expectedRooms);
    QCOMPARE(empty.value("RegDate").count, 1);
    QCOMPARE(empty.value("RegDate").sampleNumbers, QList<int>{2});
    QCOMPARE(empty.value("RegDate").sampleRows.value(0).text(Users::Nick), QString("n2"));
    QVERIFY(!empty.contains("UIN"));
    QVERIFY(!empty.contains("Nick"));
}

// A database of an older version lacks columns of every type: the upgrade adds them with the types
// a new database has on this engine, keeps the rows, and the filling after it gives each its
// type's value.
void TestStore::upgradeAddsWhatAnOlderDatabaseLacks()
{
    const TableDef &def = Schema::table(TableId::Users);
    QList<ColumnDef> dropped;
    for (ColumnType type : {ColumnType::Text, ColumnType::Memo, ColumnType::Integer, ColumnType::YesNo,
                            ColumnType::DateTime}) {
        for (auto it = def.columns.crbegin(); it != def.columns.crend(); ++it) {
            if (it->type == type && !def.indexedColumns.contains(it->name)) {
                dropped.append(*it);
                break;
            }
        }
    }
    QVERIFY(dropped.size() >= 4); // Users has no Memo column
    Rows &users = m_db->rows(TableId::Users);
    for (int id = 1; id <= 3; ++id)
        QVERIFY(users.append({{Users::ID, id}, {Users::UIN, 900 + id}, {Users::Nick, QString("u%1").arg(id)}}).isValid());
    {
        QSqlQuery q(m_db->connection());
        for (const ColumnDef &c : dropped)
            QVERIFY2(q.exec(QString("ALTER TABLE \"Users\" DROP COLUMN \"%1\"").arg(c.name)),
                     qPrintable(q.lastError().text()));
    }
    QVERIFY(m_db->reopenTable(TableId::Users));
    QCOMPARE(users.missingColumns().size(), dropped.size());

    DatabaseUpgrade upgrade(*m_db);
    QVERIFY2(upgrade.upgradeDatabase(), qPrintable(upgrade.lastError()));
    QCOMPARE(upgrade.added().size(), dropped.size());
    QCOMPARE(m_db->openTables({}), 7);
    QVERIFY2(m_db->schemaProblems().isEmpty(), qPrintable(m_db->schemaProblems().join('\n')));
    QHash<QString, ColumnType> types;
    for (const ColumnInfo &c : users.columns())
        types.insert(c.name, c.type);
    for (const ColumnDef &c : dropped)
        QCOMPARE(int(types.value(c.name, ColumnType::AutoNumber)), int(c.type));
    QCOMPARE(users.count(), 3);
    QCOMPARE(users.read({Users::UIN, 902}, {Users::Nick}).text(Users::Nick), QString("u2"));
    for (const ColumnDef &c : dropped)
        QCOMPARE(users.count(Condition::isEmpty(Field::named(c.name))), 3);

    const QDateTime now(QDate(2025, 1, 2), QTime(3, 4, 5));
    QVERIFY(fillEmptyValues(*m_db, TableId::Users, now) >= 3 * int(dropped.size()));
    for (const ColumnDef &c : dropped) {
        const QVariant v = users.value({Users::UIN, 903}, Field::named(c.name));
        switch (c.type) {
        case ColumnType::DateTime: QCOMPARE(v.toDateTime(), now); break;
        case ColumnType::YesNo: QCOMPARE(v.toInt(), 1); break;
        case ColumnType::Integer: QCOMPARE(v.toInt(), 0); break;
        default: QCOMPARE(v.toString(), QString("Не указано")); break;
        }
    }
    DatabaseUpgrade again(*m_db);
    QVERIFY(again.upgradeDatabase());
    QVERIFY(again.added().isEmpty());
}

// A statement that fails inside a profile's transaction (the server then refuses everything until
// the rollback) leaves the three tables as they were, and the next profile is added normally.
void TestStore::failedStatementInsideAProfileTransaction()
{
    Profiles profiles(*m_db);
    QCOMPARE(profiles.count(), 1);
    QSqlQuery q(m_db->connection());
    QVERIFY2(q.exec("ALTER TABLE \"Shop\" RENAME TO \"ShopAway\""), qPrintable(q.lastError().text()));
    QString why;
    QVERIFY(!profiles.add(&why));
    QVERIFY(!why.isEmpty());
    QVERIFY2(q.exec("ALTER TABLE \"ShopAway\" RENAME TO \"Shop\""), qPrintable(q.lastError().text()));
    for (const char *table : {"Settings", "Commands", "Shop"})
        QCOMPARE(m_db->rows(QString(table))->count(), 1);
    QVERIFY2(profiles.add(&why), qPrintable(why));
    for (const char *table : {"Settings", "Commands", "Shop"})
        QCOMPARE(m_db->rows(QString(table))->count(), 2);
    QCOMPARE(profiles.count(), 2);
}

void TestStore::serverPasswordFile_data()
{
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("owner only") << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner) << true;
    QTest::newRow("group may read") << int(QFileDevice::ReadOwner | QFileDevice::ReadGroup) << false;
    QTest::newRow("anyone may read") << int(QFileDevice::ReadOwner | QFileDevice::ReadOther) << false;
}

// The server's password is read only from a file nobody else may read, and never shows in a message.
void TestStore::serverPasswordFile()
{
    QFETCH(int, permissions);
    QFETCH(bool, accepted);
    ServerConnection c;
    c.passwordFile = m_dir->filePath("db-password");
    QFile file(c.passwordFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("s3cret\n");
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::Permissions(permissions)));
    QString password;
    QString why;
    QCOMPARE(c.readPassword(&password, &why), accepted);
    QCOMPARE(password, accepted ? QString("s3cret") : QString());
    QVERIFY2(accepted == why.isEmpty(), qPrintable(why));
    QVERIFY(!why.contains("s3cret"));
    QVERIFY(!c.displayName().contains("s3cret"));

    c.passwordFile.clear(); // the standard password file, which the client library reads itself
    QVERIFY(c.readPassword(&password, &why));
    QVERIFY(password.isEmpty());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (kOnServer && !testServer()) {
        // No server of the test run's own: the whole program is reported as skipped.
        std::puts("SKIP: MERVOK_TEST_PG is not set (./test.sh starts a PostgreSQL cluster for these)");
        return 77;
    }
    TestStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_store.moc"
