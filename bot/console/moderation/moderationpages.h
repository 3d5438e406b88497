#pragma once
// The console pages of moderation: the white list, the temporary ban list, and the moderators'
// options (watching a user).

#include <QString>

namespace mervok::console {

class PageRegistry;

void registerModerationPages(PageRegistry &pages);

// The label of a moderators' command on the command pages (the command-use list keeps the column
// name); empty for the other commands.
QString moderationCommandCaption(const QString &column);

} // namespace mervok::console
