#pragma once
// The window's pages of registration: "Регистрация" (with the step editor and the anti-bot
// questions window "Защита от ботов") and "Данные по умолчанию".
//
// Depends on: bot/registration (the service), bot/console (pages, bindings, prompts).

namespace mervok::console {

class PageRegistry;

void registerRegistrationPages(PageRegistry &pages);

} // namespace mervok::console
