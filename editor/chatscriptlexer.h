#pragma once
// Colours chat-script text: command and variable words, comment lines and the bracket characters.

#include <Qsci/qscilexercustom.h>

namespace mervok::editor {

class ChatScriptLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    enum Style { Default = 0, Command = 1, Variable = 2, Comment = 3, Punctuation = 4 };

    explicit ChatScriptLexer(QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;
    bool caseSensitive() const override { return false; }
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;

    // The style a word gets, matched without regard to case.
    static Style wordStyle(const QByteArray &word);
    // Styles for every byte of one line of UTF-8 text (line break excluded).
    static QList<Style> styleLine(const QByteArray &line);
};

} // namespace mervok::editor
