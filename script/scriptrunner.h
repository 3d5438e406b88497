#pragma once
// What a runner of chat scripts supplies to the interpreter: delivery, user look-ups and the
// points where the bot and the script editor behave differently.

#include <QString>
#include <QtGlobal>

namespace mervok::script {

struct StatementResult;

class ScriptRunner
{
public:
    virtual ~ScriptRunner();

    // Delivers a message the script sends; lineNumber counts script lines from 1.
    virtual void sendMessage(quint32 uin, const QString &text, int lineNumber) = 0;

    // The user's nickname and ID as text; empty when the UIN has no user record.
    virtual QString nickOf(quint32 uin) = 0;
    virtual QString idOf(quint32 uin) = 0;

    // Called for every warning or error result of a statement. The bot ignores them.
    virtual void reportError(const StatementResult &result);

    // Whether CreateFile makes a missing folder first (the editor does, the bot does not).
    virtual bool createsMissingFolders() const;

    // How variable words are matched in arguments (the bot ignores case, the editor does not).
    virtual Qt::CaseSensitivity variableCase() const;
};

} // namespace mervok::script
