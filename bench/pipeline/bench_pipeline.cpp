// Messages per second through ProcessMessage for a registered user writing an ordinary chat line,
// with 1,000 and with 100,000 users, beside the floor: the same reads and writes issued directly.
// BM_PipelinePostgres is the same with the tables on a PostgreSQL server: MERVOK_TEST_PG names it
// as "socket folder or host,database" (tools/pg-test-cluster.sh start BUILD prints it); each size
// gets a database of its own there.

#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "bench/support/benchsupport.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/store/database.h"

using namespace mervok;

namespace {

constexpr quint32 kFirstUin = 100000;

// Fills Users with n rows in one transaction; the sender is the middle one, in room 1.
void fillUsers(store::Database &db, int n)
{
    QSqlDatabase c = db.connection();
    c.transaction();
    QSqlQuery q(c);
    q.prepare("INSERT INTO \"Users\" (\"ID\", \"UIN\", \"Nick\", \"Room\", \"Group\", \"step\", \"lastmsg\", "
              "\"MsgCount\", \"Ban\", \"Mute\", \"canNoADS\") VALUES (?, ?, ?, 1, 'Пользователи', 'nil', '-', 0, 0, 0, 0)");
    for (int i = 0; i < n; ++i) {
        q.addBindValue(i + 1);
        q.addBindValue(qlonglong(kFirstUin + i));
        q.addBindValue(QString("user%1").arg(i));
        q.exec();
    }
    c.commit();
}

struct Bot
{
    QTemporaryDir dir;
    engine::TestTransport transport;
    std::unique_ptr<engine::Engine> engine;
    quint32 sender = 0;

    explicit Bot(int users, bool onServer = false)
    {
        if (onServer)
            useServer(users);
        engine = std::make_unique<engine::Engine>(dir.path(), std::make_unique<engine::FakeClock>());
        engine->setDefaultClient(&transport);
        engine->start();
        fillUsers(engine->database(), users);
        engine->database().table("Users")->refresh();
        sender = kFirstUin + quint32(users / 2);
        engine->onlineList().append(sender);
    }

    void useServer(int users)
    {
        const QStringList server = qEnvironmentVariable("MERVOK_TEST_PG").split(u',');
        const QString name = QString("mervok_bench_%1").arg(users);
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "bench-admin");
            admin.setHostName(server.at(0));
            admin.setDatabaseName(server.at(1));
            admin.setUserName("mervok");
            admin.open();
            QSqlQuery q(admin);
            q.exec("DROP DATABASE IF EXISTS " + name);
            q.exec("CREATE DATABASE " + name);
            admin.close();
        }
        QSqlDatabase::removeDatabase("bench-admin");
        QFile ini(dir.filePath("Settings.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(QString("[Database]\r\nEngine=postgresql\r\nHost=%1\r\nName=%2\r\nUser=mervok\r\n")
                      .arg(server.at(0), name)
                      .toUtf8());
    }
};

void BM_Pipeline(benchmark::State &state)
{
    Bot bot(int(state.range(0)));
    const QString uin = QString::number(bot.sender);
    const QString line = QStringLiteral("Всем привет, как дела?");
    for (auto _ : state) {
        bot.engine->processMessage(nullptr, line, uin);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PipelinePostgres(benchmark::State &state)
{
    if (qEnvironmentVariable("MERVOK_TEST_PG").split(u',').size() != 2) {
        state.SkipWithError("MERVOK_TEST_PG is not set");
        return;
    }
    Bot bot(int(state.range(0)), true);
    const QString uin = QString::number(bot.sender);
    const QString line = QStringLiteral("Всем привет, как дела?");
    for (auto _ : state) {
        bot.engine->processMessage(nullptr, line, uin);
    }
    state.SetItemsProcessed(state.iterations());
}

// The floor: the reads and writes one chat line needs, issued straight on the same file.
void BM_BareSql(benchmark::State &state)
{
    QTemporaryDir dir;
    store::Database db;
    db.open(dir.filePath("DB1.sqlite"));
    fillUsers(db, int(state.range(0)));
    const qlonglong sender = kFirstUin + state.range(0) / 2;
    QSqlQuery read(db.connection()), lastmsg(db.connection()), online(db.connection()), count(db.connection()),
        room(db.connection());
    read.prepare("SELECT rowid, * FROM \"Users\" WHERE \"UIN\" = ? LIMIT 1");
    lastmsg.prepare("UPDATE \"Users\" SET \"lastmsg\" = ? WHERE rowid = ?");
    online.prepare("UPDATE \"Users\" SET \"OnlineTime\" = 1 WHERE rowid = ?");
    count.prepare("UPDATE \"Users\" SET \"MsgCount\" = \"MsgCount\" + 1 WHERE rowid = ?");
    room.prepare("SELECT \"roomType\" FROM \"Rooms\" WHERE \"ID\" = ? LIMIT 1");
    const QString line = QStringLiteral("Всем привет, как дела?");
    for (auto _ : state) {
        read.addBindValue(sender);
        read.exec();
        read.next();
        const qlonglong rowid = read.value(0).toLongLong();
        const int userRoom = read.value(4).toInt();
        read.finish();
        lastmsg.addBindValue(line);
        lastmsg.addBindValue(rowid);
        lastmsg.exec();
        online.addBindValue(rowid);
        online.exec();
        count.addBindValue(rowid);
        count.exec();
        room.addBindValue(userRoom);
        room.exec();
        room.next();
        benchmark::DoNotOptimize(room.value(0).toInt());
        room.finish();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_Pipeline)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PipelinePostgres)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSql)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return mervok::bench::runWithCoreApplication(argc, argv);
}
