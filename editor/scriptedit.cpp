#include "editor/scriptedit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <Qsci/qscicommandset.h>

#include "editor/chatscriptapis.h"
#include "editor/chatscriptlexer.h"

namespace mervok::editor {

namespace {

enum Marker { BreakpointSymbol = 1, BreakpointBackground = 2, ActiveSymbol = 3, ActiveBackground = 4 };
constexpr int kErrorIndicator = 8;
constexpr int kErrorWave = 9;
constexpr int kSymbolMargin = 1;

} // namespace

ScriptEdit::ScriptEdit(QWidget *parent)
    : QsciScintilla(parent),
      m_lexer(new ChatScriptLexer(this))
{
    setUtf8(true);
    setEolMode(EolUnix);
    setLexer(m_lexer);

    // Line numbers, then the breakpoint column; a click on either toggles the line's breakpoint.
    QFont marginFont = m_lexer->defaultFont(ChatScriptLexer::Default);
    marginFont.setPointSize(9);
    setMarginsFont(marginFont);
    setMarginType(0, NumberMargin);
    setMarginWidth(0, QStringLiteral("0000"));
    setMarginType(kSymbolMargin, SymbolMargin);
    setMarginWidth(kSymbolMargin, 18);
    setMarginSensitivity(0, true);
    setMarginSensitivity(kSymbolMargin, true);
    setMarginMarkerMask(0, 0);
    setMarginMarkerMask(kSymbolMargin, (1 << BreakpointSymbol) | (1 << ActiveSymbol));
    setMarginsBackgroundColor(QColor(0xF0, 0xF0, 0xF0));
    setMarginsForegroundColor(QColor(0x80, 0x80, 0x80));
    connect(this, &QsciScintilla::marginClicked, this, &ScriptEdit::onMarginClicked);

    markerDefine(Circle, BreakpointSymbol);
    setMarkerBackgroundColor(QColor(0xD0, 0x20, 0x20), BreakpointSymbol);
    setMarkerForegroundColor(QColor(0x90, 0x00, 0x00), BreakpointSymbol);
    markerDefine(Background, BreakpointBackground);
    setMarkerBackgroundColor(QColor(0xFA, 0xDC, 0xDC), BreakpointBackground);
    markerDefine(RightArrow, ActiveSymbol);
    setMarkerBackgroundColor(QColor(0xF0, 0xC0, 0x00), ActiveSymbol);
    setMarkerForegroundColor(QColor(0x80, 0x60, 0x00), ActiveSymbol);
    markerDefine(Background, ActiveBackground);
    setMarkerBackgroundColor(QColor(0xFF, 0xF2, 0xA8), ActiveBackground);

    // An error is a pale red box under the text with a red wave below it.
    indicatorDefine(StraightBoxIndicator, kErrorIndicator);
    setIndicatorForegroundColor(QColor(0xFF, 0x40, 0x40), kErrorIndicator);
    SendScintilla(SCI_INDICSETALPHA, kErrorIndicator, 50);
    SendScintilla(SCI_INDICSETOUTLINEALPHA, kErrorIndicator, 120);
    SendScintilla(SCI_INDICSETUNDER, kErrorIndicator, 1);
    indicatorDefine(SquiggleIndicator, kErrorWave);
    setIndicatorForegroundColor(QColor(0xE0, 0x00, 0x00), kErrorWave);

    // The horizontal scroll bar only when a line is wider than the window.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETMARGINLEFT, 0, 4);

    setCaretLineVisible(false);
    setBraceMatching(SloppyBraceMatch);
    setMatchedBraceBackgroundColor(QColor(0xD8, 0xE8, 0xFF));
    setIndentationsUseTabs(false);
    setTabWidth(4);
    setAutoIndent(true);

    new ChatScriptApis(m_lexer);
    setAutoCompletionSource(AcsAPIs);
    setAutoCompletionThreshold(2);
    setAutoCompletionCaseSensitivity(false);
    setAutoCompletionReplaceWord(true);

    // The window's menu owns these keys; the control's own bindings (Ctrl+D duplicates a line) must not win.
    const int ctrl = int(Qt::CTRL);
    const int windowKeys[] = {ctrl | Qt::Key_N, ctrl | Qt::Key_O, ctrl | Qt::Key_S, ctrl | Qt::Key_Z, ctrl | Qt::Key_R,
                              ctrl | Qt::Key_X, ctrl | Qt::Key_C, ctrl | Qt::Key_V, ctrl | Qt::Key_D, ctrl | Qt::Key_A,
                              Qt::Key_F8,       Qt::Key_F9,       Qt::Key_F10};
    for (const int key : windowKeys) {
        while (QsciCommand *command = standardCommands()->boundTo(key)) {
            if (command->key() == key)
                command->setKey(0);
            else
                command->setAlternateKey(0);
        }
    }
}

void ScriptEdit::onMarginClicked(int, int line, Qt::KeyboardModifiers)
{
    toggleBreakpoint(line);
}

void ScriptEdit::toggleBreakpoint(int line)
{
    if (line < 0 || line >= lines())
        return;
    if (hasBreakpoint(line)) {
        markerDelete(line, BreakpointSymbol);
        markerDelete(line, BreakpointBackground);
    } else {
        markerAdd(line, BreakpointSymbol);
        markerAdd(line, BreakpointBackground);
    }
}

bool ScriptEdit::hasBreakpoint(int line) const
{
    return line >= 0 && (markersAtLine(line) & (1u << BreakpointSymbol));
}

QList<int> ScriptEdit::breakpoints() const
{
    QList<int> result;
    for (int line = 0; line < lines(); ++line)
        if (hasBreakpoint(line))
            result.append(line);
    return result;
}

void ScriptEdit::clearBreakpoints()
{
    markerDeleteAll(BreakpointSymbol);
    markerDeleteAll(BreakpointBackground);
}

void ScriptEdit::setActiveLine(int line)
{
    markerDeleteAll(ActiveSymbol);
    markerDeleteAll(ActiveBackground);
    m_activeLine = line >= 0 && line < lines() ? line : -1;
    if (m_activeLine < 0)
        return;
    markerAdd(m_activeLine, ActiveSymbol);
    markerAdd(m_activeLine, ActiveBackground);
    ensureLineVisible(m_activeLine);
}

void ScriptEdit::markError(int line, int start, int length)
{
    if (line < 0 || line >= lines())
        return;
    QString lineText = text(line);
    while (lineText.endsWith(u'\n') || lineText.endsWith(u'\r'))
        lineText.chop(1);
    if (length <= 0 || start < 0 || start + length > lineText.size()) {
        start = 0;
        length = int(lineText.size());
    }
    fillIndicatorRange(line, start, line, start + length, kErrorIndicator);
    fillIndicatorRange(line, start, line, start + length, kErrorWave);
    m_errorMarks.append({line, start, length});
}

void ScriptEdit::clearErrorMarks()
{
    const int last = qMax(0, lines() - 1);
    clearIndicatorRange(0, 0, last, lineLength(last), kErrorIndicator);
    clearIndicatorRange(0, 0, last, lineLength(last), kErrorWave);
    m_errorMarks.clear();
}

QList<QList<int>> ScriptEdit::errorMarks() const
{
    return m_errorMarks;
}

void ScriptEdit::toggleComment()
{
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    if (hasSelectedText()) {
        getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        // A selection that ends at the start of a line does not take that line in.
        if (lineTo > lineFrom && indexTo == 0)
            --lineTo;
    } else {
        getCursorPosition(&lineFrom, &indexFrom);
        lineTo = lineFrom;
    }
    beginUndoAction();
    for (int line = lineFrom; line <= lineTo; ++line) {
        if (text(line).startsWith(QStringLiteral("//"))) {
            setSelection(line, 0, line, 2);
            removeSelectedText();
        } else {
            insertAt(QStringLiteral("//"), line, 0);
        }
    }
    endUndoAction();
    setSelection(lineFrom, 0, lineTo, int(text(lineTo).remove(u'\n').remove(u'\r').size()));
}

void ScriptEdit::insertCommand(const QString &name, const QString &open, const QString &close)
{
    if (hasSelectedText()) {
        replaceSelectedText(name + open + selectedText() + close);
        return;
    }
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    insert(name + open + close);
    setCursorPosition(line, index + int(name.size() + open.size()));
}

void ScriptEdit::insertWord(const QString &word)
{
    if (hasSelectedText()) {
        replaceSelectedText(word);
        return;
    }
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    insert(word);
    setCursorPosition(line, index + int(word.size()));
}

void ScriptEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenu)
        m_contextMenu->exec(event->globalPos());
    else
        QsciScintilla::contextMenuEvent(event);
}

} // namespace mervok::editor
