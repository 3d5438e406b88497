#include "consolepages.h"

#include "aboutdialog.h"

#include <QApplication>
#include <QMessageBox>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "antiflood/antifloodpages.h"
#include "bot/engine/engine.h"
#include "bot/pools/poolmanager.h"
#include "bot/groups/groupservice.h"
#include "formpage.h"
#include "mainwindow.h"
#include "menuregistry.h"
#include "pagecontext.h"
#include "pageregistry.h"
#include "pages/appearancepage.h"
#include "pages/autogroupchangepage.h"
#include "pages/commandpages.h"
#include "pages/commandusepage.h"
#include "pages/connectionpage.h"
#include "pages/groupswindow.h"
#include "pages/profilecolumnpages.h"
#include "pages/databasepage.h"
#include "pages/profilespage.h"
#include "pages/quickactionspage.h"
#include "pages/roomspage.h"
#include "rooms/roomoptionspage.h"
#include "bot/rooms/roomservice.h"
#include "pages/settingsfilepages.h"
#include "pages/userspage.h"
#include "plugins/pluginpages.h"
#include "polls/pollspage.h"
#include "mail/mailnotespages.h"
#include "prompter.h"
#include "moderation/moderationpages.h"
#include "news/newspages.h"
#include "registration/registrationpages.h"
#include "economy/economypages.h"
#include "services/servicepages.h"
#include "update/updateparts.h"
#include "usercommands/usercommandpages.h"
#include "views/liveviews.h"

namespace mervok::console {

namespace {

void registerWindowMenu(MenuRegistry &menu)
{
    menu.add({QStringLiteral("miGroups"), QStringLiteral("Управление группами"), [](PageContext &c) {
                  GroupsWindow w(c, c.window);
                  w.exec();
              }});
    menu.add({QStringLiteral("miTrimMemory"), QStringLiteral("Сжать потребляемую память"), [](PageContext &) {
#if defined(__GLIBC__)
                  // The nearest thing to trimming a working set here: hand freed heap back to the system.
                  malloc_trim(0);
#endif
              }});
    menu.add({QStringLiteral("miSaveAll"), QStringLiteral("Сохранить изменения"), [](PageContext &c) {
                  QString errorClass, errorText;
                  if (!c.saveAll || c.saveAll(&errorClass, &errorText))
                      c.prompter->inform(c.window, QStringLiteral("Настройки успешно сохранены!"));
                  else
                      c.prompter->warn(c.window, QString(),
                                       QStringLiteral("Не удалось сохранить настройки!\r\n\r\nПричина:\r\n[") + errorClass
                                           + QStringLiteral("] ") + errorText);
              }});
    menu.add({QStringLiteral("miAbout"), QStringLiteral("О программе"), [](PageContext &c) {
                  AboutDialog about(c.window);
                  about.exec();
              }});
    menu.add({QStringLiteral("miQuit"), QStringLiteral("Выйти"), [](PageContext &c) {
                  if (c.window)
                      c.window->close();
              }});
}

} // namespace

void registerConsolePages(PageRegistry &pages, MenuRegistry &menu)
{
    pages.add({QStringLiteral("users"), QStringLiteral("Пользователи"), QStringLiteral("Пользователи"),
               [](PageContext &c) -> QWidget * { return new UsersPage(c); }});
    pages.add({QStringLiteral("rooms"), QStringLiteral("Комнаты"), QStringLiteral("Комнаты"),
               [](PageContext &c) -> QWidget * { return new RoomsPage(c); }});
    pages.add({QStringLiteral("rooms.options"), QStringLiteral("Комнаты"), QStringLiteral("Настройки комнат"),
               [](PageContext &c) -> QWidget * {
                   if (rooms::RoomService *rooms = c.services.rooms)
                       return new RoomOptionsPage(c, *rooms);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("settings.profiles"), QStringLiteral("Настройки"), QStringLiteral("Профили настроек"),
               [](PageContext &c) -> QWidget * { return new ProfilesPage(c); }});
    pages.add({QStringLiteral("settings.database"), QStringLiteral("Настройки"), QStringLiteral("База данных"),
               [](PageContext &c) -> QWidget * { return new DatabasePage(c); }});
    DatabasePage::addScreenshots();
    pages.add({QStringLiteral("settings.appearance"), QStringLiteral("Настройки"), QStringLiteral("Внешний вид"),
               [](PageContext &c) -> QWidget * { return new AppearancePage(c); }});
    registerProfileColumnPages(pages);
    pages.add({QStringLiteral("settings.connection"), QStringLiteral("Настройки"), QStringLiteral("Соединение"),
               [](PageContext &c) -> QWidget * {
                   if (auto *pools = c.services.pools)
                       return new ConnectionPage(c, *pools);
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("settings.autogroups"), QStringLiteral("Настройки"), QStringLiteral("Автоизменение групп"),
               [](PageContext &c) -> QWidget * {
                   if (auto *groups = c.services.groups)
                       return new AutoGroupChangePage(c, *groups);
                   return new FormPage(c);
               }});
    registerSettingsFilePages(pages);
    pages.add({QStringLiteral("settings.quickactions"), QStringLiteral("Настройки"), QStringLiteral("Быстрые действия"),
               [](PageContext &c) -> QWidget * { return new QuickActionsPage(c); }});
    registerRegistrationPages(pages);
    registerModerationPages(pages);
    registerAntiFloodPages(pages);
    registerCommandPages(pages);
    registerServicePages(pages);
    registerPollsPage(pages);
    registerMailAndNotesPages(pages);
    registerNewsPages(pages);
    registerUserCommandPages(pages);
    registerEconomyPages(pages);
    pages.add({QStringLiteral("statistics.commanduse"), QStringLiteral("Статистика"),
               QStringLiteral("Использование команд"),
               [](PageContext &c) -> QWidget * { return new CommandUsePage(c); }});

    registerWindowMenu(menu);
    registerLiveViews(pages, menu);
    registerUpdateParts(pages, menu);
    registerPluginPages(pages, menu);
}

} // namespace mervok::console
