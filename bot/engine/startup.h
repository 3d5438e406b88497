#pragma once
// Bringing the bot up: the data folders, the settings file, the database and its tables, the
// active profile, the users' start-up pass, the list files and the timers, each stage announced
// with its progress value.

#include <QString>

namespace mervok::engine {

class Engine;

class Startup
{
public:
    // False (with the operator's message) when the database cannot be used at all.
    static bool run(Engine &engine, QString *error = nullptr);
    // The refusal for a database that lacks a table the bot cannot work without.
    static QString missingTableText(const QString &table);

    // Once when Users is opened: no dialog survives a restart; rooms and pools as configured.
    static void resetUsers(Engine &engine);

    // The files the engine itself keeps in the list-file registry (variables, call forwarding,
    // records). Feature owners add theirs in the same registry.
    static void registerEngineListFiles(Engine &engine);
};

} // namespace mervok::engine
