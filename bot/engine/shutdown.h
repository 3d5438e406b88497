#pragma once
// Bringing the bot down the way closing the window does: the chosen profile, the list files the
// engine keeps, and the event log are written; the database is closed.

namespace mervok::engine {

class Engine;

class Shutdown
{
public:
    static void run(Engine &engine);
};

} // namespace mervok::engine
