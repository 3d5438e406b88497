// Older database files brought up to the declared columns: a file made from a new one by taking
// columns away gains them back with the types a new file has and keeps every row; a real bot
// killed while it upgrades leaves a file that is either old or new per table and that the next
// start upgrades and serves.

#include <csignal>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/store/database.h"
#include "bot/store/schema.h"
#include "bot/store/upgrade.h"
#include "oldfiles.h"

using namespace mervok::store;

using namespace oldfiles;

class TestDbUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void olderFileGainsColumns_data();
    void olderFileGainsColumns();
    void everyTableOfAnOlderFileAtOnce();
    void emptyFieldsFilledAfterUpgrade();
    void killedWhileUpgradingLeavesUsableFile();
};

void TestDbUpgrade::olderFileGainsColumns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("extra"); // the operator's own columns, kept

    for (const TableDef &def : Schema::tables()) {
        QTest::addRow("%s: last column", qPrintable(def.name)) << def.name << lastColumns(def.name, 1) << QStringList();
        QTest::addRow("%s: last three", qPrintable(def.name)) << def.name << lastColumns(def.name, 3) << QStringList();
    }
    const auto &users = Schema::table(TableId::Users).columns;
    // A declared column missing in the middle is appended at the end: rows find columns by name.
    QTest::newRow("Users: one in the middle") << QStringLiteral("Users") << QStringList{users.at(users.size() / 2).name}
                                              << QStringList();
    QTest::newRow("Users: middle and last") << QStringLiteral("Users")
                                            << QStringList{users.at(5).name, users.at(9).name, users.last().name}
                                            << QStringList();
    // One column more than the declared ones (the operator's own) does not stop the upgrade.
    QTest::newRow("Groups: one extra, two missing") << QStringLiteral("Groups") << lastColumns("Groups", 2)
                                                    << QStringList{"Extra1"};
    QTest::newRow("Commands: two extra, one missing") << QStringLiteral("Commands") << lastColumns("Commands", 1)
                                                      << QStringList{"Extra1", "Extra2"};
    QTest::newRow("Rooms: nothing missing") << QStringLiteral("Rooms") << QStringList() << QStringList();
}

void TestDbUpgrade::olderFileGainsColumns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, extra);

    QTemporaryDir dir;
    QMap<QString, QList<FileColumn>> newTypes;
    const QString path = makeNewFile(dir.path(), 25, &newTypes);
    QVERIFY(!path.isEmpty());

    QStringList kept;
    QList<QStringList> before;
    {
        Database db;
        QVERIFY(db.open(path));
        QVERIFY(dropColumns(db.connection(), table, dropped));
        QSqlQuery q(db.connection());
        for (const QString &e : extra)
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(table, e)));
        kept = names(tableInfo(db.connection(), table));
        before = contents(db.connection(), table, kept);
        QVERIFY(before.size() >= 25); // a new file comes with a few rows of its own
    }

    Database db;
    QVERIFY(db.open(path));
    QStringList logged;
    QList<std::pair<int, int>> progress;
    UpgradeObserver seen;
    seen.eventLog = [&](const QString &line) { logged.append(line); };
    seen.progress = [&](int position, int maximum) { progress.append({position, maximum}); };
    DatabaseUpgrade upgrade(db, seen);
    QVERIFY2(upgrade.upgradeDatabase(), qPrintable(upgrade.lastError()));
    QVERIFY(db.upgraded());

    // Every dropped column back, after the ones the file had, in declared order, with the type a
    // new file gives it.
    const QList<FileColumn> after = tableInfo(db.connection(), table);
    QCOMPARE(names(after).mid(0, kept.size()), kept);
    QStringList expectedAdded;
    for (const ColumnDef &c : Schema::table(table)->columns) {
        if (dropped.contains(c.name))
            expectedAdded.append(c.name);
    }
    QCOMPARE(names(after).mid(kept.size()), expectedAdded);
    for (const FileColumn &c : after.mid(kept.size())) {
        const auto fresh = std::find_if(newTypes[table].cbegin(), newTypes[table].cend(),
                                        [&](const FileColumn &n) { return n.name == c.name; });
        QVERIFY(fresh != newTypes[table].cend());
        QCOMPARE(c.type, fresh->type);
    }
    QStringList expectedLog;
    for (const QString &c : expectedAdded)
        expectedLog.append(QStringLiteral("Добавление поля \"%1\"").arg(c));
    QCOMPARE(logged, expectedLog);
    if (!expectedAdded.isEmpty()) {
        const int m = int(Schema::table(table)->columns.size());
        QCOMPARE(progress.first(), std::make_pair(m - 1 - int(expectedAdded.size()), m - 1));
        QCOMPARE(progress.last(), std::make_pair(m - 1, m - 1));
    }

    // Every row kept, with its values; the new fields are empty.
    QCOMPARE(contents(db.connection(), table, kept), before);
    for (const QStringList &row : contents(db.connection(), table, expectedAdded))
        QCOMPARE(row, QStringList(expectedAdded.size(), QStringLiteral("<null>")));

    // The upgraded file is served: no table lacks a declared column.
    QCOMPARE(db.openTables({}), 7);
    QVERIFY2(db.schemaProblems().isEmpty(), qPrintable(db.schemaProblems().join(u'\n')));

    // A second upgrade has nothing to do.
    db.close();
    QVERIFY(db.open(path));
    DatabaseUpgrade again(db);
    QVERIFY(again.upgradeDatabase());
    QVERIFY(again.added().isEmpty());
}

void TestDbUpgrade::everyTableOfAnOlderFileAtOnce()
{
    QTemporaryDir dir;
    const QString path = makeNewFile(dir.path(), 10);
    {
        Database db;
        QVERIFY(db.open(path));
        for (const TableDef &def : Schema::tables())
            QVERIFY(dropColumns(db.connection(), def.name, lastColumns(def.name, 2)));
        // A table the file lacks is left to the opening of the tables, which reports it.
        QSqlQuery q(db.connection());
        QVERIFY(q.exec(QStringLiteral("DROP TABLE Jokes")));
    }
    Database db;
    QVERIFY(db.open(path));
    DatabaseUpgrade upgrade(db);
    QVERIFY(upgrade.upgradeDatabase());
    QCOMPARE(upgrade.added().size(), 12);
    QVERIFY(!db.tableNames().contains(QStringLiteral("Jokes")));
    QStringList failed;
    QCOMPARE(db.openTables([&](const QString &table, const QString &) { failed.append(table); }), 6);
    QCOMPARE(failed, QStringList{"Jokes"});
    QVERIFY(db.schemaProblems().isEmpty());
}

void TestDbUpgrade::emptyFieldsFilledAfterUpgrade()
{
    QTemporaryDir dir;
    const QString path = makeNewFile(dir.path(), 4);
    const QStringList dropped = lastColumns("Users", 4);
    {
        Database db;
        QVERIFY(db.open(path));
        QVERIFY(dropColumns(db.connection(), "Users", dropped));
    }
    Database db;
    QVERIFY(db.open(path));
    QVERIFY(DatabaseUpgrade(db).upgradeDatabase());
    QCOMPARE(db.openTables({}), 7);
    const QDateTime now(QDate(2024, 3, 1), QTime(12, 0));
    QCOMPARE(fillEmptyValues(db, TableId::Users, now), 4 * int(dropped.size()));
    for (const QStringList &row : contents(db.connection(), "Users", dropped)) {
        for (int i = 0; i < dropped.size(); ++i) {
            const ColumnType type = Schema::findColumn(TableId::Users, dropped.at(i))->type;
            QVERIFY2(row.at(i) != u"<null>" && !row.at(i).isEmpty(), qPrintable(dropped.at(i)));
            if (type == ColumnType::Text || type == ColumnType::Memo)
                QCOMPARE(row.at(i), QStringLiteral("Не указано"));
            if (type == ColumnType::Integer)
                QCOMPARE(row.at(i), QStringLiteral("0"));
        }
    }
    QCOMPARE(fillEmptyValues(db, TableId::Users, now), 0);
}

void TestDbUpgrade::killedWhileUpgradingLeavesUsableFile()
{
    const QString program = QDir(qEnvironmentVariable("MERVOK_BIN_DIR")).filePath("mervok");
    if (!QFile::exists(program))
        QSKIP("the bot is not built");

    // A large old file: every table without its last columns.
    QTemporaryDir source;
    const QString oldFile = makeNewFile(source.path(), 3000);
    QMap<QString, QList<FileColumn>> oldColumns;
    QMap<QString, int> rowCounts;
    {
        Database db;
        QVERIFY(db.open(oldFile));
        for (const TableDef &def : Schema::tables()) {
            QVERIFY(dropColumns(db.connection(), def.name, lastColumns(def.name, 3)));
            oldColumns[def.name] = tableInfo(db.connection(), def.name);
            QSqlQuery q(db.connection());
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
            q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(def.name));
            q.next();
            rowCounts[def.name] = q.value(0).toInt();
        }
    }
    const QByteArray added = QStringLiteral("Добавление поля").toUtf8();

    int upgradedTablesSeen = 0, oldTablesSeen = 0, mixedFiles = 0;
    // Killed as soon as the k-th column is being added (7 tables of 3 columns each).
    for (int killAt = 1; killAt <= 21; killAt += 2) {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(Database::fileName());
        QVERIFY(QFile::copy(oldFile, path));
        QProcess bot;
        bot.setProgram(program);
        bot.setArguments({"--headless", "--data-dir", dir.path()});
        bot.setProcessChannelMode(QProcess::MergedChannels);
        bot.start();
        QVERIFY(bot.waitForStarted(10000));
        QByteArray out;
        QVERIFY(QTest::qWaitFor(
            [&] {
                out += bot.readAll();
                return out.count(added) >= killAt || bot.state() == QProcess::NotRunning
                       || out.contains(QStringLiteral("Бот запущен без окна").toUtf8());
            },
            30000));
        ::kill(pid_t(bot.processId()), SIGKILL);
        QVERIFY(bot.waitForFinished(10000));

        // Each table is either as it was or fully upgraded, with every row.
        int upgradedHere = 0, oldHere = 0;
        {
            Database db;
            QVERIFY(db.open(path));
            QSqlQuery q(db.connection());
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
            for (const TableDef &def : Schema::tables()) {
                const QStringList now = names(tableInfo(db.connection(), def.name));
                if (now == names(oldColumns[def.name])) {
                    ++oldHere;
                } else {
                    QStringList all;
                    for (const ColumnDef &c : def.columns)
                        all.append(c.name);
                    QCOMPARE(now, all);
                    ++upgradedHere;
                }
                QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(def.name)) && q.next());
                QCOMPARE(q.value(0).toInt(), rowCounts[def.name]);
            }
        }
        upgradedTablesSeen += upgradedHere;
        oldTablesSeen += oldHere;
        if (upgradedHere && oldHere)
            ++mixedFiles;

        // The next start upgrades what is left and serves the file.
        QProcess next;
        next.setProgram(program);
        next.setArguments({"--headless", "--data-dir", dir.path()});
        next.setProcessChannelMode(QProcess::MergedChannels);
        next.start();
        QVERIFY(next.waitForStarted(10000));
        QByteArray nextOut;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         nextOut += next.readAll();
                         return nextOut.contains(QStringLiteral("Бот запущен без окна").toUtf8())
                                || next.state() == QProcess::NotRunning;
                     },
                     30000),
                 nextOut.constData());
        QVERIFY2(next.state() == QProcess::Running, nextOut.constData());
        next.terminate();
        QVERIFY(next.waitForFinished(30000));
        Database db;
        QVERIFY(db.open(path));
        for (const TableDef &def : Schema::tables())
            QCOMPARE(tableInfo(db.connection(), def.name).size(), def.columns.size());
    }
    qInfo("kills left %d tables old and %d upgraded; %d files had both", oldTablesSeen, upgradedTablesSeen, mixedFiles);
    QVERIFY(oldTablesSeen > 0);
}

QTEST_GUILESS_MAIN(TestDbUpgrade)
#include "tst_dbupgrade.moc"
