#pragma once
// One entry of the call forwarding list: a code word that sends the rest of a message to a target.

#include <QString>

namespace mervok::engine {

struct CallEntry
{
    QString codeWord;
    quint32 target = 0;
    bool enabled = true;
};

} // namespace mervok::engine
