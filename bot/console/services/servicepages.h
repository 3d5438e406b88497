#pragma once
// Registers the pages of auto-replies, call forwarding and site parsing with the window.

namespace mervok::console {

class PageRegistry;

void registerServicePages(PageRegistry &pages);

} // namespace mervok::console
