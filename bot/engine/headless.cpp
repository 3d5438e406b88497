#include "bot/engine/headless.h"

#include <csignal>
#include <iostream>

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/wiring.h"

namespace mervok::engine {

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe work here: the event loop picks the byte up.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

int Headless::run(const QString &dataDir, bool fakeClock)
{
    std::unique_ptr<Clock> clock;
    if (fakeClock)
        clock = std::make_unique<FakeClock>();
    Engine engine(dataDir, std::move(clock));
    QObject::connect(&engine.eventLog(), &EventLog::lineAdded, &engine,
                     [](const QString &line) { std::cout << line.toStdString() << std::endl; });
    wireServices(engine);
    QString why;
    if (!engine.start(&why)) {
        std::cerr << why.toStdString() << std::endl;
        return 1;
    }
    engine.addEventLog(QStringLiteral("Бот запущен без окна"));

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        std::cerr << "cannot watch for signals" << std::endl;
        engine.shutdown();
        return 1;
    }
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    const int rc = QCoreApplication::exec();
    engine.addEventLog(QStringLiteral("Бот остановлен"));
    engine.shutdown();
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    return rc;
}

} // namespace mervok::engine
