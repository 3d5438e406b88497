#include <QtTest>

#include <QSqlQuery>

#include "bot/store/database.h"
#include "bot/store/defaultdatabase.h"
#include "bot/store/profiles.h"
#include "bot/store/schema.h"
#include "bot/store/table.h"
#include "bot/store/textfile.h"

using namespace mervok::store;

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

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    QString path() const { return m_dir->filePath("DB1.sqlite"); }
};

void TestStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = std::make_unique<Database>();
    QString why;
    QVERIFY2(m_db->open(path(), &why), qPrintable(why));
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
    QVERIFY(!settings->setValue("NoSuchColumn", 1));
    QVERIFY(!settings->value("NoSuchColumn").isValid());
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
    QTest::newRow("typed text cannot add a comparison")
        << "City=" + FilterExpression::textValue("Москва' AND Room='1") << 0;
}

void TestStore::filter()
{
    QFETCH(QString, expression);
    QFETCH(int, rows);
    Table *users = m_db->table("Users");
    const QList<QVariantHash> data = {
        {{"ID", 1}, {"Nick", "a"}, {"Room", 1}, {"HideMode", 0}, {"City", "Москва"}, {"ParentICQ", 7}},
        {{"ID", 2}, {"Nick", "b"}, {"Room", 1}, {"HideMode", 0}, {"City", "Москва"}, {"ParentICQ", 0}},
        {{"ID", 3}, {"Nick", "c"}, {"Room", 1}, {"HideMode", 1}, {"City", "O'Hara"}, {"ParentICQ", 7}},
        {{"ID", 4}, {"Nick", "d"}, {"Room", 2}, {"HideMode", 0}, {"City", "Тверь"}, {"ParentICQ", 0}},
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

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
