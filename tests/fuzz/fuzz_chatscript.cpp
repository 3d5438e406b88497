// libFuzzer target: a chat script and the message that runs it, as a hostile author or user makes
// them. The first line of the input is the message, the rest the script. It runs on a scratch data
// folder; whatever it does, the bot's own files there stay as they were and the run ends within its
// limits.

#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A data folder with the bot's own files beside the scripts' folder.
struct Scratch
{
    QTemporaryDir dir;
    QStringList own;
    Scratch()
    {
        for (const char *name : {"Settings.ini", "DB1.sqlite", "Resources/PoolList.dat", "Scripts/Settings.ini"}) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(kContent);
            own.append(path);
        }
    }
    static constexpr const char *kContent = "70001=secret\r\n";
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
    (void)runScript(777, message, scriptPath, runner, scratch.dir.path(), limits);
    // The bot's own files are out of the script's reach, whatever path it built.
    for (const QString &path : scratch.own) {
        QFile secret(path);
        if (!secret.open(QIODevice::ReadOnly) || secret.readAll() != Scratch::kContent)
            std::abort();
    }
    return 0;
}
