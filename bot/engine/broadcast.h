#pragma once
// The console's "Отправить всем": a line from the administrator to the online list, or to the
// users of one room.

#include <QString>

namespace mervok::engine {

class Engine;

class Broadcast
{
public:
    // With room > 0 to that room's users, else to the online list. Returns the number of lines sent.
    static int send(Engine &engine, const QString &text, int room = 0);
};

} // namespace mervok::engine
