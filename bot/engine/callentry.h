#pragma once
// One entry of the call forwarding list: a code word that sends the rest of a message to a target;
// and one pair of the forward-back list, which carries the target's next message back to the caller.

#include <QString>

namespace mervok::engine {

struct CallEntry
{
    QString codeWord;
    quint32 target = 0;
    bool enabled = true;

    bool operator==(const CallEntry &) const = default;
};

struct ForwardBack
{
    quint32 target = 0; // who was called
    quint32 source = 0; // who called, and gets the target's next message

    bool operator==(const ForwardBack &) const = default;
};

} // namespace mervok::engine
