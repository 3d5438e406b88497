// mervok --copy-database FROM TO through the real program: an installation moved between data
// folders and (built as tst_copydatabase_pg) to the test run's PostgreSQL server and back, with
// its refusals.

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "bot/app/datafolderlock.h"
#include "bot/store/columns.h"
#include "bot/store/database.h"
#include "bot/store/rows.h"
#include "bot/store/schema.h"
#ifdef MERVOK_COPY_ON_SERVER
#include "support/pgtestserver.h"
#endif

using namespace mervok::store;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run copy(const QString &from, const QString &to)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + "/mervok");
    p.setArguments({"--copy-database", from, to});
    p.start();
    Run r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A database file with something in every table the defaults leave short: users with dates and
// empty fields, a joke, an operator's own column, a second profile.
void fill(const QString &path)
{
    Database db;
    QString why;
    QVERIFY2(db.open(path, &why), qPrintable(why));
    QCOMPARE(db.openTables({}), 7);
    QVERIFY2(db.addColumn(TableId::Users, "Motto", ColumnType::Text, 40, &why), qPrintable(why));
    Rows &users = db.rows(TableId::Users);
    for (int i = 1; i <= 1200; ++i) {
        QVERIFY(users
                    .append({{Users::ID, i},
                             {Users::UIN, 700000 + i},
                             {Users::Nick, QStringLiteral("Ник %1 «ё»").arg(i)},
                             {Users::points, i * 3 - 1000},
                             {Users::Ban, i % 7 == 0},
                             {Users::RegDate, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))},
                             {Field::named("Motto"), i % 2 ? QVariant(QString(300, QChar(u'м'))) : QVariant()}})
                    .isValid());
    }
    QVERIFY(db.rows(TableId::Jokes)
                .append({{Jokes::ID, 1}, {Jokes::JokeText, "Строка\r\nвторая"}, {Jokes::Rate, 5},
                         {Jokes::AddDate, QDateTime(QDate(2023, 12, 31), QTime(0, 0, 1))}})
                .isValid());
    for (TableId profile : {TableId::Settings, TableId::Commands, TableId::Shop})
        QVERIFY(db.rows(profile).append({}).isValid());
}

// Every row of every table as text, in natural order.
QMap<QString, QList<QStringList>> contents(Database &db)
{
    QMap<QString, QList<QStringList>> all;
    db.openTables({});
    for (const TableDef &def : Schema::tables()) {
        const Rows &rows = db.rows(def.id);
        QList<QStringList> table;
        rows.forEach({}, [&](const Row &row) {
            QStringList values;
            for (const ColumnInfo &c : rows.columns()) {
                const QVariant v = row.value(Field::named(c.name));
                values.append(v.isNull() ? QStringLiteral("<null>")
                              : c.type == ColumnType::DateTime ? v.toDateTime().toString(Qt::ISODate)
                                                               : v.toString());
            }
            table.append(values);
            return true;
        });
        all.insert(def.name, table);
    }
    return all;
}

QMap<QString, QList<QStringList>> fileContents(const QString &path)
{
    Database db;
    if (!db.open(path))
        return {};
    return contents(db);
}

} // namespace

class TestCopyDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
#ifdef MERVOK_COPY_ON_SERVER
    void fileToServerAndBack();
#else
    void fileToDataFolder();
    void refusals_data();
    void refusals();
    void aRunningBotKeepsItsDatabase();
#endif

private:
    QTemporaryDir m_dir;
    QString m_source;
};

void TestCopyDatabase::initTestCase()
{
    QVERIFY(QDir(m_dir.path()).mkpath("source"));
    m_source = m_dir.filePath("source/DB1.sqlite");
    fill(m_source);
}

#ifdef MERVOK_COPY_ON_SERVER

void TestCopyDatabase::fileToServerAndBack()
{
    QString why;
    QVERIFY2(mervok::tests::emptyDatabase(mervok::tests::ownCluster(), &why), qPrintable(why));
    const QString server = m_dir.filePath("server");
    QVERIFY(mervok::tests::pointAtCluster(server, mervok::tests::ownCluster()));

    const Run there = copy(m_source, server);
    QVERIFY2(there.exitCode == 0, qPrintable(there.err));
    QVERIFY2(there.out.contains("Users: 500/1200\nUsers: 1000/1200\nUsers: 1200/1200\n"), qPrintable(there.out));
    QVERIFY2(there.out.contains("Done: 7 tables, 1210 rows copied and verified."), qPrintable(there.out));

    // The server now holds data: a second copy onto it is refused, and it keeps what it has.
    const Run again = copy(m_source, server);
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains("уже содержит данные"), qPrintable(again.err));

    const QString back = m_dir.filePath("back.sqlite");
    const Run home = copy(server, back);
    QVERIFY2(home.exitCode == 0, qPrintable(home.err));
    QVERIFY2(home.out.contains("Copying PostgreSQL mervok@"), qPrintable(home.out));
    const auto original = fileContents(m_source);
    const auto returned = fileContents(back);
    QCOMPARE(original.value("Users").size(), 1200);
    for (const QString &table : original.keys())
        QCOMPARE(returned.value(table), original.value(table));
}

#else

void TestCopyDatabase::fileToDataFolder()
{
    const QString target = m_dir.filePath("target");
    QVERIFY(QDir().mkpath(target));
    const Run r = copy(m_dir.filePath("source"), target);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains("Jokes: 1/1\n"), qPrintable(r.out));
    QVERIFY2(r.out.contains("Groups: 2/2\n"), qPrintable(r.out));
    QCOMPARE(fileContents(target + "/DB1.sqlite"), fileContents(m_source));

    // The copy made the target's data: a second copy onto it is refused and changes nothing.
    const QByteArray before = [&] {
        QFile f(target + "/DB1.sqlite");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const Run again = copy(m_source, target + "/DB1.sqlite");
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains("уже содержит данные: копирование возможно только в новую, пустую базу"),
             qPrintable(again.err));
    QFile after(target + "/DB1.sqlite");
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

void TestCopyDatabase::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no TO") << QStringList{"--copy-database", "x.sqlite"} << 2 << "needs FROM and TO";
    QTest::newRow("no such file") << QStringList{"--copy-database", "@/none.sqlite", "@/n.sqlite"} << 2
                                  << "no database file";
    QTest::newRow("empty folder") << QStringList{"--copy-database", "@", "@/n.sqlite"} << 2 << "has no DB1.sqlite";
    QTest::newRow("neither") << QStringList{"--copy-database", "@/source", "@/nothing-here"} << 2
                             << "neither a .sqlite file nor a data folder";
    QTest::newRow("same database") << QStringList{"--copy-database", "@/source", "@/source/DB1.sqlite"} << 2
                                   << "FROM and TO are the same database";
}

void TestCopyDatabase::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    for (QString &a : arguments)
        a.replace("@", m_dir.path());
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + "/mervok");
    p.setArguments(arguments);
    p.start();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), exitCode);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY(!QFile::exists(m_dir.filePath("n.sqlite")));
}

// A bot working on the source would change it under the copy.
void TestCopyDatabase::aRunningBotKeepsItsDatabase()
{
    mervok::app::DataFolderLock lock;
    QString why;
    QVERIFY2(lock.acquire(m_dir.filePath("source"), &why), qPrintable(why));
    const Run r = copy(m_source, m_dir.filePath("locked.sqlite"));
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains("another bot"), qPrintable(r.err));
    QVERIFY(!QFile::exists(m_dir.filePath("locked.sqlite")));
}

#endif

#ifdef MERVOK_COPY_ON_SERVER
MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestCopyDatabase, "copydatabase")
#else
QTEST_GUILESS_MAIN(TestCopyDatabase)
#endif
#include "tst_copydatabase.moc"
