#include "editor/chatscriptapis.h"

#include "script/language.h"

namespace mervok::editor {

ChatScriptApis::ChatScriptApis(QsciLexer *lexer)
    : QsciAbstractAPIs(lexer)
{
}

void ChatScriptApis::updateAutoCompletionList(const QStringList &context, QStringList &list)
{
    // Answered at once from a fixed list: no word file to prepare in the background.
    const QString typed = context.isEmpty() ? QString() : context.last();
    for (const QString &word : script::commandWords() + script::variableWords())
        if (word.startsWith(typed, Qt::CaseInsensitive) && !list.contains(word))
            list.append(word);
}

QStringList ChatScriptApis::callTips(const QStringList &, int, QsciScintilla::CallTipsStyle, QList<int> &)
{
    return {};
}

} // namespace mervok::editor
