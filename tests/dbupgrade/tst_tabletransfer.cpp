// Tables to persisted-table files and back through the store: each table's export read back into
// a new database is the same table; a file that is broken, hostile or does not fit is refused
// whole and the table keeps every row it had.

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/store/database.h"
#include "bot/store/persistedtable.h"
#include "bot/store/schema.h"
#include "bot/store/tabletransfer.h"
#ifdef MERVOK_TRANSFER_ON_SERVER
#include "support/pgtestserver.h"
#endif

using namespace mervok::store;

namespace {

// A new bot database: a file in the folder, or (built as tst_tabletransfer_pg) one of the
// program's two databases on the test run's PostgreSQL server, emptied first.
bool openNew(Database &db, const QString &file, int which = 0)
{
#ifdef MERVOK_TRANSFER_ON_SERVER
    Q_UNUSED(file);
    mervok::tests::TestCluster c = mervok::tests::ownCluster();
    if (which)
        c.database += QStringLiteral("_b");
    if (!mervok::tests::emptyDatabase(c))
        return false;
    ServerConnection server;
    server.host = c.host;
    server.port = c.port;
    server.database = c.database;
    server.user = c.user;
    return db.open(server);
#else
    Q_UNUSED(which);
    return db.open(file);
#endif
}

// Rows with a value of its type in every field, a few empty ones, and texts that XML must escape.
void addRows(Database &db, TableId id, int count)
{
    const TableDef &def = Schema::table(id);
    QSqlDatabase sql = db.connection();
    sql.transaction();
    for (int r = 0; r < count; ++r) {
        QStringList cols, marks;
        QVariantList values;
        int i = 0;
        for (const ColumnDef &c : def.columns) {
            ++i;
            if (c.type == ColumnType::AutoNumber || (r % 5 == 0 && i % 3 == 0))
                continue; // some empty fields
            cols.append(Schema::quoted(c.name));
            marks.append(QStringLiteral("?"));
            switch (c.type) {
            case ColumnType::Integer: values.append(r * 7 - 3); break;
            case ColumnType::YesNo: values.append(r % 2); break;
            case ColumnType::DateTime: values.append(QStringLiteral("2021-06-%1T08:15:30").arg(1 + r % 28, 2, 10, QChar(u'0'))); break;
            default: values.append(QStringLiteral("<b>\"%1\" & 'ё' №%2</b>\n").arg(c.name).arg(r)); break;
            }
        }
        QSqlQuery q(sql);
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Schema::quoted(def.name), cols.join(u','), marks.join(u',')));
        for (int v = 0; v < values.size(); ++v)
            q.bindValue(v, values.at(v));
        QVERIFY2(q.exec(), qPrintable(def.name));
    }
    sql.commit();
}

PersistedTable contents(Database &db, TableId id)
{
    PersistedTable t;
    TableTransfer(db).read(id, &t);
    return t;
}

} // namespace

class TestTableTransfer : public QObject
{
    Q_OBJECT

private slots:
#ifdef MERVOK_TRANSFER_ON_SERVER
    void initTestCase()
    {
        const mervok::tests::TestCluster &c = mervok::tests::ownCluster();
        QString why;
        QVERIFY2(mervok::tests::onCluster(c, "postgres",
                                          {"DROP DATABASE IF EXISTS " + c.database + "_b",
                                           "CREATE DATABASE " + c.database + "_b"},
                                          &why),
                 qPrintable(why));
    }
#endif
    void exportReadsBackEqual_data();
    void exportReadsBackEqual();
    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
};

void TestTableTransfer::exportReadsBackEqual_data()
{
    QTest::addColumn<int>("table");
    for (const TableDef &def : Schema::tables())
        QTest::newRow(qPrintable(def.name)) << int(def.id);
}

void TestTableTransfer::exportReadsBackEqual()
{
    QFETCH(int, table);
    const TableId id = TableId(table);
    QTemporaryDir dir;
    Database from;
    QVERIFY(QDir(dir.path()).mkpath("a"));
    QVERIFY(openNew(from, dir.filePath("a/" + Database::fileName())));
    addRows(from, id, 40);
    QCOMPARE(from.openTables({}), 7);
    const PersistedTable original = contents(from, id);
    QVERIFY(original.rows.size() >= 40);

    const QString file = dir.filePath(Schema::table(id).name + ".xml");
    QString why;
    QVERIFY2(TableTransfer(from).exportTable(id, file, &why), qPrintable(why));
    QVERIFY(QFile(file).size() > 0);

    QDir(dir.path()).mkpath("b");
    Database to;
    QVERIFY(openNew(to, dir.filePath("b/" + Database::fileName()), 1));
    QCOMPARE(to.openTables({}), 7);
    QVERIFY2(TableTransfer(to).importTable(id, file, &why), qPrintable(why));
    QCOMPARE(contents(to, id), original);
    // The open table's views see the imported rows.
    QVERIFY(to.rows(id).isOpen());
    QCOMPARE(to.rows(id).count(), int(original.rows.size()));
}

void TestTableTransfer::refusedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("table");
    const int jokes = int(TableId::Jokes);

    Database scratch;
    QTemporaryDir dir;
    QVERIFY(scratch.open(dir.filePath(Database::fileName())));
    addRows(scratch, TableId::Jokes, 3);
    addRows(scratch, TableId::Commands, 3);
    QCOMPARE(scratch.openTables({}), 7);
    const QByteArray good = contents(scratch, TableId::Jokes).toXml();
    QVERIFY(good.contains("<ROW "));

    QTest::newRow("broken XML") << good.left(good.size() / 2) << jokes;
    QTest::newRow("not XML") << QByteArray("DROP TABLE Jokes; --") << jokes;
    QTest::newRow("internal entity") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e \"x\">]>")
                                            + good.mid(good.indexOf("<DATAPACKET")) << jokes;
    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>")
               + good.mid(good.indexOf("<DATAPACKET")) << jokes;

    PersistedTable wrongColumn = contents(scratch, TableId::Jokes);
    wrongColumn.columns.append({QStringLiteral("Bogus'); DROP TABLE Jokes; --"), ColumnType::Text});
    for (QVariantList &row : wrongColumn.rows)
        row.append(QStringLiteral("x"));
    QTest::newRow("unknown column") << wrongColumn.toXml() << jokes;

    PersistedTable wrongType = contents(scratch, TableId::Jokes);
    for (PersistedTable::Column &c : wrongType.columns) {
        if (c.type == ColumnType::Text || c.type == ColumnType::Memo)
            c.type = ColumnType::DateTime;
    }
    for (QVariantList &row : wrongType.rows) {
        for (int i = 0; i < row.size(); ++i) {
            if (wrongType.columns.at(i).type == ColumnType::DateTime)
                row[i] = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
        }
    }
    QTest::newRow("column of another type") << wrongType.toXml() << jokes;

    // A file the reader takes whose last row the table refuses: the rows put in before it and the
    // emptied table are rolled back.
    PersistedTable twice = contents(scratch, TableId::Commands);
    QVERIFY(std::any_of(twice.columns.cbegin(), twice.columns.cend(),
                        [](const PersistedTable::Column &c) { return c.type == ColumnType::AutoNumber; }));
    twice.rows.append(twice.rows.first());
    QTest::newRow("same key twice, last row") << twice.toXml() << int(TableId::Commands);

    PersistedTable huge = contents(scratch, TableId::Jokes);
    for (int i = 0; i < huge.columns.size(); ++i) {
        if (huge.columns.at(i).type == ColumnType::Memo || huge.columns.at(i).type == ColumnType::Text)
            huge.rows[0][i] = QString(2 << 20, u'x');
    }
    QTest::newRow("huge value") << huge.toXml() << jokes;
}

void TestTableTransfer::refusedFileChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(int, table);
    const TableId id = TableId(table);
    QTemporaryDir dir;
    Database db;
    QVERIFY(openNew(db, dir.filePath(Database::fileName())));
    addRows(db, id, 12);
    QCOMPARE(db.openTables({}), 7);
    const PersistedTable before = contents(db, id);

    const QString path = dir.filePath("import.xml");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    QString why;
    QVERIFY(!TableTransfer(db).importTable(id, path, &why));
    QVERIFY(!why.isEmpty());
    qInfo() << why.left(200);
    QCOMPARE(contents(db, id), before);
    QVERIFY(db.rows(id).isOpen());
    QVERIFY(db.tableNames().contains(Schema::table(id).name));
}

#ifdef MERVOK_TRANSFER_ON_SERVER
MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestTableTransfer, "tabletransfer")
#else
QTEST_GUILESS_MAIN(TestTableTransfer)
#endif
#include "tst_tabletransfer.moc"
