// The restart plug-in writes its script and hands it to a shell. Here the shell is "true", so
// the script is never run (it would end this test); its text is checked instead, and its
// quoted values are read back by a real shell.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "testpluginhost.h"

using mervok::tests::TestPluginHost;

namespace {

const QString kFailure = QStringLiteral("Не удалось выполнить команду.");

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The script's values as the shell sees them: its assignments, then its exec line turned into
// a printf of every word it would start the bot with.
QStringList wordsSeenByShell(const QString &script)
{
    QStringList lines;
    for (const QString &line : script.split(u'\n')) {
        if (line.startsWith(QStringLiteral("pid=")) || line.startsWith(QStringLiteral("folder=")) ||
            line.startsWith(QStringLiteral("program=")))
            lines.append(line);
        if (line.startsWith(QStringLiteral("exec \"$program\" ")))
            lines.append(QStringLiteral("printf '%s\\n' \"$pid\" \"$folder\" \"$program\"") + line.mid(15));
    }
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), lines.join(u'\n')});
    if (!shell.waitForFinished())
        QTest::qFail(qPrintable("the shell did not run the script: " + shell.errorString()), __FILE__, __LINE__);
    return QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class RebooterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesRestartScript_data();
    void writesRestartScript();
    void failures_data();
    void failures();
};

void RebooterTest::initTestCase()
{
    const QString harmless = QStandardPaths::findExecutable(QStringLiteral("true"));
    QVERIFY(!harmless.isEmpty());
    qputenv("MERVOK_REBOOTER_SHELL", harmless.toLocal8Bit());
}

void RebooterTest::writesRestartScript_data()
{
    QTest::addColumn<QString>("dataFolderName");
    QTest::addColumn<bool>("olderScript");

    QTest::newRow("plain folder") << "data" << false;
    QTest::newRow("older script is replaced") << "data" << true;
    QTest::newRow("folder name with shell characters") << "it's $(touch pwned) `touch pwned` \"x\"; y" << false;
}

void RebooterTest::writesRestartScript()
{
    QFETCH(QString, dataFolderName);
    QFETCH(bool, olderScript);

    QTemporaryDir root;
    const QString data = root.path() + u'/' + dataFolderName;
    QVERIFY(QDir().mkpath(data));
    TestPluginHost host(QStringLiteral("rebooter"), data, QStringLiteral("Plugins"));
    QVERIFY(host.load());
    const QString scriptPath = data + QStringLiteral("/Plugins/rebooter.sh");
    if (olderScript) {
        QFile old(scriptPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("TASKKILL /F /IM \"mervok.exe\"\r\n");
    }

    QCOMPARE(host.pluginText(), std::optional<QString>(QStringLiteral("killed.")));

    const QString script = readFile(scriptPath);
    QVERIFY(script.startsWith(QStringLiteral("#!/bin/sh\n")));
    QVERIFY(!script.contains(QStringLiteral("TASKKILL")));
    QVERIFY(QFileInfo(scriptPath).isExecutable());
    // Only this bot's process is ended, by its id; never every process of the same name.
    QVERIFY(script.contains(QStringLiteral("kill -TERM \"$pid\"")));
    QVERIFY(!script.contains(QStringLiteral("pkill")) && !script.contains(QStringLiteral("killall")));
    QVERIFY(script.contains(QStringLiteral("cd \"$folder\" || exit 1\nexec \"$program\" ")));

    const QStringList expected{QString::number(QCoreApplication::applicationPid()),
                               QCoreApplication::applicationDirPath(),
                               QCoreApplication::applicationFilePath(),
                               QStringLiteral("1"),
                               QStringLiteral("--data-dir"),
                               QDir(data).absolutePath()};
    QCOMPARE(wordsSeenByShell(script), expected);
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
    QVERIFY(!QFile::exists(data + QStringLiteral("/pwned")));
}

void RebooterTest::failures_data()
{
    QTest::addColumn<bool>("scriptPathTaken");
    QTest::addColumn<bool>("shellMissing");

    QTest::newRow("script cannot be written") << true << false;
    QTest::newRow("script cannot be started") << false << true;
}

void RebooterTest::failures()
{
    QFETCH(bool, scriptPathTaken);
    QFETCH(bool, shellMissing);

    QTemporaryDir data;
    TestPluginHost host(QStringLiteral("rebooter"), data.path(), QStringLiteral("Plugins"));
    QVERIFY(host.load());
    if (scriptPathTaken)
        QVERIFY(QDir().mkpath(data.path() + QStringLiteral("/Plugins/rebooter.sh")));
    const QByteArray shell = qgetenv("MERVOK_REBOOTER_SHELL");
    if (shellMissing)
        qputenv("MERVOK_REBOOTER_SHELL", (data.path() + QStringLiteral("/no-such-shell")).toLocal8Bit());
    const std::optional<QString> answer = host.pluginText();
    qputenv("MERVOK_REBOOTER_SHELL", shell);
    QCOMPARE(answer, std::optional<QString>(kFailure));
}

QTEST_GUILESS_MAIN(RebooterTest)
#include "tst_rebooter.moc"
