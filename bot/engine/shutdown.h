#pragma once
// Bringing the bot down the way closing the window does, in this order: the settings file, the
// profile, the list files, the chosen profile, the event log, the chat view, the restart when one
// was asked for; then the database is closed.

namespace mervok::engine {

class Engine;

class Shutdown
{
public:
    static void run(Engine &engine);
};

} // namespace mervok::engine
