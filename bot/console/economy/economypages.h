#pragma once
// Registers the pages of the points economy and the quiz with the window.

namespace mervok::console {

class PageRegistry;

void registerEconomyPages(PageRegistry &pages);

} // namespace mervok::console
