#pragma once
// Registers the console pages of the users' commands: the options of the cards, nicknames,
// invitations and user lists ("Команды" › "Анкеты и ники"), the user search ("Настройки" ›
// "Поиск пользователей") and the complaints book ("Сервисы" › "Книга жалоб").

namespace mervok::console {

class PageRegistry;

void registerUserCommandPages(PageRegistry &pages);

} // namespace mervok::console
