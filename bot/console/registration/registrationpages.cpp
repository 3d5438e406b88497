#include "registrationpages.h"

#include "../pagecontext.h"
#include "../pageregistry.h"
#include "defaultdatapage.h"
#include "registrationpage.h"

namespace mervok::console {

void registerRegistrationPages(PageRegistry &pages)
{
    pages.add({QStringLiteral("settings.registration"), QStringLiteral("Настройки"), QStringLiteral("Регистрация"),
               [](PageContext &c) -> QWidget * { return new RegistrationPage(c, c.services.registration); }});
    pages.add({QStringLiteral("settings.defaultdata"), QStringLiteral("Настройки"),
               QStringLiteral("Данные по умолчанию"),
               [](PageContext &c) -> QWidget * { return new DefaultDataPage(c); }});
}

} // namespace mervok::console
