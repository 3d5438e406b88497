#pragma once
// The bot's runner of chat scripts: what a script sends goes to the user through the bot's
// delivery, NICK and ID come from the user directory, error results are dropped.

#include "script/runresult.h"
#include "script/scriptrunner.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::services {

class BotScriptRunner : public script::ScriptRunner
{
public:
    explicit BotScriptRunner(engine::Engine &engine);

    void sendMessage(quint32 uin, const QString &text, int lineNumber) override;
    QString nickOf(quint32 uin) override;
    QString idOf(quint32 uin) override;

    // Runs the script file for the user with the message that follows the trigger. Files the
    // script names stay inside the data folder; DATE and TIME come from the engine's clock.
    static script::RunResult run(engine::Engine &engine, quint32 uin, const QString &message,
                                 const QString &scriptPath);

private:
    engine::Engine &m_engine;
};

} // namespace mervok::services
