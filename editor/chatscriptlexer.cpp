#include "editor/chatscriptlexer.h"

#include <Qsci/qsciscintilla.h>

#include "script/language.h"

namespace mervok::editor {

namespace {

bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

ChatScriptLexer::ChatScriptLexer(QObject *parent)
    : QsciLexerCustom(parent)
{
}

const char *ChatScriptLexer::language() const
{
    return "ChatScript";
}

QString ChatScriptLexer::description(int style) const
{
    switch (style) {
    case Default:
        return QStringLiteral("Текст");
    case Command:
        return QStringLiteral("Команда");
    case Variable:
        return QStringLiteral("Переменная");
    case Comment:
        return QStringLiteral("Комментарий");
    case Punctuation:
        return QStringLiteral("Скобки и пробелы");
    }
    return {};
}

QColor ChatScriptLexer::defaultColor(int style) const
{
    switch (style) {
    case Command:
        return QColor(0x00, 0x00, 0x80); // navy
    case Variable:
        return QColor(0xC0, 0x00, 0x00); // red
    case Comment:
        return QColor(0x00, 0x80, 0x00); // green
    case Punctuation:
        return QColor(0x80, 0x80, 0x00); // olive
    default:
        return QColor(0x20, 0x20, 0x20);
    }
}

QFont ChatScriptLexer::defaultFont(int style) const
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(10);
    font.setBold(style == Command || style == Variable);
    font.setItalic(style == Comment);
    return font;
}

QColor ChatScriptLexer::defaultPaper(int) const
{
    return Qt::white;
}

ChatScriptLexer::Style ChatScriptLexer::wordStyle(const QByteArray &word)
{
    const QString lower = QString::fromLatin1(word).toLower();
    for (const QString &command : script::commandWords())
        if (command.toLower() == lower)
            return Command;
    for (const QString &variable : script::variableWords())
        if (variable.toLower() == lower)
            return Variable;
    return Default;
}

QList<ChatScriptLexer::Style> ChatScriptLexer::styleLine(const QByteArray &line)
{
    QList<Style> styles(line.size(), Default);
    qsizetype i = 0;
    while (i < line.size() && (line.at(i) == ' ' || line.at(i) == '\t'))
        styles[i++] = Punctuation;
    // A line the interpreter skips as a comment is shown as one, whatever it holds.
    if (line.mid(i).startsWith("//")) {
        std::fill(styles.begin() + i, styles.end(), Comment);
        return styles;
    }
    while (i < line.size()) {
        const char c = line.at(i);
        if (isWordByte(c)) {
            qsizetype end = i;
            while (end < line.size() && isWordByte(line.at(end)))
                ++end;
            // Letters glued to other letters (Cyrillic included) do not make a word of their own.
            const bool glued = (i > 0 && uchar(line.at(i - 1)) >= 0x80) ||
                               (end < line.size() && uchar(line.at(end)) >= 0x80);
            const Style style = glued ? Default : wordStyle(line.mid(i, end - i));
            std::fill(styles.begin() + i, styles.begin() + end, style);
            i = end;
            continue;
        }
        if (c == ' ' || c == '(' || c == ')' || c == '[' || c == ']')
            styles[i] = Punctuation;
        ++i;
    }
    return styles;
}

void ChatScriptLexer::styleText(int start, int end)
{
    QsciScintilla *edit = editor();
    if (!edit)
        return;
    // Restyle whole lines: a comment mark or a word may reach back before start.
    int line = 0;
    int index = 0;
    edit->lineIndexFromPosition(start, &line, &index);
    start = int(edit->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    QByteArray bytes = edit->bytes(start, end);
    bytes.truncate(end - start); // the copy carries the terminating zero

    startStyling(start);
    qsizetype lineStart = 0;
    while (lineStart < bytes.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < bytes.size() && bytes.at(lineEnd) != '\n' && bytes.at(lineEnd) != '\r')
            ++lineEnd;
        const QList<Style> styles = styleLine(bytes.mid(lineStart, lineEnd - lineStart));
        qsizetype run = 0;
        while (run < styles.size()) {
            qsizetype next = run;
            while (next < styles.size() && styles.at(next) == styles.at(run))
                ++next;
            setStyling(int(next - run), styles.at(run));
            run = next;
        }
        qsizetype breakEnd = lineEnd;
        while (breakEnd < bytes.size() && (bytes.at(breakEnd) == '\n' || bytes.at(breakEnd) == '\r'))
            ++breakEnd;
        if (breakEnd > lineEnd)
            setStyling(int(breakEnd - lineEnd), Default);
        lineStart = breakEnd;
    }
}

} // namespace mervok::editor
