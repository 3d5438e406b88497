#pragma once
// Bringing the bot up: the data folders, the database and its tables, the active profile, the
// users' start-up pass and the list files the engine itself keeps.

#include <QString>

namespace mervok::engine {

class Engine;

class Startup
{
public:
    // False (with the operator's message) when the database cannot be used at all.
    static bool run(Engine &engine, QString *error = nullptr);

    // Once when Users is opened: no dialog survives a restart; rooms and pools as configured.
    static void resetUsers(Engine &engine);
};

} // namespace mervok::engine
