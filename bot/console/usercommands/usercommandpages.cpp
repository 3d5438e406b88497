#include "usercommandpages.h"

#include "../formpage.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "botinfopage.h"
#include "complaintspage.h"
#include "usercommandoptionspage.h"
#include "usersearchpage.h"

namespace mervok::console {

namespace {

// The page on the running service; an empty form while there is none.
template<class Page>
std::function<QWidget *(PageContext &)> factory()
{
    return [](PageContext &c) -> QWidget * {
        if (usercommands::UserCommandService *service = c.services.userCommands)
            return new Page(c, *service);
        return new FormPage(c);
    };
}

} // namespace

void registerUserCommandPages(PageRegistry &pages)
{
    pages.add({QStringLiteral("commands.usercards"), QStringLiteral("Команды"), QStringLiteral("Анкеты и ники"),
               factory<UserCommandOptionsPage>()});
    pages.add({QStringLiteral("settings.usersearch"), QStringLiteral("Настройки"), QStringLiteral("Поиск пользователей"),
               factory<UserSearchPage>()});
    pages.add({QStringLiteral("settings.botinfo"), QStringLiteral("Настройки"), QStringLiteral("Информация о боте"),
               factory<BotInfoPage>()});
    pages.add({QStringLiteral("services.complaints"), QStringLiteral("Сервисы"), QStringLiteral("Книга жалоб"),
               factory<ComplaintsPage>()});
}

} // namespace mervok::console
