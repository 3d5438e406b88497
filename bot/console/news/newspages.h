#pragma once
// The pages of help, jokes, news, adverts and the periodic announcements.

namespace mervok::console {

class PageRegistry;

void registerNewsPages(PageRegistry &pages);

} // namespace mervok::console
