#pragma once
// One run of a chat script: executes its lines one at a time over a working list of lines,
// so that a runner can go through it in one go or pause between lines.

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QStringList>

#include "script/datafolder.h"
#include "script/runlimits.h"
#include "script/runresult.h"
#include "script/statementresult.h"

namespace mervok::script {

class ScriptRunner;

// Fixed for a whole run: who the script runs for and the message that started it.
struct RunContext
{
    quint32 uin = 0;
    QString message;
};

class ScriptRun
{
public:
    ScriptRun(QStringList lines, RunContext context, ScriptRunner &runner, DataFolder folder, RunLimits limits = {});

    // Reads the script file. On failure gives nothing and sets *failure: a missing file
    // ("Файл не найден"), or one that cannot be read or is too large.
    static std::unique_ptr<ScriptRun> open(const QString &scriptPath, RunContext context, ScriptRunner &runner,
                                           DataFolder folder, RunLimits limits, RunResult *failure);

    // DATE and TIME come from here; the local clock unless set.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    int lineCount() const { return int(m_lines.size()); }
    // The number (from 1) of the line that step() executes next.
    int nextLineNumber() const { return m_next + 1; }
    bool atEnd() const { return m_outcome.has_value(); }

    // Executes the next line. Does nothing once the run is at its end.
    StatementResult step();
    // Executes the remaining lines and gives the outcome of the run.
    RunResult runToEnd();

    // The outcome once atEnd(); what ran so far otherwise.
    RunResult result() const;
    // The result text of the last executed statement.
    QString lastResult() const { return m_lastResult; }
    const QStringList &workingList() const { return m_list; }

private:
    struct Statement;

    StatementResult execute(const Statement &st);
    StatementResult send(const Statement &st, quint32 uin, const QString &text, int textStart);
    StatementResult sendCommand(const Statement &st);
    StatementResult replyCommand(const Statement &st);
    // A file command once its argument is resolved to a path in the data folder; shown is the
    // file's name as the script gave it, after variables.
    using FileHandler = StatementResult (ScriptRun::*)(const Statement &st, const QString &path,
                                                       const QString &shown);
    StatementResult fileCommand(const Statement &st, FileHandler handler);
    StatementResult createFileCommand(const Statement &st, const QString &path, const QString &shown);
    StatementResult deleteFileCommand(const Statement &st, const QString &path, const QString &shown);
    StatementResult loadFileCommand(const Statement &st, const QString &path, const QString &shown);
    StatementResult saveFileCommand(const Statement &st, const QString &path, const QString &shown);
    StatementResult addLineCommand(const Statement &st);
    StatementResult editLineCommand(const Statement &st);
    StatementResult delLineCommand(const Statement &st);

    std::optional<QString> expand(const QString &text);
    std::optional<QString> variableValue(const QString &word);

    StatementResult limitReached(const Statement &st, const QString &text);
    StatementResult tooShort(qlonglong n, int start, int length) const;
    void finish(RunResult::Status status, const QString &text);

    QStringList m_lines;
    RunContext m_context;
    ScriptRunner &m_runner;
    DataFolder m_folder;
    RunLimits m_limits;
    std::function<QDateTime()> m_clock;

    QStringList m_list;
    qsizetype m_listChars = 0;
    int m_next = 0;
    QString m_lastResult;
    std::optional<RunResult> m_outcome;
};

} // namespace mervok::script
