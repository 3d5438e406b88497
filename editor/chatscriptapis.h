#pragma once
// The completion list of the script editor: the command and variable words that begin with
// what has been typed, matched without regard to case.

#include <Qsci/qsciabstractapis.h>

namespace mervok::editor {

class ChatScriptApis : public QsciAbstractAPIs
{
    Q_OBJECT

public:
    explicit ChatScriptApis(QsciLexer *lexer);

    void updateAutoCompletionList(const QStringList &context, QStringList &list) override;
    QStringList callTips(const QStringList &context, int commas, QsciScintilla::CallTipsStyle style,
                         QList<int> &shifts) override;
};

} // namespace mervok::editor
