// A room of 50 users served by 5 accounts, 20 chat lines a minute for 10 minutes of fake time,
// through real OSCAR clients over loopback TCP to the test server with a real server's rate
// classes. Reports every line's delivery to every recipient, the messages per account against
// what the message class allows, the server's warnings, drops and disconnects, and the worst
// delay of a line against the least the class allows.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <QTemporaryDir>

#include "bot/app/wiring.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/icq/oscarclient.h"
#include "bot/rooms/chatoutbox.h"
#include "bot/rooms/roomservice.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "tests/support/oscar/fakeclock.h"
#include "tests/support/oscar/oscarserver.h"

using namespace mervok;

namespace {

constexpr int kPools = 5;
constexpr int kUsers = 50;
constexpr quint32 kFirstPool = 7000, kFirstUser = 800000;
constexpr qint64 kLineGapMs = 3000;           // 20 lines a minute
constexpr qint64 kRunMs = 10 * 60 * 1000;     // 10 minutes
constexpr qint64 kStepMs = 50;
// The least gap between messages that keeps class 3 of a real server out of warnings at its
// steady level (the alert level, 5000 ms).
constexpr qint64 kLeastGapMs = 5000;

void pump(int rounds = 4)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

void BM_ChatOverOscar(benchmark::State &state)
{
    for (auto _ : state) {
        // BENCH_REAL_MINUTES=N runs N minutes of real time instead (every clock the real one).
        const int realMinutes = qEnvironmentVariableIntValue("BENCH_REAL_MINUTES");
        const bool real = realMinutes > 0;
        const qint64 runMs = real ? qint64(realMinutes) * 60 * 1000 : kRunMs;
        icq::testing::FakeClock fakeIcqClock;
        icq::SteadyClock steady;
        icq::Clock &icqClock = real ? static_cast<icq::Clock &>(steady) : fakeIcqClock;
        icq::testing::OscarServer server;
        server.setClock(&icqClock);
        server.setRateClasses(icq::testing::OscarServer::realRateClasses());
        if (!server.listen()) {
            state.SkipWithError("server did not listen");
            return;
        }
        for (int p = 0; p < kPools; ++p)
            server.addAccount(kFirstPool + p, QStringLiteral("pool"));
        for (int u = 0; u < kUsers; ++u)
            server.addAccount(kFirstUser + u, QStringLiteral("user"));

        QTemporaryDir dir;
        std::unique_ptr<engine::Clock> clock;
        engine::FakeClock *engineClock = nullptr;
        if (!real) {
            auto fake = std::make_unique<engine::FakeClock>();
            engineClock = fake.get();
            clock = std::move(fake);
        }
        engine::Engine engine(dir.path(), std::move(clock));
        const app::Features features = app::wireFeatures(engine);
        QString why;
        if (!engine.start(&why)) {
            state.SkipWithError(qPrintable(why));
            return;
        }

        std::vector<std::unique_ptr<icq::OscarClient>> clients;
        int disconnects = 0;
        for (int p = 0; p < kPools; ++p) {
            auto c = std::make_unique<icq::OscarClient>();
            icq::ConnectionSettings s;
            s.uin = kFirstPool + p;
            s.password = QStringLiteral("pool");
            s.icqServer = QStringLiteral("127.0.0.1");
            s.icqPort = server.port();
            c->setSettings(s);
            c->setClock(&icqClock);
            QObject::connect(c.get(), &icq::IcqClient::connectionFailed, [&disconnects] { ++disconnects; });
            c->login(icq::status::Online, false);
            clients.push_back(std::move(c));
        }
        for (int i = 0; i < 2000 && !std::all_of(clients.begin(), clients.end(), [](auto &c) { return c->loggedIn(); }); ++i)
            pump(1);
        if (!std::all_of(clients.begin(), clients.end(), [](auto &c) { return c->loggedIn(); })) {
            state.SkipWithError("accounts did not log in");
            return;
        }

        // SNACs of the login that the server does not log (before its rate information).
        for (int i = 0; i < 50; ++i)
            pump(1);
        std::vector<qint64> unlogged;
        for (int p = 0; p < kPools; ++p)
            unlogged.push_back(clients[p]->snacsSent() - server.snacLog(kFirstPool + p).size());

        // Each user is served by one account, ten users an account.
        auto accountOf = [&clients](quint32 uin) -> icq::IcqClient * {
            return clients[(uin - kFirstUser) % kPools].get();
        };
        // In place of the pool manager's answer: the bench picks the accounts itself.
        engine.hooks().poolClient.reset();
        engine.hooks().poolClient.set(QStringLiteral("bench"), accountOf);
        // BENCH_BLOCK: the block length joined lines may fill (BlockMsgLength, at most 1000).
        const int block = qEnvironmentVariableIsSet("BENCH_BLOCK") ? qEnvironmentVariableIntValue("BENCH_BLOCK") : 1000;
        engine.fileOptions().blockMsgLength = block;
        features.rooms->outbox().setBlockLength(block);
        store::Rows &users = engine.rows(store::TableId::Users);
        for (int u = 0; u < kUsers; ++u) {
            using store::Users;
            users.append({{Users::ID, u + 1}, {Users::UIN, qlonglong(kFirstUser + u)}, {Users::Nick, QStringLiteral("u%1").arg(u)},
                          {Users::Room, 1}, {Users::Group, QStringLiteral("Пользователи")}, {Users::step, "nil"},
                          {Users::lastmsg, "-"}, {Users::MsgCount, 0}, {Users::Ban, false}, {Users::Mute, false},
                          {Users::HideMode, false}, {Users::Sex, QStringLiteral("Мужской")}, {Users::OnlineTime, 0}});
            engine.onlineList().append(kFirstUser + u);
        }

        // Deliveries as the server routes them: line number -> recipient -> delay.
        QHash<int, qint64> sentAt;
        QHash<int, QHash<quint32, qint64>> delivered;
        QHash<quint32, int> messagesOf;
        qint64 worst = 0;
        QObject::connect(&server, &icq::testing::OscarServer::messageRouted,
                         [&](quint32 from, quint32 to, const QString &text, bool) {
                             ++messagesOf[from];
                             for (const QString &part : text.split(QStringLiteral("\r\n"))) {
                                 const qsizetype at = part.indexOf(QStringLiteral("#L"));
                                 if (at < 0)
                                     continue;
                                 const int n = part.mid(at + 2, part.indexOf(u' ', at) - at - 2).toInt();
                                 const qint64 delay = icqClock.nowMs() - sentAt.value(n);
                                 delivered[n].insert(to, delay);
                                 worst = std::max(worst, delay);
                             }
                         });

        const qint64 start = icqClock.nowMs();
        int lines = 0;
        qint64 nextLine = 0;
        auto expected = [&] { return qint64(lines) * (kUsers - 1); };
        auto deliveredCount = [&] {
            qint64 n = 0;
            for (const auto &r : std::as_const(delivered))
                n += r.size();
            return n;
        };
        qint64 elapsed = 0;
        while (elapsed < runMs || (deliveredCount() < expected() && elapsed < runMs * 3)) {
            if (elapsed < runMs && elapsed >= nextLine) {
                const quint32 sender = kFirstUser + quint32(lines % kUsers);
                sentAt.insert(lines, icqClock.nowMs());
                engine.processMessage(nullptr, QStringLiteral("#L%1 всем привет, как дела?").arg(lines), QString::number(sender));
                ++lines;
                nextLine += kLineGapMs;
            }
            if (real) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                elapsed = icqClock.nowMs() - start;
                continue;
            }
            // Let everything written so far reach the server before time moves on, so the server
            // measures the same gaps the clients waited.
            for (int round = 0; round < 2000; ++round) {
                pump(1);
                if (round > 8)
                    QThread::usleep(200);
                bool settled = true;
                for (int p = 0; p < kPools; ++p)
                    settled = settled && server.snacLog(kFirstPool + p).size() + unlogged[p] >= clients[p]->snacsSent();
                if (settled)
                    break;
            }
            engineClock->advance(kStepMs);
            fakeIcqClock.advance(kStepMs);
            pump();
            elapsed += kStepMs;
        }
        for (int i = 0; i < 50; ++i)
            pump();

        int warnings = 0, dropped = 0, serverDisconnects = 0;
        qint64 totalMessages = 0, maxPerAccount = 0;
        for (int p = 0; p < kPools; ++p) {
            const icq::testing::RateStats rs = server.rateStats(kFirstPool + p);
            warnings += rs.warnings;
            dropped += rs.dropped;
            serverDisconnects += rs.disconnects;
            totalMessages += messagesOf.value(kFirstPool + p);
            maxPerAccount = std::max<qint64>(maxPerAccount, messagesOf.value(kFirstPool + p));
        }
        const double minutes = double(icqClock.nowMs() - start) / 60000.0;
        // The class allows a sustained message every kLeastGapMs (plus its burst).
        const double allowed = double(icqClock.nowMs() - start) / double(kLeastGapMs) + 8;
        const qint64 least = qint64(kUsers / kPools) * kLeastGapMs;
        state.counters["lines"] = lines;
        state.counters["block"] = block;
        state.counters["recipient_lines_expected"] = double(expected());
        state.counters["recipient_lines_delivered"] = double(deliveredCount());
        state.counters["messages_total"] = double(totalMessages);
        state.counters["messages_max_per_account"] = double(maxPerAccount);
        state.counters["messages_allowed_per_account"] = allowed;
        state.counters["fake_minutes"] = minutes;
        state.counters["warnings"] = warnings;
        state.counters["dropped"] = dropped;
        state.counters["disconnects"] = serverDisconnects + disconnects;
        state.counters["worst_delay_s"] = double(worst) / 1000.0;
        state.counters["least_worst_delay_s"] = double(least) / 1000.0;
        state.counters["delay_ratio"] = double(worst) / double(least);
        for (auto &c : clients) {
            c->logOff();
            c->disconnect();
        }
        engine.shutdown();
    }
}

} // namespace

BENCHMARK(BM_ChatOverOscar)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
