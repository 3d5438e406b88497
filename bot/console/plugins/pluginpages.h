#pragma once
// The console's part of the plug-in host: the tabs "Плагины" and "Игры" of "Сервисы" and the
// main menu's "Плагины" → "Загруженные".

namespace mervok::console {

class MenuRegistry;
class PageRegistry;

void registerPluginPages(PageRegistry &pages, MenuRegistry &menu);

} // namespace mervok::console
