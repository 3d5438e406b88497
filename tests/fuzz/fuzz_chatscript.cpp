// libFuzzer target: a chat script and the message that runs it, as a hostile author or user makes
// them. The first line of the input is the message, the rest the script. It runs in a folder of
// its own inside a scratch data folder; whatever it does, no file outside that folder changes and
// the run ends within its limits.

#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "script/runscript.h"
#include "script/scriptrunner.h"
#include "script/statementresult.h"

using namespace mervok::script;

namespace {

class Runner : public ScriptRunner
{
public:
    void sendMessage(quint32, const QString &text, int) override { sent += text.size(); }
    QString nickOf(quint32 uin) override { return uin == 777 ? QStringLiteral("Вася") : QString(); }
    QString idOf(quint32 uin) override { return uin == 777 ? QStringLiteral("42") : QString(); }
    bool createsMissingFolders() const override { return editor; }
    Qt::CaseSensitivity variableCase() const override { return editor ? Qt::CaseSensitive : Qt::CaseInsensitive; }
    bool editor = false;
    qsizetype sent = 0;
};

struct Scratch
{
    QTemporaryDir dir;
    QString scripts;
    QString secret;
    Scratch()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Scripts"));
        scripts = dir.filePath(QStringLiteral("Scripts"));
        secret = dir.filePath(QStringLiteral("Settings.ini"));
        QFile f(secret);
        if (f.open(QIODevice::WriteOnly))
            f.write("[Settings]\r\nKey=1\r\n");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 32 * 1024)
        return 0;
    static Scratch scratch;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nl = bytes.indexOf('\n');
    const QString message = QString::fromUtf8(nl < 0 ? QByteArray() : bytes.left(nl));
    const QString scriptPath = scratch.dir.filePath(QStringLiteral("run.chatscript"));
    {
        QFile script(scriptPath);
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        script.write(nl < 0 ? bytes : bytes.mid(nl + 1));
    }
    Runner runner;
    runner.editor = size > 0 && (data[0] & 1);
    RunLimits limits;
    limits.maxStatements = 2000;
    limits.maxListLines = 5000;
    limits.maxTextChars = 256 * 1024;
    limits.maxFileBytes = 256 * 1024;
    (void)runScript(777, message, scriptPath, runner, scratch.scripts, limits);
    // The bot's own file beside the scripts' folder is out of the script's reach.
    QFile secret(scratch.secret);
    if (!secret.open(QIODevice::ReadOnly) || secret.readAll() != "[Settings]\r\nKey=1\r\n")
        std::abort();
    return 0;
}
