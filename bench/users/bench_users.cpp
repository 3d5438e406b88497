// Cost of the user lookups and of the self-check with a hundred thousand users: a lookup by UIN
// or by user number goes through an index, the nick check and the check's scan walk all rows.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/support/benchsupport.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/database.h"
#include "bot/store/table.h"

using namespace mervok;

namespace {

constexpr int kUsers = 100000;

struct Chat
{
    QTemporaryDir dir;
    std::unique_ptr<engine::Engine> engine;
    diagnostics::DiagnosticsService *diagnostics = nullptr;

    Chat()
    {
        engine = std::make_unique<engine::Engine>(dir.path());
        engine->start();
        diagnostics = engine->addService(std::make_unique<diagnostics::DiagnosticsService>(*engine));
        store::Database &db = engine->database();
        db.transaction();
        // Complete rows, as registration writes them: the check then has nothing to list.
        bench::insertUsers(db.connection(), kUsers, true);
        db.commit();
        engine->database().table("Users")->refresh();
    }
};

Chat &chat()
{
    static Chat c;
    return c;
}

void lookupByUin(benchmark::State &state)
{
    users::UserDirectory &dir = chat().engine->users();
    quint32 uin = 100001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dir.nickOf(uin));
        uin = 100001 + (uin * 7919) % kUsers;
    }
}
BENCHMARK(lookupByUin);

void lookupById(benchmark::State &state)
{
    users::UserDirectory &dir = chat().engine->users();
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dir.uinOfId(id));
        id = 1 + (id * 7919) % kUsers;
    }
}
BENCHMARK(lookupById);

void formatUserName(benchmark::State &state)
{
    users::UserDirectory &dir = chat().engine->users();
    for (auto _ : state)
        benchmark::DoNotOptimize(dir.formatUserName(150000));
}
BENCHMARK(formatUserName);

void nickTakenMissing(benchmark::State &state)
{
    users::UserDirectory &dir = chat().engine->users();
    for (auto _ : state)
        benchmark::DoNotOptimize(dir.nickTaken(QStringLiteral("Свободный")));
}
BENCHMARK(nickTakenMissing)->Unit(benchmark::kMillisecond);

void selfCheck(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(chat().diagnostics->runSelfCheck());
}
BENCHMARK(selfCheck)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return mervok::bench::runWithCoreApplication(argc, argv);
}
