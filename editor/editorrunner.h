#pragma once
// The script editor's test runner: fixed test values, nothing sent, every message and error
// handed to the window.

#include <functional>

#include "script/scriptrunner.h"
#include "script/statementresult.h"

namespace mervok::editor {

class EditorRunner : public script::ScriptRunner
{
public:
    static constexpr quint32 kTestUin = 123456;
    static inline const QString kTestMessage = QStringLiteral("Тестовое сообщение");

    std::function<void(quint32 uin, const QString &text, int lineNumber)> onSend;
    std::function<void(const script::StatementResult &result)> onError;

    void sendMessage(quint32 uin, const QString &text, int lineNumber) override;
    QString nickOf(quint32 uin) override;
    QString idOf(quint32 uin) override;
    void reportError(const script::StatementResult &result) override;
    bool createsMissingFolders() const override { return true; }
    Qt::CaseSensitivity variableCase() const override { return Qt::CaseSensitive; }
};

} // namespace mervok::editor
