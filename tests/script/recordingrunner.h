#pragma once
// A script runner for tests: records what a script sends and reports, and knows one user.

#include <QStringList>

#include "script/scriptrunner.h"
#include "script/statementresult.h"

namespace mervok::script::test {

class RecordingRunner : public ScriptRunner
{
public:
    static constexpr quint32 kKnownUin = 777;

    void sendMessage(quint32 uin, const QString &text, int) override
    {
        sent.append(QString::number(uin) + u'\t' + text);
    }
    QString nickOf(quint32 uin) override { return uin == kKnownUin ? QStringLiteral("Вася") : QString(); }
    QString idOf(quint32 uin) override { return uin == kKnownUin ? QStringLiteral("42") : QString(); }
    void reportError(const StatementResult &result) override { reported.append(result.text); }
    bool createsMissingFolders() const override { return editorRules; }
    Qt::CaseSensitivity variableCase() const override
    {
        return editorRules ? Qt::CaseSensitive : Qt::CaseInsensitive;
    }

    bool editorRules = false;
    QStringList sent;
    QStringList reported;
};

} // namespace mervok::script::test
