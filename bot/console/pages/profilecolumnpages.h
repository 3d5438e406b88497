#pragma once
// Registers the "Настройки" sub-pages whose controls edit columns of the active Settings row.

namespace mervok::console {

class PageRegistry;

void registerProfileColumnPages(PageRegistry &registry);

} // namespace mervok::console
