#pragma once
// Running a whole chat script in one go: the entry point of the bot's auto-reply.

#include <QString>

#include "script/runlimits.h"
#include "script/runresult.h"

namespace mervok::script {

class ScriptRunner;

// Runs the script file for the user uin with the message text. dataFolder is the bot's data
// folder; the files the script names are kept inside its Scripts folder, never among the bot's
// own files (DataFolder::ofScripts). The result tells a missing script (ScriptMissing) from one that ran.
RunResult runScript(quint32 uin, const QString &message, const QString &scriptPath, ScriptRunner &runner,
                    const QString &dataFolder, const RunLimits &limits = {});

} // namespace mervok::script
