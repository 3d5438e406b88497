// One chat line into a room of 50 users, with 1,000 and with 100,000 users in the Users table:
// the recipients come from the Room index, so the table's size should barely show. Measured for
// the relay alone and for the whole message through the pipeline.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "bot/app/wiring.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/rooms/roomservice.h"
#include "bot/store/database.h"

using namespace mervok;

namespace {

constexpr quint32 kFirstUin = 100000;
constexpr int kRoomSize = 50;

// n users; every (n / 50)-th one is in room 1, the rest spread over rooms 2 to 20 or outside.
void fillUsers(store::Database &db, int n)
{
    QSqlDatabase c = db.connection();
    c.transaction();
    QSqlQuery q(c);
    q.prepare("INSERT INTO \"Users\" (\"ID\", \"UIN\", \"Nick\", \"Room\", \"Group\", \"step\", \"lastmsg\", "
              "\"MsgCount\", \"Ban\", \"Mute\", \"canNoADS\", \"HideMode\", \"Sex\") "
              "VALUES (?, ?, ?, ?, 'Пользователи', 'nil', '-', 0, 0, 0, 0, 0, 'Мужской')");
    const int stride = n / kRoomSize;
    for (int i = 0; i < n; ++i) {
        q.addBindValue(i + 1);
        q.addBindValue(qlonglong(kFirstUin + i));
        q.addBindValue(QString("user%1").arg(i));
        q.addBindValue(i % stride == 0 ? 1 : (i % 3 == 0 ? -1 : 2 + i % 19));
        q.exec();
    }
    c.commit();
}

struct Bot
{
    QTemporaryDir dir;
    engine::TestTransport transport;
    std::unique_ptr<engine::Engine> engine;
    rooms::RoomService *rooms = nullptr;
    quint32 sender = kFirstUin; // user 0 is in room 1

    explicit Bot(int users)
    {
        engine = std::make_unique<engine::Engine>(dir.path(), std::make_unique<engine::FakeClock>());
        engine->setDefaultClient(&transport);
        rooms = app::wireFeatures(*engine).rooms;
        engine->start();
        fillUsers(engine->database(), users);
        engine->database().table("Users")->refresh();
        const int stride = users / kRoomSize;
        for (int i = 0; i < users; i += stride)
            engine->onlineList().append(kFirstUin + quint32(i));
    }
    ~Bot() { engine->shutdown(); }
};

void BM_RelayLine(benchmark::State &state)
{
    Bot bot(int(state.range(0)));
    const QString line = QStringLiteral("Всем привет, как дела?");
    qint64 delivered = 0;
    for (auto _ : state) {
        bot.rooms->relayChatLine(bot.sender, line, nullptr);
        delivered += bot.transport.takeSent().size();
    }
    state.counters["recipients"] = double(delivered) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BM_ChatMessage(benchmark::State &state)
{
    Bot bot(int(state.range(0)));
    const QString uin = QString::number(bot.sender);
    const QString line = QStringLiteral("Всем привет, как дела?");
    qint64 delivered = 0;
    for (auto _ : state) {
        bot.engine->processMessage(nullptr, line, uin);
        delivered += bot.transport.takeSent().size();
    }
    state.counters["recipients"] = double(delivered) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_RelayLine)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatMessage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
