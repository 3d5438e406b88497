#include "script/scriptrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include "script/scriptrunner.h"
#include "script/textfiles.h"
#include "script/variables.h"

namespace mervok::script {

namespace {

const QString kCompleted = QStringLiteral("Проверка завершена. Ошибок не обнаружено.");
const QString kFailed = QStringLiteral("Ошибка в скрипте, выполнение команды невозможно.");
const QString kBadParameters = QStringLiteral("[ERROR] Неверные параметры команды");
const QString kEmptyValue = QStringLiteral("[ERROR] Пустое значение");

QString notANumber(const QString &text)
{
    return QStringLiteral("[ERROR] \"%1\" не является числом").arg(text);
}

QString quotedFile(const QString &path, const QString &tail)
{
    return QStringLiteral("Файл \"") + path + QStringLiteral("\" ") + tail;
}

QString fileTooLarge(const QString &path, qint64 maxBytes)
{
    return QStringLiteral("[ERROR] ") +
           quotedFile(path, QStringLiteral("больше предела в %1 байт, выполнение остановлено.").arg(maxBytes));
}

std::optional<qlonglong> wholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

int leadingSpaces(const QString &text)
{
    int n = 0;
    while (n < text.size() && text.at(n).isSpace())
        ++n;
    return n;
}

qsizetype charsOf(const QStringList &lines)
{
    qsizetype n = 0;
    for (const QString &line : lines)
        n += line.size();
    return n;
}

StatementResult done(const QString &text)
{
    StatementResult r;
    r.kind = StatementResult::Kind::Done;
    r.text = text;
    return r;
}

StatementResult failure()
{
    StatementResult r;
    r.kind = StatementResult::Kind::Failure;
    return r;
}

// An error that marks the given characters of the line.
StatementResult errorAt(const QString &text, int start, int length)
{
    StatementResult r;
    r.kind = StatementResult::Kind::Error;
    r.text = text;
    r.markStart = start;
    r.markLength = length;
    return r;
}

} // namespace

// One line split into command name and argument, with the argument's place in the line.
struct ScriptRun::Statement
{
    int lineNumber = 0;
    QString line;
    QString name;          // lower case
    bool hasArgument = false;
    bool closed = false;   // a ")" ends the argument
    QString argument;
    int open = -1;         // column of "("
    int argStart = 0;      // column where the argument starts

    // Marks the argument with its brackets; the whole line when there is none.
    void markArgument(StatementResult &r) const
    {
        if (open < 0) {
            r.markStart = 0;
            r.markLength = int(line.size());
        } else {
            r.markStart = open;
            r.markLength = closed ? int(argument.size()) + 2 : int(line.size()) - open;
        }
    }

    // An error that marks the argument.
    StatementResult argumentError(const QString &text) const
    {
        StatementResult r;
        r.kind = StatementResult::Kind::Error;
        r.text = text;
        markArgument(r);
        return r;
    }
};

ScriptRun::ScriptRun(QStringList lines, RunContext context, ScriptRunner &runner, DataFolder folder, RunLimits limits)
    : m_lines(std::move(lines)),
      m_context(std::move(context)),
      m_runner(runner),
      m_folder(std::move(folder)),
      m_limits(limits),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    if (m_lines.isEmpty())
        finish(RunResult::Status::Completed, kCompleted);
}

std::unique_ptr<ScriptRun> ScriptRun::open(const QString &scriptPath, RunContext context, ScriptRunner &runner,
                                           DataFolder folder, RunLimits limits, RunResult *failure)
{
    const QFileInfo info(scriptPath);
    RunResult dummy;
    RunResult &out = failure ? *failure : dummy;
    if (!info.isFile()) {
        out = {RunResult::Status::ScriptMissing, QStringLiteral("Файл не найден")};
        return nullptr;
    }
    if (info.size() > limits.maxFileBytes) {
        out = {RunResult::Status::LimitReached, fileTooLarge(info.fileName(), limits.maxFileBytes)};
        return nullptr;
    }
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        out = {RunResult::Status::Failed, kFailed};
        return nullptr;
    }
    const QByteArray bytes = file.read(limits.maxFileBytes + 1);
    if (bytes.size() > limits.maxFileBytes) {
        out = {RunResult::Status::LimitReached, fileTooLarge(info.fileName(), limits.maxFileBytes)};
        return nullptr;
    }
    return std::make_unique<ScriptRun>(splitLines(decodeText(bytes)), std::move(context), runner, std::move(folder),
                                       limits);
}

StatementResult ScriptRun::step()
{
    if (atEnd())
        return {};
    Statement st;
    st.lineNumber = m_next + 1;
    st.line = m_lines.at(m_next);

    StatementResult r;
    if (m_next >= m_limits.maxStatements) {
        r = limitReached(st, QStringLiteral("[ERROR] Скрипт превысил предел в %1 команд, выполнение остановлено.")
                                 .arg(m_limits.maxStatements));
    } else {
        ++m_next;
        const QString trimmed = st.line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QStringLiteral("//"))) {
            st.open = int(st.line.indexOf(u'('));
            if (st.open < 0) {
                st.name = trimmed.toLower();
            } else {
                st.name = st.line.left(st.open).trimmed().toLower();
                st.argStart = st.open + 1;
                const qsizetype close = st.line.indexOf(u')', st.argStart);
                st.closed = close >= 0;
                st.argument = st.closed ? st.line.mid(st.argStart, close - st.argStart) : st.line.mid(st.argStart);
                st.hasArgument = !st.argument.isEmpty();
            }
            r = execute(st);
        }
    }
    r.lineNumber = st.lineNumber;
    m_lastResult = r.text;

    if (r.isProblem())
        m_runner.reportError(r);
    if (r.kind == StatementResult::Kind::Failure)
        finish(RunResult::Status::Failed, kFailed);
    if (!atEnd() && m_next >= m_lines.size())
        finish(RunResult::Status::Completed, kCompleted);
    return r;
}

RunResult ScriptRun::runToEnd()
{
    while (!atEnd())
        step();
    return result();
}

RunResult ScriptRun::result() const
{
    return m_outcome.value_or(RunResult{RunResult::Status::Completed, m_lastResult});
}

void ScriptRun::finish(RunResult::Status status, const QString &text)
{
    if (!m_outcome)
        m_outcome = RunResult{status, text};
}

StatementResult ScriptRun::execute(const Statement &st)
{
    using Handler = StatementResult (ScriptRun::*)(const Statement &);
    static const QHash<QString, Handler> commands = {
        {QStringLiteral("send"), &ScriptRun::sendCommand},
        {QStringLiteral("reply"), &ScriptRun::replyCommand},
        {QStringLiteral("addline"), &ScriptRun::addLineCommand},
        {QStringLiteral("editline"), &ScriptRun::editLineCommand},
        {QStringLiteral("delline"), &ScriptRun::delLineCommand},
    };
    // These take a file of the data folder as their argument.
    static const QHash<QString, FileHandler> fileCommands = {
        {QStringLiteral("createfile"), &ScriptRun::createFileCommand},
        {QStringLiteral("deletefile"), &ScriptRun::deleteFileCommand},
        {QStringLiteral("loadfile"), &ScriptRun::loadFileCommand},
        {QStringLiteral("savefile"), &ScriptRun::saveFileCommand},
    };
    const auto handler = commands.constFind(st.name);
    const auto fileHandler = fileCommands.constFind(st.name);
    if (handler == commands.cend() && fileHandler == fileCommands.cend()) {
        StatementResult r;
        r.kind = StatementResult::Kind::Warning;
        r.text = QStringLiteral("[WARNING] Неизвестная команда - ") + st.line;
        r.markLength = int(st.line.size());
        return r;
    }
    // Without the ")" it is unclear where the argument ends: say so instead of guessing.
    if (st.open >= 0 && !st.closed)
        return st.argumentError(kBadParameters);
    if (!st.hasArgument)
        return {};
    if (handler != commands.cend())
        return (this->*(*handler))(st);
    return fileCommand(st, *fileHandler);
}

StatementResult ScriptRun::sendCommand(const Statement &st)
{
    const qsizetype comma = st.argument.indexOf(u',');
    if (comma < 0)
        return st.argumentError(kBadParameters);
    const QString uinPart = st.argument.left(comma);
    const std::optional<QString> uinText = expand(uinPart);
    if (!uinText)
        return limitReached(st, QString());
    bool ok = false;
    const quint32 uin = uinText->trimmed().toUInt(&ok, 10);
    if (!ok)
        return errorAt(notANumber(uinText->trimmed()), st.argStart, int(uinPart.size()));
    return send(st, uin, st.argument.mid(comma + 1), st.argStart + int(comma) + 1);
}

StatementResult ScriptRun::replyCommand(const Statement &st)
{
    return send(st, m_context.uin, st.argument, st.argStart);
}

StatementResult ScriptRun::send(const Statement &st, quint32 uin, const QString &rawText, int textStart)
{
    const int skip = leadingSpaces(rawText);
    const QString text = rawText.mid(skip);
    textStart += skip;
    if (text.isEmpty())
        return st.argumentError(kEmptyValue);

    QString out;
    static const QString selector = QStringLiteral("line[");
    if (text.startsWith(selector, Qt::CaseInsensitive)) {
        const int innerStart = int(selector.size());
        const qsizetype closeBracket = text.indexOf(u']', innerStart);
        const QString inner = closeBracket < 0 ? text.mid(innerStart) : text.mid(innerStart, closeBracket - innerStart);
        const int selectionLength = closeBracket < 0 ? int(text.size()) : int(closeBracket) + 1;
        if (m_list.isEmpty())
            return errorAt(QStringLiteral("[ERROR] Открытый файл пустой"), textStart, selectionLength);
        if (inner.trimmed().isEmpty())
            return errorAt(kEmptyValue, textStart, selectionLength);
        const std::optional<qlonglong> n = wholeNumber(inner);
        if (!n)
            return errorAt(notANumber(inner.trimmed()), textStart + innerStart, int(inner.size()));
        if (*n < 1)
            return failure();
        if (*n > m_list.size())
            return tooShort(*n, textStart + innerStart, int(inner.size()));
        // The selected line goes out as it is: its text may come from users and is not a template.
        out = m_list.at(*n - 1);
    } else {
        const std::optional<QString> expanded = expand(text);
        if (!expanded)
            return limitReached(st, QString());
        out = *expanded;
    }
    // Variables may leave nothing to send (an empty message); an empty ICQ message is no reply.
    if (out.isEmpty())
        return errorAt(kEmptyValue, textStart, int(text.size()));

    m_runner.sendMessage(uin, out, st.lineNumber);
    return done(out);
}

StatementResult ScriptRun::fileCommand(const Statement &st, FileHandler handler)
{
    const std::optional<QString> expanded = expand(st.argument);
    if (!expanded)
        return limitReached(st, QString());
    // The scripts' own folder is there before the first file command, whoever runs the script.
    if (!QFileInfo(m_folder.root()).isDir())
        QDir().mkpath(m_folder.root());
    const std::optional<QString> path = m_folder.resolve(*expanded);
    // Paths may carry the user's message: nothing outside the data folder is touched.
    if (!path)
        return st.argumentError(QStringLiteral("[ERROR] ") +
                                quotedFile(*expanded, QStringLiteral("находится вне папки данных.")));
    return (this->*handler)(st, *path, *expanded);
}

StatementResult ScriptRun::createFileCommand(const Statement &, const QString &path, const QString &shown)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (m_runner.createsMissingFolders() && !QDir().mkpath(info.path()))
            return failure();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return failure();
    }
    return done(quotedFile(shown, QStringLiteral("успешно создан.")));
}

StatementResult ScriptRun::deleteFileCommand(const Statement &, const QString &path, const QString &shown)
{
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !QFile::remove(path))
        return failure();
    return done(quotedFile(shown, QStringLiteral("удален.")));
}

StatementResult ScriptRun::loadFileCommand(const Statement &st, const QString &path, const QString &shown)
{
    const QFileInfo info(path);
    if (!info.exists())
        return st.argumentError(QStringLiteral("[ERROR] ") + quotedFile(shown, QStringLiteral("не найден.")));
    if (info.size() > m_limits.maxFileBytes)
        return limitReached(st, fileTooLarge(shown, m_limits.maxFileBytes));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return failure();
    const QByteArray bytes = file.read(m_limits.maxFileBytes + 1);
    if (bytes.size() > m_limits.maxFileBytes)
        return limitReached(st, fileTooLarge(shown, m_limits.maxFileBytes));
    QStringList lines = splitLines(decodeText(bytes));
    const qsizetype chars = charsOf(lines);
    if (lines.size() > m_limits.maxListLines || chars > m_limits.maxTextChars)
        return limitReached(st, QString());
    m_list = std::move(lines);
    m_listChars = chars;
    return done(quotedFile(shown, QStringLiteral("успешно открыт.")));
}

StatementResult ScriptRun::saveFileCommand(const Statement &, const QString &path, const QString &shown)
{
    if (QFileInfo(path).isDir() || !QFileInfo(QFileInfo(path).path()).isDir() || !writeLines(path, m_list))
        return failure();
    return done(quotedFile(shown, QStringLiteral("успешно сохранен.")));
}

StatementResult ScriptRun::addLineCommand(const Statement &st)
{
    const std::optional<QString> text = expand(st.argument);
    if (!text || m_list.size() + 1 > m_limits.maxListLines || m_listChars + text->size() > m_limits.maxTextChars)
        return limitReached(st, QString());
    m_list.append(*text);
    m_listChars += text->size();
    return done(*text);
}

StatementResult ScriptRun::editLineCommand(const Statement &st)
{
    const qsizetype comma = st.argument.indexOf(u',');
    if (comma < 0)
        return st.argumentError(kBadParameters);
    const QString number = st.argument.left(comma);
    const std::optional<qlonglong> n = wholeNumber(number);
    if (!n)
        return {};
    if (*n < 1 || *n > m_list.size())
        return tooShort(*n, st.argStart, int(number.size()));
    const std::optional<QString> text = expand(st.argument.mid(comma + 1));
    const qsizetype index = *n - 1;
    if (!text || m_listChars - m_list.at(index).size() + text->size() > m_limits.maxTextChars)
        return limitReached(st, QString());
    m_listChars += text->size() - m_list.at(index).size();
    m_list[index] = *text;
    return done(*text);
}

StatementResult ScriptRun::delLineCommand(const Statement &st)
{
    const std::optional<qlonglong> n = wholeNumber(st.argument);
    if (!n)
        return {};
    if (*n < 1 || *n > m_list.size())
        return tooShort(*n, st.argStart, int(st.argument.size()));
    m_listChars -= m_list.at(*n - 1).size();
    m_list.removeAt(*n - 1);
    return done(QStringLiteral("Строка %1 удалена.").arg(*n));
}

StatementResult ScriptRun::tooShort(qlonglong n, int start, int length) const
{
    return errorAt(QStringLiteral("[ERROR] В файле лишь %1 строк. Строка %2 не найдена.").arg(m_list.size()).arg(n),
                   start, length);
}

StatementResult ScriptRun::limitReached(const Statement &st, const QString &text)
{
    StatementResult r = st.argumentError(
        text.isEmpty() ? QStringLiteral("[ERROR] Открытый файл превысил предел в %1 строк или %2 символов, "
                                        "выполнение остановлено.")
                             .arg(m_limits.maxListLines)
                             .arg(m_limits.maxTextChars)
                       : text);
    finish(RunResult::Status::LimitReached, r.text);
    return r;
}

std::optional<QString> ScriptRun::expand(const QString &text)
{
    return replaceVariables(text, m_runner.variableCase(), m_limits.maxTextChars,
                            [this](const QString &word) { return variableValue(word); });
}

std::optional<QString> ScriptRun::variableValue(const QString &word)
{
    if (word == u"MESSAGE")
        return m_context.message;
    if (word == u"UIN")
        return QString::number(m_context.uin);
    if (word == u"DATE")
        return m_clock().toString(QStringLiteral("dd.MM.yyyy"));
    if (word == u"TIME")
        return m_clock().toString(QStringLiteral("HH:mm:ss"));
    if (word == u"NICK")
        return m_runner.nickOf(m_context.uin);
    if (word == u"ID")
        return m_runner.idOf(m_context.uin);
    if (m_list.isEmpty())
        return std::nullopt; // FILE and RANDOM stay as written while the list is empty
    if (word == u"FILE")
        return m_list.join(u'\n');
    if (word == u"RANDOM")
        return m_list.at(QRandomGenerator::global()->bounded(m_list.size()));
    return std::nullopt;
}

} // namespace mervok::script
