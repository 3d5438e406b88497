#pragma once
// One auto-reply: command words, the answer (plain, "random <file>" or "script <file>"), and its
// switches.

#include <QString>

namespace mervok::engine {

struct AutoReply
{
    // Audiences as the file and the row's picture keep them; any other number counts as everybody.
    static constexpr int kInChatOnly = 110;
    static constexpr int kEverybody = 111;

    QString commandWords;
    QString answer;
    bool enabled = true;
    int audience = kEverybody;

    // Only for users who are in the chat.
    bool registeredOnly() const { return audience == kInChatOnly; }

    bool operator==(const AutoReply &) const = default;
};

} // namespace mervok::engine
