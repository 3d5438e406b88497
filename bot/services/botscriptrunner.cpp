#include "bot/services/botscriptrunner.h"

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/columns.h"
#include "script/scriptrun.h"

namespace mervok::services {

BotScriptRunner::BotScriptRunner(engine::Engine &engine) : m_engine(engine) {}

void BotScriptRunner::sendMessage(quint32 uin, const QString &text, int)
{
    m_engine.sendToUser(uin, text);
}

QString BotScriptRunner::nickOf(quint32 uin)
{
    return m_engine.users().nickOf(uin);
}

QString BotScriptRunner::idOf(quint32 uin)
{
    if (!m_engine.users().row(uin, {store::Users::ID}))
        return {};
    return QString::number(m_engine.users().idOf(uin));
}

script::RunResult BotScriptRunner::run(engine::Engine &engine, quint32 uin, const QString &message,
                                       const QString &scriptPath)
{
    BotScriptRunner runner(engine);
    script::RunResult failure;
    const auto run = script::ScriptRun::open(scriptPath, script::RunContext{uin, message}, runner,
                                             script::DataFolder::ofScripts(engine.dataDir()), script::RunLimits{}, &failure);
    if (!run)
        return failure;
    engine::Clock &clock = engine.clock();
    run->setClock([&clock] { return clock.now(); });
    return run->runToEnd();
}

} // namespace mervok::services
