#include "pluginpages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "bot/console/mainwindow.h"
#include "bot/console/menuregistry.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/console/screenshotwriter.h"
#include "pluginaccessdialog.h"
#include "modulespage.h"
#include "pluginlistpage.h"

namespace mervok::console {

namespace {

using Folder = plugins::PluginHost::Folder;

plugins::PluginHost *hostOf(PageContext &c)
{
    return c.services.plugins;
}

// Screenshots show the plug-ins built beside the program, installed into the throw-away folder.
void prepareShots(MainWindow &window, PageContext &c)
{
    plugins::PluginHost *host = hostOf(c);
    if (!host)
        return;
    const QDir program(QCoreApplication::applicationDirPath());
    for (Folder folder : {Folder::Plugins, Folder::Games}) {
        const QString from = program.filePath(plugins::PluginHost::folderName(folder));
        QDir().mkpath(host->folderPath(folder));
        for (const QString &file : QDir(from).entryList({QStringLiteral("*.so"), QStringLiteral("*.dll")}, QDir::Files))
            QFile::copy(QDir(from).filePath(file), QDir(host->folderPath(folder)).filePath(file));
    }
    host->loadPlugins();
    host->loadGames();
    if (auto *page = qobject_cast<PluginListPage *>(window.page(QStringLiteral("services.plugins"))))
        page->selectRow(0);
    if (auto *page = qobject_cast<PluginListPage *>(window.page(QStringLiteral("services.games"))))
        page->selectRow(0);
}

QStringList shootDialogs(MainWindow &window, PageContext &c, const QString &folder)
{
    plugins::PluginHost *host = hostOf(c);
    auto *page = qobject_cast<PluginListPage *>(window.page(QStringLiteral("services.plugins")));
    if (!host || !page || host->plugins().isEmpty())
        return {};
    const plugins::PluginRow &row = host->plugins().first();
    PluginAccessDialog dialog(row.command, page->groupNames(), row.groups, *c.prompter, &window);
    dialog.show();
    QCoreApplication::processEvents();
    const QString path = QDir(folder).filePath(QStringLiteral("pluginaccess.png"));
    const bool saved = dialog.grab().save(path);
    dialog.hide();
    return saved ? QStringList{path} : QStringList{};
}

} // namespace

void registerPluginPages(PageRegistry &pages, MenuRegistry &menu)
{
    pages.add({QStringLiteral("services.games"), QStringLiteral("Сервисы"), QStringLiteral("Игры"),
               [](PageContext &c) -> QWidget * {
                   if (plugins::PluginHost *host = hostOf(c))
                       return new PluginListPage(c, *host, Folder::Games);
                   return new QWidget;
               }});
    pages.add({QStringLiteral("services.plugins"), QStringLiteral("Сервисы"), QStringLiteral("Плагины"),
               [](PageContext &c) -> QWidget * {
                   plugins::PluginHost *host = hostOf(c);
                   if (!host)
                       return new QWidget;
                   // A FORM plug-in receives the main window, as an opaque handle.
                   host->setMainWindowHandle(c.window);
                   return new PluginListPage(c, *host, Folder::Plugins);
               }});
    pages.add({QStringLiteral("services.modules"), QStringLiteral("Сервисы"), QStringLiteral("Модули"),
               [](PageContext &c) -> QWidget * {
                   if (plugins::PluginHost *host = hostOf(c))
                       return new ModulesPage(*host);
                   return new QWidget;
               }});
    menu.add({QStringLiteral("miPluginsLoaded"), QStringLiteral("Загруженные"),
              [](PageContext &c) {
                  if (auto *window = qobject_cast<MainWindow *>(c.window))
                      window->showSubPage(QStringLiteral("services.plugins"));
              },
              false, QStringLiteral("Плагины")});

    static const bool shotsAdded = [] {
        ScreenshotWriter::addExtra({&prepareShots, &shootDialogs});
        return true;
    }();
    Q_UNUSED(shotsAdded)
}

} // namespace mervok::console
