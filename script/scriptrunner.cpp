#include "script/scriptrunner.h"

#include "script/statementresult.h"

namespace mervok::script {

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::reportError(const StatementResult &) {}

bool ScriptRunner::createsMissingFolders() const
{
    return false;
}

Qt::CaseSensitivity ScriptRunner::variableCase() const
{
    return Qt::CaseInsensitive;
}

} // namespace mervok::script
