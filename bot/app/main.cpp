// The program entry: the administration window by default, or --headless, or --test-chat.

#include <iostream>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include "bot/app/copydatabasecommand.h"
#include "bot/app/datafolderlock.h"
#include "bot/app/demonetwork.h"
#include "bot/app/headless.h"
#include "bot/app/installlayout.h"
#include "bot/app/testchat.h"
#include "bot/app/windowapp.h"
#include "bot/pools/pooloptions.h"
#include "bot/update/updatedstart.h"

namespace {

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Mervok chat bot"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("data-dir"), QStringLiteral("The data folder (default: the program's folder for a portable copy, "
                                     "otherwise the user's data folder, ~/.local/share/Mervok)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("headless"), QStringLiteral("Run without a window until SIGINT or SIGTERM.")});
    parser.addOption({QStringLiteral("test-chat"), QStringLiteral("UIN<TAB>TEXT lines in, the bot's texts out.")});
    parser.addOption({QStringLiteral("fake-clock"), QStringLiteral("Time moves only by #advance SECONDS.")});
    parser.addOption({QStringLiteral("icq-server"),
                      QStringLiteral("The login server of the account pools for this run (with --headless)."),
                      QStringLiteral("HOST[:PORT]")});
    parser.addOption({QStringLiteral("demo"),
                      QStringLiteral("Run on a local ICQ network (127.0.0.1) with the bot's account and two demo "
                                     "accounts, which it prints (data folder: Demo in the default one).")});
    parser.addOption({QStringLiteral("screenshots"),
                      QStringLiteral("Render every page of the window to PNG files in DIR, then end."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("copy-database"),
                      QStringLiteral("Copy all seven tables from FROM into TO, which must hold no data yet, verify them "
                                     "and end. FROM and TO: a path ending in .sqlite (that file; a new TO file is "
                                     "created), or a data folder for the database its bot uses (the PostgreSQL server "
                                     "its Settings.ini [Database] section names, otherwise its DB1.sqlite). "
                                     "Example: --copy-database old/DB1.sqlite new"),
                      QStringLiteral("FROM")});
    parser.addPositionalArgument(QStringLiteral("1"), QStringLiteral("Connect at start."));
    parser.addPositionalArgument(QStringLiteral("TO"), QStringLiteral("With --copy-database: where to copy to."),
                                 QStringLiteral("[TO]"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Mervok"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MERVOK_VERSION));

    // The arguments are looked at before any application object, window or data folder: --help
    // and --version answer in every mode, also with no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // "-upd NOTE" first: the update program's start after an update, which the window greets.
    arguments = mervok::update::UpdatedStart::withoutUpdateNote(arguments);
    QCommandLineParser parser;
    describeOptions(parser);
    // The window's toolkit takes options of its own (-platform, -style), so an unknown option is
    // refused only in the modes without a window.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))) {
        QCoreApplication app(argc, argv);
        parser.process(app); // prints and exits
        return 0;
    }
    const bool dataDirGiven = parser.isSet(QStringLiteral("data-dir"));
    if (dataDirGiven && parser.value(QStringLiteral("data-dir")).trimmed().isEmpty()) {
        std::cerr << "mervok: --data-dir needs a folder" << std::endl;
        return 2;
    }
    if (parser.isSet(QStringLiteral("copy-database"))) {
        if (!parsed || parser.positionalArguments().size() != 1) {
            std::cerr << "mervok: "
                      << (parsed ? std::string("--copy-database needs FROM and TO (see --help)")
                                 : parser.errorText().toStdString())
                      << std::endl;
            return 2;
        }
        QCoreApplication app(argc, argv);
        return mervok::app::CopyDatabaseCommand::run(parser.value(QStringLiteral("copy-database")),
                                                     parser.positionalArguments().constFirst(), std::cout, std::cerr);
    }
    const bool headless = parser.isSet(QStringLiteral("headless"));
    const bool testChat = parser.isSet(QStringLiteral("test-chat"));
    if (!parsed && (headless || testChat)) {
        std::cerr << "mervok: " << parser.errorText().toStdString() << std::endl;
        return 1;
    }
    const bool demo = parser.isSet(QStringLiteral("demo"));
    if (demo && (testChat || parser.isSet(QStringLiteral("icq-server")))) {
        std::cerr << "mervok: --demo runs the window or --headless on its own server, without --test-chat "
                     "or --icq-server"
                  << std::endl;
        return 2;
    }
    if (!headless && !testChat)
        return mervok::app::runWindow(argc, argv);

    QCoreApplication app(argc, argv);
    const QString dataDir = QDir(dataDirGiven ? parser.value(QStringLiteral("data-dir"))
                                    : demo ? mervok::app::DemoNetwork::defaultDataFolder(QCoreApplication::applicationDirPath())
                                           : mervok::app::InstallLayout::defaultDataFolder(
                                                 QCoreApplication::applicationDirPath()))
                                .absolutePath();
    const bool fakeClock = parser.isSet(QStringLiteral("fake-clock"));

    mervok::app::Headless::Options options;
    options.fakeClock = fakeClock;
    if (parser.isSet(QStringLiteral("icq-server"))) {
        options.icqServer = parser.value(QStringLiteral("icq-server"));
        if (!mervok::pools::PoolOptions().setServerAddress(options.icqServer)) {
            std::cerr << "mervok: --icq-server needs HOST or HOST:PORT with a port from 1 to 65535" << std::endl;
            return 2;
        }
    }

    mervok::app::DataFolderLock lock;
    QString why;
    if (!lock.acquire(dataDir, &why)) {
        std::cerr << "mervok: " << why.toStdString() << std::endl;
        return 3;
    }
    if (testChat)
        return mervok::app::TestChat::run(dataDir, fakeClock, std::cin, std::cout, std::cerr);
    mervok::app::DemoNetwork network;
    if (demo) {
        if (!network.start(QCoreApplication::applicationDirPath(), dataDir, &why)) {
            std::cerr << "mervok: " << why.toStdString() << std::endl;
            return 1;
        }
        std::cout << network.description().toStdString() << std::endl;
        options.icqServer = network.serverAddress();
    }
    return mervok::app::Headless::run(dataDir, options);
}
