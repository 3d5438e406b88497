#pragma once
// The text area of the script editor: chat-script colouring and completion, breakpoints in the
// gutter, the active line of a test run, error marks, comment toggle and command insertion.

#include <QList>
#include <Qsci/qsciscintilla.h>

class QMenu;

namespace mervok::editor {

class ChatScriptLexer;

class ScriptEdit : public QsciScintilla
{
    Q_OBJECT

public:
    explicit ScriptEdit(QWidget *parent = nullptr);

    // Lines are counted from 0 here, as in QScintilla.
    void toggleBreakpoint(int line);
    bool hasBreakpoint(int line) const;
    QList<int> breakpoints() const;
    void clearBreakpoints();

    void setActiveLine(int line); // -1 clears it
    int activeLine() const { return m_activeLine; }

    // Marks length characters of a line from column start; nothing to mark marks the whole line.
    void markError(int line, int start, int length);
    void clearErrorMarks();
    // Error marks as (line, start, length), for tests and for the screenshots.
    QList<QList<int>> errorMarks() const;

    // Adds or removes "//" at the start of every line from the first to the last of the selection.
    void toggleComment();
    // Inserts name + open + selection + close; without a selection the caret goes between the brackets.
    void insertCommand(const QString &name, const QString &open, const QString &close);
    // Inserts a word at the caret, replacing a selection.
    void insertWord(const QString &word);

    // The menu shown on a right click; the window fills it.
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void onMarginClicked(int margin, int line, Qt::KeyboardModifiers modifiers);

    ChatScriptLexer *m_lexer;
    QMenu *m_contextMenu = nullptr;
    int m_activeLine = -1;
    QList<QList<int>> m_errorMarks;
};

} // namespace mervok::editor
