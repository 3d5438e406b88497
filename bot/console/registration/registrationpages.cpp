#include "registrationpages.h"

#include "../pagecontext.h"
#include "../pageregistry.h"
#include "bot/engine/engine.h"
#include "bot/registration/registrationservice.h"
#include "defaultdatapage.h"
#include "registrationpage.h"

namespace mervok::console {

void registerRegistrationPages(PageRegistry &pages)
{
    pages.add({QStringLiteral("settings.registration"), QStringLiteral("Настройки"), QStringLiteral("Регистрация"),
               [](PageContext &c) -> QWidget * {
                   auto *service = c.engine ? c.engine->service<registration::RegistrationService>() : nullptr;
                   return new RegistrationPage(c, service);
               }});
    pages.add({QStringLiteral("settings.defaultdata"), QStringLiteral("Настройки"),
               QStringLiteral("Данные по умолчанию"),
               [](PageContext &c) -> QWidget * { return new DefaultDataPage(c); }});
}

} // namespace mervok::console
