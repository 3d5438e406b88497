#include "bot/app/windowapp.h"

#include <iostream>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/app/datafolderlock.h"
#include "bot/app/demonetwork.h"
#include "bot/app/firstrun.h"
#include "bot/app/installlayout.h"
#include "bot/app/wiring.h"
#include "bot/store/database.h"
#include "bot/store/table.h"
#include "bot/update/updatedstart.h"
#include "bot/console/consolepages.h"
#include "bot/console/engineview.h"
#include "bot/console/mainwindow.h"
#include "bot/console/menuregistry.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/console/pages/appearancepage.h"
#include "bot/console/pages/upgradewindow.h"
#include "bot/console/prompter.h"
#include "bot/console/optionstore.h"
#include "bot/app/screenshotsamples.h"
#include "bot/console/screenshotwriter.h"
#include "bot/console/skincatalog.h"
#include "bot/console/splashwindow.h"

namespace mervok::app {

using namespace console;

namespace {

// The skins that ship with the program: beside it or in its installed tree, or in the source tree
// when run from a build that has not copied them.
QString shippedSkinsFolder()
{
    const QString shipped = InstallLayout::current().skins;
    if (QFileInfo(shipped).isDir())
        return shipped;
    const QByteArray source = qgetenv("MERVOK_SOURCE_DIR");
    if (!source.isEmpty())
        return QDir(QString::fromLocal8Bit(source)).filePath(QStringLiteral("resources/Skins"));
    return shipped;
}

} // namespace

int runWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mervok"));

    QCommandLineParser parser;
    QCommandLineOption dataDirOption(QStringLiteral("data-dir"), QStringLiteral("Data folder."), QStringLiteral("dir"));
    QCommandLineOption shotsOption(QStringLiteral("screenshots"), QStringLiteral("Render every page to PNG files."),
                                   QStringLiteral("dir"));
    QCommandLineOption demoOption(QStringLiteral("demo"), QStringLiteral("Run on a local ICQ network."));
    parser.addOption(dataDirOption);
    parser.addOption(shotsOption);
    parser.addOption(demoOption);
    parser.addPositionalArgument(QStringLiteral("1"), QStringLiteral("Connect at start."));
    // The update program's "-upd NOTE" is the greeting's affair (the update controller reads it),
    // so its note is not taken for the "1" that connects at start.
    parser.parse(update::UpdatedStart::withoutUpdateNote(QApplication::arguments()));
    const bool screenshots = parser.isSet(shotsOption);
    const bool demo = parser.isSet(demoOption) && !screenshots;
    // Without a data folder the screenshots are drawn from a throw-away one, never the program's.
    QTemporaryDir shotData;
    const QString dataDir = parser.isSet(dataDirOption) ? QDir(parser.value(dataDirOption)).absolutePath()
                            : screenshots               ? shotData.path()
                            : demo ? DemoNetwork::defaultDataFolder(QCoreApplication::applicationDirPath())
                                   : InstallLayout::defaultDataFolder(QCoreApplication::applicationDirPath());
    QDir().mkpath(dataDir);
    DataFolderLock lock;
    if (QString why; !lock.acquire(dataDir, &why)) {
        std::cerr << "mervok: " << why.toStdString() << std::endl;
        return 3;
    }

    DemoNetwork network;
    if (demo) {
        if (QString why; !network.start(QCoreApplication::applicationDirPath(), dataDir, &why)) {
            std::cerr << "mervok: " << why.toStdString() << std::endl;
            Prompter().warn(nullptr, QString(), why);
            return 1;
        }
        std::cout << network.description().toStdString() << std::endl;
    }

    SplashWindow splash;
    if (!screenshots)
        splash.show();

    const QString skinsFolder = QDir(dataDir).filePath(SkinCatalog::folderName());
    SkinCatalog::seed(skinsFolder, shippedSkinsFolder());
    SkinCatalog skins;
    skins.load(skinsFolder);

    engine::Engine engine(dataDir);
    if (demo)
        engine.runOptions().icqServer = network.serverAddress();
    const Features features = wireFeatures(engine);
    EngineView view(engine, features.console());
    view.showProgressOn(splash);
    // An older database file is upgraded before the tables open; its window shows how.
    UpgradeWindow upgrade;
    if (!screenshots)
        upgrade.follow(engine);
    QString error;
    if (!engine.start(&error)) {
        Prompter().warn(nullptr, QString(), error);
        return 1;
    }

    // Sample rows only go into a database this very run created, never into an operator's data.
    if (screenshots && engine.database().createdNew()) {
        ScreenshotSamples::fill(engine, features.groups, features.moderation);
        if (features.polls)
            ScreenshotSamples::fillPolls(*features.polls);
    }

    Prompter prompter;
    PageContext context;
    view.attach(context);
    context.prompter = &prompter;
    context.skins = &skins;

    PageRegistry pages;
    MenuRegistry menu;
    registerConsolePages(pages, menu);
    splash.setStage(QStringLiteral("Загрузка форм..."), qMax(80, splash.progress()));
    MainWindow window(context, pages, menu);
    context.showStatus = [&window](const QString &text) { window.setStatusText(text); };
    view.keepPlacementOf(window);
    window.restorePlacement();
    AppearancePage::applySkin(context);
    context.reloadAll();
    if (engine.isOpen(store::TableId::Settings))
        window.setStatusText(engine.profileText(store::Settings::BotName));
    splash.setStage(QStringLiteral("Запуск..."), 100);
    splash.hide();

    if (screenshots) {
        window.resize(1100, 720);
        const QDir shots(QDir(parser.value(shotsOption)).absolutePath());
        ScreenshotWriter::writeAll(window, context, shots.path());
        // Every other skin into a folder of its name, so each can be looked over.
        const int chosen = context.skins->isApplied()
                               ? context.options->option(QStringLiteral("App"), QStringLiteral("Skin")).toInt()
                               : -1;
        for (int i = 0; i < skins.count(); ++i) {
            if (i == chosen || !skins.apply(true, i))
                continue;
            window.setSkinned(true);
            ScreenshotWriter::writeAll(window, context, shots.filePath(skins.names().at(i)));
        }
        window.hide();
        engine.shutdown();
        return 0;
    }
    const auto shutdown = [&] { engine.shutdown(); };
    QObject::connect(&window, &MainWindow::closing, &app, shutdown);
    // "mervok 1" (also after options such as --data-dir): the first positional argument decides.
    // A demo connects at once: its server is there and its account has a password.
    view.connectAtStartWhenShown(window, QStringList{QApplication::arguments().value(0)}
                                             + (demo ? QStringList{QStringLiteral("1")} : parser.positionalArguments()));
    window.show();
    // Started from a desktop, nobody reads standard output: the window names the demo accounts.
    if (demo)
        QTimer::singleShot(0, &window, [&] { prompter.inform(&window, network.description()); });
    // A new data folder (or one whose accounts have no password) cannot connect: the first-run
    // dialog asks for the account and the server, then connects.
    if (features.pools && FirstRun::needed(*features.pools)) {
        QTimer::singleShot(0, &window, [&] {
            FirstRunDialog dialog(FirstRun::startValues(*features.pools), &window);
            if (dialog.exec() != QDialog::Accepted)
                return;
            if (QString why; !FirstRun::apply(engine, *features.pools, dialog.answer(), &why)) {
                prompter.warn(&window, QString(), why);
                return;
            }
            features.pools->connectAction();
        });
    }
    return app.exec();
}

} // namespace mervok::app
