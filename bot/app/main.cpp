// The program entry: the administration window by default, or --headless, or --test-chat.

#include <iostream>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include "bot/engine/headless.h"
#include "bot/engine/testchat.h"
#include "bot/pools/pooloptions.h"

#ifdef MERVOK_HAVE_CONSOLE
#include "bot/console/consoleapp.h"
#endif

int main(int argc, char **argv)
{
    // The window needs its own application object, so the arguments are looked at first.
    bool headless = false;
    bool testChat = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        headless = headless || arg == "--headless";
        testChat = testChat || arg == "--test-chat";
    }
#ifdef MERVOK_HAVE_CONSOLE
    if (!headless && !testChat)
        return mervok::console::runWindow(argc, argv);
#endif

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Mervok"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mervok chat bot"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("data-dir"), QStringLiteral("The data folder (default: the program's folder)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("headless"), QStringLiteral("Run without a window until SIGINT or SIGTERM.")});
    parser.addOption({QStringLiteral("test-chat"), QStringLiteral("UIN<TAB>TEXT lines in, the bot's texts out.")});
    parser.addOption({QStringLiteral("fake-clock"), QStringLiteral("Time moves only by #advance SECONDS.")});
    parser.addOption({QStringLiteral("icq-server"),
                      QStringLiteral("The login server of the account pools for this run (with --headless)."),
                      QStringLiteral("HOST[:PORT]")});
    parser.addPositionalArgument(QStringLiteral("1"), QStringLiteral("Connect at start."));
    parser.process(app);

    const QString dataDir = parser.isSet(QStringLiteral("data-dir")) ? parser.value(QStringLiteral("data-dir"))
                                                                     : QCoreApplication::applicationDirPath();
    const bool fakeClock = parser.isSet(QStringLiteral("fake-clock"));

    if (testChat)
        return mervok::engine::TestChat::run(dataDir, fakeClock, std::cin, std::cout, std::cerr);
    if (!headless)
        std::cerr << "mervok: the window is not built yet; running without it." << std::endl;

    mervok::engine::Headless::Options options;
    options.fakeClock = fakeClock;
    if (parser.isSet(QStringLiteral("icq-server"))) {
        options.icqServer = parser.value(QStringLiteral("icq-server"));
        if (!mervok::pools::PoolOptions().setServerAddress(options.icqServer)) {
            std::cerr << "mervok: --icq-server needs HOST or HOST:PORT with a port from 1 to 65535" << std::endl;
            return 2;
        }
    }
    return mervok::engine::Headless::run(dataDir, options);
}
