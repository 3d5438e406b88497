#include "script/runscript.h"

#include "script/scriptrun.h"

namespace mervok::script {

RunResult runScript(quint32 uin, const QString &message, const QString &scriptPath, ScriptRunner &runner,
                    const QString &dataFolder, const RunLimits &limits)
{
    RunResult failure;
    const auto run = ScriptRun::open(scriptPath, RunContext{uin, message}, runner, DataFolder::ofScripts(dataFolder), limits,
                                     &failure);
    if (!run)
        return failure;
    return run->runToEnd();
}

} // namespace mervok::script
