// The chat-script interpreter: statements, variables, file commands, path confinement and run bounds.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "recordingrunner.h"
#include "script/runscript.h"
#include "script/scriptrun.h"

using namespace mervok::script;
using mervok::script::test::RecordingRunner;

Q_DECLARE_METATYPE(RunResult::Status)

namespace {

const QString kCompleted = QStringLiteral("Проверка завершена. Ошибок не обнаружено.");
const QString kFailed = QStringLiteral("Ошибка в скрипте, выполнение команды невозможно.");
const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 8, 9));

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs the script line by line and collects every non-empty statement result.
RunResult runLines(const QString &script, const QString &message, RecordingRunner &runner, const QString &folder,
                   QStringList *results, quint32 uin = RecordingRunner::kKnownUin, RunLimits limits = {})
{
    ScriptRun run(script.split(u'\n'), RunContext{uin, message}, runner, DataFolder(folder), limits);
    run.setClock([] { return kNow; });
    while (!run.atEnd()) {
        const StatementResult r = run.step();
        if (!r.text.isEmpty())
            results->append(r.text);
    }
    return run.result();
}

} // namespace

class TestChatScript : public QObject
{
    Q_OBJECT

private slots:
    void statements_data();
    void statements();
    void editorRunnerDiffers();
    void errorMarks_data();
    void errorMarks();
    void fileCommands();
    void pathsStayInsideDataFolder_data();
    void pathsStayInsideDataFolder();
    void scriptsNeverReachTheBotsFiles_data();
    void scriptsNeverReachTheBotsFiles();
    void scriptFilesLiveInTheScriptsFolder();
    void runBounds_data();
    void runBounds();
    void scriptFile();
};

void TestChatScript::statements_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("files"); // "name=content" written to the data folder first
    QTest::addColumn<QStringList>("sent");  // "UIN<TAB>text"
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<RunResult::Status>("status");

    const auto done = RunResult::Status::Completed;
    const auto failed = RunResult::Status::Failed;
    const QString number = QStringLiteral("[ERROR] \"%1\" не является числом");

    QTest::newRow("reply with nick") << "Reply(Hello NICK)" << "" << QStringList{}
                                     << QStringList{"777\tHello Вася"} << QStringList{"Hello Вася"} << done;
    QTest::newRow("send drops leading space") << "Send(12345, hello)" << "" << QStringList{}
                                              << QStringList{"12345\thello"} << QStringList{"hello"} << done;
    QTest::newRow("send to a word") << "Send(abc, hello)" << "" << QStringList{} << QStringList{}
                                    << QStringList{number.arg("abc")} << done;
    QTest::newRow("send without comma") << "Send(12345)" << "" << QStringList{} << QStringList{}
                                        << QStringList{"[ERROR] Неверные параметры команды"} << done;
    QTest::newRow("send to UIN variable") << "Send( UIN , x)" << "" << QStringList{} << QStringList{"777\tx"}
                                          << QStringList{"x"} << done;
    QTest::newRow("send to a number too large for a UIN")
        << "Send(4294967296, x)" << "" << QStringList{} << QStringList{} << QStringList{number.arg("4294967296")}
        << done;
    QTest::newRow("line selection and too large")
        << "AddLine(a)\nAddLine(b)\nReply(line[2])\nReply(line[3])" << "" << QStringList{}
        << QStringList{"777\tb"}
        << QStringList{"a", "b", "b", "[ERROR] В файле лишь 2 строк. Строка 3 не найдена."} << done;
    QTest::newRow("line of an empty list") << "Reply(line[1])" << "" << QStringList{} << QStringList{}
                                           << QStringList{"[ERROR] Открытый файл пустой"} << done;
    QTest::newRow("line with empty brackets") << "AddLine(a)\nReply(line[])" << "" << QStringList{} << QStringList{}
                                              << QStringList{"a", "[ERROR] Пустое значение"} << done;
    QTest::newRow("line with a word") << "AddLine(a)\nSend(1, LINE[x])" << "" << QStringList{} << QStringList{}
                                      << QStringList{"a", number.arg("x")} << done;
    QTest::newRow("line 0 ends the run") << "AddLine(a)\nReply(line[0])\nReply(after)" << "" << QStringList{}
                                         << QStringList{} << QStringList{"a"} << failed;
    QTest::newRow("selected line is sent unchanged")
        << "LoadFile(book.txt)\nReply(line[1])" << "" << QStringList{"book.txt=Hi NICK from UIN\r\n"}
        << QStringList{"777\tHi NICK from UIN"}
        << QStringList{"Файл \"book.txt\" успешно открыт.", "Hi NICK from UIN"} << done;
    QTest::newRow("delline leaves the first line")
        << "AddLine(a)\nAddLine(b)\nDelLine(2)\nReply(FILE)" << "" << QStringList{} << QStringList{"777\ta"}
        << QStringList{"a", "b", "Строка 2 удалена.", "a"} << done;
    QTest::newRow("delline out of range and non-numeric")
        << "AddLine(a)\nDelLine(0)\nDelLine(x)\nDelLine(2)" << "" << QStringList{} << QStringList{}
        << QStringList{"a", "[ERROR] В файле лишь 1 строк. Строка 0 не найдена.",
                       "[ERROR] В файле лишь 1 строк. Строка 2 не найдена."}
        << done;
    QTest::newRow("editline keeps the space after the comma")
        << "AddLine(a)\nAddLine(z)\nEditLine(1, NICK)\nReply(x FILE)" << "" << QStringList{}
        << QStringList{"777\tx  Вася\nz"} << QStringList{"a", "z", " Вася", "x  Вася\nz"} << done;
    QTest::newRow("editline out of range and non-numeric")
        << "AddLine(a)\nEditLine(2,b)\nEditLine(x,b)" << "" << QStringList{} << QStringList{}
        << QStringList{"a", "[ERROR] В файле лишь 1 строк. Строка 2 не найдена."} << done;
    QTest::newRow("FILE before any line") << "Reply(FILE)" << "" << QStringList{} << QStringList{"777\tFILE"}
                                          << QStringList{"FILE"} << done;
    QTest::newRow("RANDOM before any line and after one")
        << "Reply(RANDOM)\nAddLine(x)\nReply(RANDOM)" << "" << QStringList{} << QStringList{"777\tRANDOM", "777\tx"}
        << QStringList{"RANDOM", "x", "x"} << done;
    QTest::newRow("time inside the message") << "Reply(MESSAGE)" << "it is Time now" << QStringList{}
                                             << QStringList{"777\tit is 07:08:09 now"}
                                             << QStringList{"it is 07:08:09 now"} << done;
    QTest::newRow("variables inside the message") << "Reply(MESSAGE DATE)" << "my uin and nick" << QStringList{}
                                                  << QStringList{"777\tmy 777 and Вася 05.03.2024"}
                                                  << QStringList{"my 777 and Вася 05.03.2024"} << done;
    QTest::newRow("id inside a word") << "Reply(video)" << "" << QStringList{} << QStringList{"777\tv42eo"}
                                      << QStringList{"v42eo"} << done;
    QTest::newRow("text cut at the closing bracket") << "Reply(a) b)" << "" << QStringList{} << QStringList{"777\ta"}
                                                     << QStringList{"a"} << done;
    QTest::newRow("blank text") << "Reply(   )" << "" << QStringList{} << QStringList{}
                                << QStringList{"[ERROR] Пустое значение"} << done;
    QTest::newRow("text empty after replacement") << "Reply(MESSAGE)" << "" << QStringList{} << QStringList{}
                                                  << QStringList{"[ERROR] Пустое значение"} << done;
    QTest::newRow("no argument does nothing") << "Reply()\nAddLine()\nLoadFile()" << "" << QStringList{}
                                              << QStringList{} << QStringList{} << done;
    QTest::newRow("missing closing bracket") << "Reply(hi" << "" << QStringList{} << QStringList{}
                                             << QStringList{"[ERROR] Неверные параметры команды"} << done;
    QTest::newRow("unknown command, run goes on")
        << "Shout(x)\nReply(ok)" << "" << QStringList{} << QStringList{"777\tok"}
        << QStringList{"[WARNING] Неизвестная команда - Shout(x)", "ok"} << done;
    QTest::newRow("comments, empty lines, any case")
        << "// Reply(no)\n\n  \nrEpLy (yes)" << "" << QStringList{} << QStringList{"777\tyes"} << QStringList{"yes"}
        << done;
    QTest::newRow("loadfile of a missing file keeps the list")
        << "AddLine(keep)\nLoadFile(none.txt)\nReply(FILE)" << "" << QStringList{} << QStringList{"777\tkeep"}
        << QStringList{"keep", "[ERROR] Файл \"none.txt\" не найден.", "keep"} << done;
    QTest::newRow("file of the old code page")
        << "LoadFile(old.txt)\nReply(line[2])" << "" << QStringList{"old.txt=CP1251"} << QStringList{"777\tБаня"}
        << QStringList{"Файл \"old.txt\" успешно открыт.", "Баня"} << done;
}

void TestChatScript::statements()
{
    QFETCH(QString, script);
    QFETCH(QString, message);
    QFETCH(QStringList, files);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, results);
    QFETCH(RunResult::Status, status);

    QTemporaryDir dir;
    for (const QString &file : files) {
        const QString name = file.section(u'=', 0, 0);
        const QString content = file.section(u'=', 1);
        // A file from a Windows installation: "a", then "Баня" in Windows-1251.
        writeFile(dir.filePath(name), content == u"CP1251" ? QByteArray("a\r\n\xc1\xe0\xed\xff\r\n") : content.toUtf8());
    }
    RecordingRunner runner;
    QStringList got;
    const RunResult result = runLines(script, message, runner, dir.path(), &got);

    QCOMPARE(runner.sent, sent);
    QCOMPARE(got, results);
    QCOMPARE(result.status, status);
    QCOMPARE(result.text, status == RunResult::Status::Completed ? kCompleted : kFailed);
    QStringList problems;
    for (const QString &text : results)
        if (text.startsWith(u"[ERROR]") || text.startsWith(u"[WARNING]"))
            problems.append(text);
    QCOMPARE(runner.reported, problems);
}

void TestChatScript::editorRunnerDiffers()
{
    QTemporaryDir dir;
    RecordingRunner runner;
    runner.editorRules = true;
    QStringList got;
    // Exact case for variables; CreateFile makes the missing folder.
    runLines("Reply(nick NICK Message)\nCreateFile(Data\\new.txt)", "m", runner, dir.path(), &got);
    QCOMPARE(runner.sent, QStringList{"777\tnick Вася Message"});
    QVERIFY(QFileInfo::exists(dir.filePath("Data/new.txt")));

    RecordingRunner bot;
    got.clear();
    const RunResult result = runLines("CreateFile(Other\\new.txt)\nReply(after)", "m", bot, dir.path(), &got);
    QCOMPARE(result.status, RunResult::Status::Failed);
    QCOMPARE(result.text, kFailed);
    QVERIFY(bot.sent.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("Other")));
}

void TestChatScript::errorMarks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("marked");

    QTest::newRow("unknown command") << "Shout(x)" << "Shout(x)";
    QTest::newRow("send UIN") << "Send(abc, hi)" << "abc";
    QTest::newRow("line number") << "AddLine(a)\nReply(line[ 7 ])" << " 7 ";
    QTest::newRow("empty list") << "Reply(Line[2] x)" << "Line[2]";
    QTest::newRow("missing file") << "LoadFile(Нет.txt) tail" << "(Нет.txt)";
    QTest::newRow("delline") << "DelLine(5)" << "5";
}

void TestChatScript::errorMarks()
{
    QFETCH(QString, line);
    QFETCH(QString, marked);
    QTemporaryDir dir;
    RecordingRunner runner;
    const QStringList lines = line.split(u'\n');
    ScriptRun run(lines, RunContext{1, {}}, runner, DataFolder(dir.path()));
    StatementResult r;
    while (!run.atEnd())
        r = run.step();
    QVERIFY(r.isProblem());
    QCOMPARE(r.lineNumber, int(lines.size()));
    QCOMPARE(lines.last().mid(r.markStart, r.markLength), marked);
}

void TestChatScript::fileCommands()
{
    QTemporaryDir dir;
    const QString guestBook = QStringLiteral("CreateFile(Гости.txt)\nLoadFile(Гости.txt)\nAddLine(NICK: MESSAGE)\n"
                                             "SaveFile(Гости.txt)");
    RecordingRunner runner;
    QStringList got;
    runLines(guestBook, "привет", runner, dir.path(), &got);
    QCOMPARE(got.first(), "Файл \"Гости.txt\" успешно создан.");
    QCOMPARE(got.last(), "Файл \"Гости.txt\" успешно сохранен.");
    // CreateFile leaves an existing file as it is, so the second run appends.
    runLines(guestBook, "пока", runner, dir.path(), &got);
    QCOMPARE(QString::fromUtf8(readFile(dir.filePath("Гости.txt"))), "Вася: привет\r\nВася: пока\r\n");

    got.clear();
    runLines("DeleteFile(Гости.txt)\nDeleteFile(Гости.txt)", "", runner, dir.path(), &got);
    QCOMPARE(got, QStringList(2, "Файл \"Гости.txt\" удален."));
    QVERIFY(!QFileInfo::exists(dir.filePath("Гости.txt")));

    // SaveFile of an empty list writes an empty file; into a missing folder it fails the run.
    got.clear();
    QCOMPARE(runLines("SaveFile(empty.txt)", "", runner, dir.path(), &got).status, RunResult::Status::Completed);
    QCOMPARE(readFile(dir.filePath("empty.txt")), QByteArray());
    QCOMPARE(runLines("SaveFile(no/where.txt)", "", runner, dir.path(), &got).status, RunResult::Status::Failed);
    // A folder where a file is expected is a failure, not a silent success.
    QDir(dir.path()).mkdir("folder");
    QCOMPARE(runLines("LoadFile(folder)", "", runner, dir.path(), &got).status, RunResult::Status::Failed);
    QCOMPARE(runLines("DeleteFile(folder)", "", runner, dir.path(), &got).status, RunResult::Status::Failed);
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
}

void TestChatScript::pathsStayInsideDataFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    QTest::newRow("parent") << "../secret.txt" << "";
    QTest::newRow("parent with backslash") << "..\\secret.txt" << "";
    QTest::newRow("down and up") << "sub/../../secret.txt" << "";
    QTest::newRow("absolute") << "ABSOLUTE" << "";
    QTest::newRow("drive letter") << "C:\\secret.txt" << "";
    QTest::newRow("through the message") << "MESSAGE" << "..\\secret.txt";
    QTest::newRow("through a link") << "link/secret.txt" << "";
    QTest::newRow("the folder itself") << "." << "";
}

void TestChatScript::pathsStayInsideDataFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QTemporaryDir top;
    const QString data = top.filePath("data");
    QDir().mkpath(data);
    const QString secret = top.filePath("secret.txt");
    writeFile(secret, "keep\r\n");
    QVERIFY(QFile::link(top.path(), data + "/link"));
    path.replace("ABSOLUTE", secret);

    RecordingRunner runner;
    QStringList got;
    const QString script = QStringLiteral("LoadFile(%1)\nReply(FILE)\nAddLine(x)\nSaveFile(%1)\nDeleteFile(%1)\n"
                                          "CreateFile(%1)")
                               .arg(path);
    const RunResult result = runLines(script, message, runner, data, &got);

    QCOMPARE(result.status, RunResult::Status::Completed);
    QCOMPARE(runner.sent, QStringList{"777\tFILE"});
    QCOMPARE(runner.reported.size(), 4);
    const QString shown = path == u"MESSAGE" ? message : path;
    QCOMPARE(runner.reported.first(), "[ERROR] Файл \"" + shown + "\" находится вне папки данных.");
    QCOMPARE(readFile(secret), QByteArray("keep\r\n"));
}

void TestChatScript::scriptsNeverReachTheBotsFiles_data()
{
    QTest::addColumn<QString>("message"); // the path, as a user's message builds it
    QTest::addColumn<bool>("scriptsIsALinkToTheData");

    for (const bool link : {false, true}) {
        const QString tag = link ? " (Scripts a link to the data folder)" : "";
        QTest::newRow(qPrintable("pool list by parent" + tag)) << "..\\Resources\\PoolList.dat" << link;
        QTest::newRow(qPrintable("pool list relative to the data folder" + tag)) << "Resources\\PoolList.dat" << link;
        QTest::newRow(qPrintable("database" + tag)) << "../DB1.sqlite" << link;
        QTest::newRow(qPrintable("database by name" + tag)) << "DB1.sqlite" << link;
        QTest::newRow(qPrintable("database journal" + tag)) << "DB1.sqlite-journal" << link;
        QTest::newRow(qPrintable("settings" + tag)) << "Scripts\\..\\Settings.ini" << link;
        QTest::newRow(qPrintable("settings by name" + tag)) << "settings.INI" << link;
        QTest::newRow(qPrintable("profile file" + tag)) << "..\\database.txt" << link;
        QTest::newRow(qPrintable("history" + tag)) << "../History/500.txt" << link;
        QTest::newRow(qPrintable("logs" + tag)) << "History\\..\\..\\Logs\\today.log" << link;
    }
}

// A script run by the bot or the editor builds a path from what the user wrote: it reads, writes
// and deletes nothing of the bot's own.
void TestChatScript::scriptsNeverReachTheBotsFiles()
{
    QFETCH(QString, message);
    QFETCH(bool, scriptsIsALinkToTheData);
    QTemporaryDir data;
    const QStringList own = {"DB1.sqlite", "DB1.sqlite-journal", "Settings.ini", "database.txt",
                             "Resources/PoolList.dat", "History/500.txt", "Logs/today.log"};
    for (const QString &name : own) {
        QDir(data.path()).mkpath(QFileInfo(data.filePath(name)).path());
        writeFile(data.filePath(name), "70001=secret\r\n");
    }
    if (scriptsIsALinkToTheData)
        QVERIFY(QFile::link(data.path(), data.filePath("Scripts")));
    writeFile(data.filePath("run.chatscript"),
              "LoadFile(MESSAGE)\nReply(FILE)\nAddLine(x)\nSaveFile(MESSAGE)\nDeleteFile(MESSAGE)\nCreateFile(MESSAGE)\n");
    RecordingRunner runner;
    const RunResult result = runScript(RecordingRunner::kKnownUin, message, data.filePath("run.chatscript"), runner,
                                       data.path());
    QCOMPARE(result.status, RunResult::Status::Completed);
    QCOMPARE(runner.sent, QStringList{"777\tFILE"});
    QCOMPARE(runner.reported.size(), 4);
    for (const QString &name : own)
        QCOMPARE(readFile(data.filePath(name)), QByteArray("70001=secret\r\n"));
}

// The files of scripts are in Scripts/; a path written from the data folder names the same file.
void TestChatScript::scriptFilesLiveInTheScriptsFolder()
{
    QTemporaryDir data;
    writeFile(data.filePath("run.chatscript"),
              "CreateFile(Гости.txt)\nLoadFile(Scripts\\Гости.txt)\nAddLine(MESSAGE)\nSaveFile(scripts/Гости.txt)\n");
    RecordingRunner runner;
    QCOMPARE(runScript(1, "привет", data.filePath("run.chatscript"), runner, data.path()).status,
             RunResult::Status::Completed);
    QVERIFY(runner.reported.isEmpty());
    QCOMPARE(readFile(data.filePath("Scripts/Гости.txt")), QByteArray("привет\r\n"));
    QVERIFY(!QFileInfo::exists(data.filePath("Гости.txt")));
}

void TestChatScript::runBounds_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<QString>("error");

    QTest::newRow("statements") << "Reply(1)\n\nReply(2)\nReply(3)"
                                << 2 << "[ERROR] Скрипт превысил предел в 3 команд, выполнение остановлено.";
    QTest::newRow("list lines") << "AddLine(a)\nAddLine(b)\nAddLine(c)" << 0
                                << "[ERROR] Открытый файл превысил предел в 2 строк или 40 символов, "
                                   "выполнение остановлено.";
    QTest::newRow("doubling text") << "AddLine(0123456789)\nAddLine(FILE FILE)\nReply(FILE FILE FILE)" << 0
                                   << "[ERROR] Открытый файл превысил предел в 2 строк или 40 символов, "
                                      "выполнение остановлено.";
    // The run must stop here: the SaveFile after it would otherwise replace the big file by an empty list.
    QTest::newRow("loaded file") << "LoadFile(big.txt)\nSaveFile(big.txt)" << 0
                                 << "[ERROR] Файл \"big.txt\" больше предела в 16 байт, выполнение остановлено.";
}

void TestChatScript::runBounds()
{
    QFETCH(QString, script);
    QFETCH(int, sentBefore);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QByteArray big = "0123456789\r\n0123456789\r\n";
    writeFile(dir.filePath("big.txt"), big);
    RunLimits limits;
    limits.maxStatements = 3;
    limits.maxListLines = 2;
    limits.maxTextChars = 40;
    limits.maxFileBytes = 16;

    RecordingRunner runner;
    QStringList got;
    const RunResult result = runLines(script, "", runner, dir.path(), &got, RecordingRunner::kKnownUin, limits);
    QCOMPARE(result.status, RunResult::Status::LimitReached);
    QCOMPARE(result.text, error);
    QCOMPARE(runner.sent.size(), sentBefore);
    QCOMPARE(runner.reported, QStringList{error});
    QCOMPARE(readFile(dir.filePath("big.txt")), big);
}

void TestChatScript::scriptFile()
{
    QTemporaryDir dir;
    RecordingRunner runner;
    const RunResult missing = runScript(5, "m", dir.filePath("none.chatscript"), runner, dir.path());
    QCOMPARE(missing.status, RunResult::Status::ScriptMissing);
    QCOMPARE(missing.text, "Файл не найден");

    // Scripts written on Windows end their lines with CR LF; the user without a record has no nick.
    writeFile(dir.filePath("s.chatscript"), "Reply(a[NICK][ID])\r\nReply(MESSAGE)\r\n");
    const RunResult done = runScript(5, "m", dir.filePath("s.chatscript"), runner, dir.path());
    QCOMPARE(done.status, RunResult::Status::Completed);
    QCOMPARE(done.text, kCompleted);
    QCOMPARE(runner.sent, (QStringList{"5\ta[][]", "5\tm"}));

    RunLimits limits;
    limits.maxFileBytes = 8;
    const RunResult big = runScript(5, "m", dir.filePath("s.chatscript"), runner, dir.path(), limits);
    QCOMPARE(big.status, RunResult::Status::LimitReached);
    QCOMPARE(runner.sent.size(), 2);
}

QTEST_GUILESS_MAIN(TestChatScript)
#include "tst_chatscript.moc"
