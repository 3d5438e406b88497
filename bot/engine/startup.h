#pragma once
// Bringing the bot up: the data folders, the settings file, the database and its tables, the
// active profile, the users' start-up pass, the list files and the timers, each stage announced
// with its progress value.

#include <functional>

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

    // The files the engine itself keeps in the list-file registry (variables, call forwarding,
    // records). Feature owners add theirs in the same registry.
    static void registerEngineListFiles(Engine &engine);

    // Work that belongs to one start-up stage, run right after the stage is announced, in the
    // order added: the plug-in host loads its lists at 70 ("Загрузка плагинов...") and 80
    // ("Загрузка игр...").
    static void addStageWork(Engine &engine, int percent, std::function<void()> work);
};

} // namespace mervok::engine
