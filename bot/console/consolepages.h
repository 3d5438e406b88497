#pragma once
// The one place where the window's pages and main-menu entries are registered: each feature adds
// its registration call here and the window picks its pages up from the registries.

namespace mervok::console {

class MenuRegistry;
class PageRegistry;

void registerConsolePages(PageRegistry &pages, MenuRegistry &menu);

} // namespace mervok::console
