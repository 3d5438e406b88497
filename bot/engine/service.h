#pragma once
// A feature's own state and behaviour, registered with the engine (quiz, polls, anti-flood, ...).

#include <QString>

namespace mervok::engine {

class Engine;

class Service
{
public:
    virtual ~Service() = default;
    virtual QString name() const = 0;
    // After the database, the settings and the list files are loaded.
    virtual void start(Engine &engine) { (void)engine; }
    // Before the engine saves and closes; write the service's files here.
    virtual void shutdown(Engine &engine) { (void)engine; }
};

} // namespace mervok::engine
