#pragma once
// Registers the update check's parts of the window: its settings page, the menu entry
// "Проверить обновления", and the screenshots of its notice and window.

namespace mervok::console {

class MenuRegistry;
class PageRegistry;

void registerUpdateParts(PageRegistry &pages, MenuRegistry &menu);

} // namespace mervok::console
