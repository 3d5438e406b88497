#pragma once
// The "Настройки" sub-pages of anti-flood, the word filter and the message limits.

namespace mervok::console {

class PageRegistry;

void registerAntiFloodPages(PageRegistry &pages);

} // namespace mervok::console
