#include "editor/editorrunner.h"

namespace mervok::editor {

void EditorRunner::sendMessage(quint32 uin, const QString &text, int lineNumber)
{
    if (onSend)
        onSend(uin, text, lineNumber);
}

QString EditorRunner::nickOf(quint32)
{
    return QStringLiteral("Вася");
}

QString EditorRunner::idOf(quint32)
{
    return QStringLiteral("1");
}

void EditorRunner::reportError(const script::StatementResult &result)
{
    if (onError)
        onError(result);
}

} // namespace mervok::editor
