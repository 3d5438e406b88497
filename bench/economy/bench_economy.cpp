// Cost of the points economy with a thousand and with a hundred thousand users: a paid service
// bought through the whole pipeline (each charge one guarded statement), and the birthday pass an
// account's login runs over every user (one read of the table, the list looked up by UIN).

#include <benchmark/benchmark.h>

#include <map>

#include <QTemporaryDir>

#include "bench/support/benchsupport.h"
#include "bot/app/wiring.h"
#include "bot/economy/birthdays.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/store/database.h"
#include "bot/store/rows.h"

using namespace mervok;
using store::Users;

namespace {

struct Chat
{
    QTemporaryDir dir;
    engine::TestTransport transport;
    std::unique_ptr<engine::Engine> engine;
    app::Features features;

    explicit Chat(int users)
    {
        engine = std::make_unique<engine::Engine>(
            dir.path(), std::make_unique<engine::FakeClock>(QDateTime(QDate(2024, 3, 1), QTime(12, 0))));
        engine->setDefaultClient(&transport);
        features = app::wireFeatures(*engine);
        engine->start();
        store::Database &db = engine->database();
        db.transaction();
        bench::insertUsers(db.connection(), users, true);
        db.commit();
        store::Rows &rows = engine->rows(store::TableId::Users);
        rows.updateAll({}, {{Users::BDate, QDate(1990, 5, 10)}, {Users::step, QStringLiteral("nil")}});
        // The buyer: in room 1, in the chat, with points for every iteration.
        rows.update({Users::UIN, 100001}, {{Users::Room, 1}, {Users::points, 2000000000}});
        engine->onlineList().append(100001);
        // The first pass writes everybody's next birthday; later passes only read.
        features.economy.birthdays->checkEveryone();
    }
    ~Chat() { engine->shutdown(); }
};

Chat &chat(int users)
{
    static std::map<int, std::unique_ptr<Chat>> chats;
    auto &c = chats[users];
    if (!c)
        c = std::make_unique<Chat>(users);
    return *c;
}

void buyService(benchmark::State &state)
{
    Chat &c = chat(int(state.range(0)));
    for (auto _ : state) {
        c.engine->processMessage(nullptr, QStringLiteral("!магазин"), QStringLiteral("100001"));
        c.engine->processMessage(nullptr, QStringLiteral("2"), QStringLiteral("100001"));
        c.engine->processMessage(nullptr, QStringLiteral("да"), QStringLiteral("100001"));
        c.engine->processMessage(nullptr, QStringLiteral("0"), QStringLiteral("100001"));
    }
}
BENCHMARK(buyService)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void birthdayPass(benchmark::State &state)
{
    Chat &c = chat(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.features.economy.birthdays->checkEveryone());
    state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(birthdayPass)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return mervok::bench::runWithCoreApplication(argc, argv);
}
