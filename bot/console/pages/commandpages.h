#pragma once
// Registers the "Команды" sub-pages: the command words of the active Commands row and the
// command switches of the active profile, grouped by what the commands do.

namespace mervok::console {

class PageRegistry;

void registerCommandPages(PageRegistry &registry);

} // namespace mervok::console
