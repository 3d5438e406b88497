#include "bot/app/headless.h"

#include <csignal>
#include <iostream>

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSocketNotifier>

#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/app/wiring.h"

namespace mervok::app {

using namespace engine;

namespace {

int g_signalPipe[2] = {-1, -1};
bool g_stopRequested = false;

void onSignal(int)
{
    // Only async-signal-safe work here: the event loop picks the byte up.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void closeSignalPipe()
{
    for (int &fd : g_signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

QString Headless::plainErrorLine(const QString &line)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    // Tags start with a letter or "/"; the "<date time>" stamp of a run-time entry stays.
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString text = line;
    text.replace(lineBreak, QStringLiteral(" "));
    text.remove(tag);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.replace(blanks, QStringLiteral(" ")).trimmed();
}

int Headless::run(const QString &dataDir, bool fakeClock)
{
    return run(dataDir, Options{fakeClock, {}});
}

int Headless::run(const QString &dataDir, const Options &options)
{
    // The handlers are in place before anything is loaded: a SIGTERM that comes during the
    // start-up waits in the pipe and ends the bot through the ordinary shutdown once it runs.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        std::cerr << "cannot watch for signals" << std::endl;
        return 1;
    }
    g_stopRequested = false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        // Read in a wait of the start-up, the quit would find no main loop yet; the flag keeps it.
        g_stopRequested = true;
        QCoreApplication::quit();
    });

    std::unique_ptr<Clock> clock;
    if (options.fakeClock)
        clock = std::make_unique<FakeClock>();
    Engine engine(dataDir, std::move(clock));
    engine.runOptions().headless = true;
    engine.runOptions().icqServer = options.icqServer;
    // Standard output is read as plain text, whichever view the profile chose for the window.
    QObject::connect(&engine.eventLog(), &EventLog::lineAdded, &engine, [&engine](const QString &line) {
        const QString shown = engine.eventLog().htmlView() ? plainErrorLine(line) : line;
        std::cout << shown.toStdString() << std::endl;
    });
    const Features features = wireFeatures(engine);
    // Without a window the error list is the only place that says why the bot does not connect.
    if (diagnostics::DiagnosticsService *diagnostics = features.diagnostics) {
        QObject::connect(&diagnostics->errorList(), &diagnostics::ErrorList::lineAdded, &engine,
                         [&engine](int, const QString &line) {
                             std::cout << (u'[' + engine.clock().timeText() + QStringLiteral("] ")
                                           + plainErrorLine(line))
                                              .toStdString()
                                       << std::endl;
                         });
    }
    QString why;
    if (!engine.start(&why)) {
        std::cerr << why.toStdString() << std::endl;
        closeSignalPipe();
        return 1;
    }
    engine.addEventLog(QStringLiteral("Бот запущен без окна"));

    const int rc = g_stopRequested ? 0 : QCoreApplication::exec();
    engine.addEventLog(QStringLiteral("Бот остановлен"));
    engine.shutdown();
    closeSignalPipe();
    return rc;
}

} // namespace mervok::app
