#pragma once
// One auto-reply: command words, the answer (plain, "random <file>" or "script <file>"), and its
// switches.

#include <QString>

namespace mervok::engine {

struct AutoReply
{
    QString commandWords;
    QString answer;
    bool enabled = true;
    bool registeredOnly = false;
};

} // namespace mervok::engine
