#pragma once
// The console tabs "Почта" (the mail service and what a private message carries) and "Заметки"
// (the limits a user's new notes index is given). Views of the mail and notes services' options:
// a change takes effect at once and, like those options, is not stored.
//
// Depends on: the mail and notes services (bot/mail, bot/notes), the page context.

namespace mervok::console {

class PageRegistry;

void registerMailAndNotesPages(PageRegistry &pages);

} // namespace mervok::console
