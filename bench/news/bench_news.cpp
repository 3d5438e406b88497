// Cost the information services add to the bot's hot paths with a hundred thousand users: the
// advert variable looked for in every outgoing text, the advert picked for every incoming one,
// and the recipients of a news broadcast worked out.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/support/benchsupport.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/news/advertservice.h"
#include "bot/news/newsservice.h"
#include "bot/store/database.h"

using namespace mervok;

namespace {

constexpr int kUsers = 100000;
constexpr int kAdverts = 20;

struct Chat
{
    QTemporaryDir dir;
    std::unique_ptr<engine::Engine> engine;
    news::AdvertService *adverts = nullptr;
    news::NewsService *news = nullptr;

    Chat()
    {
        engine = std::make_unique<engine::Engine>(dir.path(), std::make_unique<engine::FakeClock>());
        adverts = engine->addService(std::make_unique<news::AdvertService>(*engine));
        news = engine->addService(std::make_unique<news::NewsService>(*engine, nullptr));
        engine->start();
        store::Database &db = engine->database();
        db.transaction();
        bench::insertUsers(db.connection(), kUsers, true);
        db.commit();
        for (int i = 0; i < kAdverts; ++i)
            adverts->adverts().append({QStringLiteral("%ad") + QString::number(i) + u'%', QStringLiteral("Реклама"),
                                       QStringLiteral("01.01.2020 00:00:00"), QStringLiteral("01.01.2030 00:00:00"), true});
        // Every tenth user in the chat.
        for (int i = 1; i <= kUsers; i += 10)
            engine->onlineList().append(quint32(100000 + i));
    }
};

Chat &chat()
{
    static Chat c;
    return c;
}

const QString kReply = QStringLiteral("Вы вошли в комнату \"Общая\". В комнате 12 человек, пишите!");

void advertTextWithoutVariable(benchmark::State &state)
{
    Chat &c = chat();
    quint32 uin = 100001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.adverts->replaceVariables(kReply, uin));
        uin = 100001 + (uin * 7919) % kUsers;
    }
}
BENCHMARK(advertTextWithoutVariable);

void advertTextWithVariable(benchmark::State &state)
{
    Chat &c = chat();
    const QString text = kReply + QStringLiteral(" %ad19%");
    quint32 uin = 100001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.adverts->replaceVariables(text, uin));
        uin = 100001 + (uin * 7919) % kUsers;
    }
}
BENCHMARK(advertTextWithVariable);

void advertPick(benchmark::State &state)
{
    Chat &c = chat();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.adverts->pickAdvert());
}
BENCHMARK(advertPick);

void newsRecipients(benchmark::State &state)
{
    Chat &c = chat();
    const auto target = news::NewsTarget(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.news->recipients(target, QStringLiteral("Москва")));
}
BENCHMARK(newsRecipients)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWithCoreApplication(argc, argv);
}
