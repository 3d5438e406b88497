#pragma once
// Registers the live views of the window: the pages and windows that show what the engine is
// doing (test window, chat, event log, errors, statistics, queues, templates, variables).

namespace mervok::console {

class MenuRegistry;
class PageRegistry;

void registerLiveViews(PageRegistry &pages, MenuRegistry &menu);

} // namespace mervok::console
