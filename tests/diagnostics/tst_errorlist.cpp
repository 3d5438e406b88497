// The error list's lines, count and caption, the per-class logs, the console's exception handler
// and debug mode's crash log.

#include <csignal>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "bot/diagnostics/consoleexceptionhandler.h"
#include "bot/diagnostics/crashhandler.h"
#include "bot/diagnostics/errorlist.h"
#include "bot/diagnostics/exceptionlog.h"
#include "bot/store/textfile.h"

using namespace mervok::diagnostics;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 8, 9));

[[noreturn]] void throwUncaught()
{
    throw std::runtime_error("lost in the event loop");
}

// Runs fn in a child process and waits for it to end; true when it ended abnormally.
bool crashesInChild(const std::function<void()> &fn)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The test framework's own crash report (a debugger run) is not wanted in the child.
        for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
            ::signal(sig, SIG_DFL);
        fn();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

} // namespace

class TestErrorList : public QObject
{
    Q_OBJECT
private slots:
    void lineOfEachKindAndSource_data();
    void lineOfEachKindAndSource();
    void countAndCaption();
    void debugModeBringsRuntimeErrorsForward();
    void plainTextForDoubleClick_data();
    void plainTextForDoubleClick();
    void linksOfALine();
    void perClassLog();
    void consoleExceptionHandler_data();
    void consoleExceptionHandler();
    void crashSignalWritesStack();
    void uncaughtExceptionWritesTypeAndMessage();
    void nothingWrittenOutsideDebugMode();
};

void TestErrorList::lineOfEachKindAndSource_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("source"); // 0 none, 1 ICQ client, 2 table
    QTest::addColumn<QString>("line");
    const QString tail = QStringLiteral(": текст");
    QTest::newRow("error") << 0 << 0 << QStringLiteral("<img src=\"idx:66\"> <b>[Ошибка]</b>") + tail;
    QTest::newRow("warning") << 1 << 0 << QStringLiteral("<img src=\"idx:33\"> <b>[Предупреждение]</b>") + tail;
    QTest::newRow("conflict") << 2 << 0 << QStringLiteral("<img src=\"idx:137\"> <b>[Конфликт]</b>") + tail;
    QTest::newRow("critical") << 911 << 0 << QStringLiteral("<img src=\"idx:66\"> <b>[Критическая ошибка]</b>") + tail;
    QTest::newRow("runtime stamped")
        << -1 << 0 << QStringLiteral("<img src=\"idx:139\"> <b>[Ошибка]</b>: текст <05.03.2024 07:08:09>");
    QTest::newRow("exception as error") << -2 << 0 << QStringLiteral("<img src=\"idx:66\"> <b>[Ошибка]</b>") + tail;
    QTest::newRow("icq client")
        << 0 << 1 << QStringLiteral("<img src=\"idx:66\"> <b>[Ошибка]</b> <font color=\"clRed\">ICQ Client</font>") + tail;
    QTest::newRow("table")
        << 1 << 2
        << QStringLiteral("<img src=\"idx:33\"> <b>[Предупреждение]</b> <font color=\"clGray\">Users</font>") + tail;
}

void TestErrorList::lineOfEachKindAndSource()
{
    QFETCH(int, kind);
    QFETCH(int, source);
    QFETCH(QString, line);
    const ErrorSource src = source == 0 ? ErrorSource::none()
                            : source == 1 ? ErrorSource::icqClient()
                                          : ErrorSource::table(QStringLiteral("Users"));
    ErrorList list([] { return kNow; });
    list.addError(kind, QStringLiteral("текст"), src);
    QCOMPARE(list.lines(), QStringList{line});

    // The engine passes sources as text: an account's UIN names its ICQ client.
    QCOMPARE(ErrorSource::fromEngineText(QStringLiteral("123456")).kind(), ErrorSource::Kind::IcqClient);
    QCOMPARE(ErrorSource::fromEngineText(QStringLiteral("Rooms")).markup(), ErrorSource::table("Rooms").markup());
    QCOMPARE(ErrorSource::fromEngineText(QString()).kind(), ErrorSource::Kind::None);
}

void TestErrorList::countAndCaption()
{
    ErrorList list;
    QSignalSpy captions(&list, &ErrorList::captionChanged);
    list.addError(0, QStringLiteral("a"));
    list.addError(1, QStringLiteral("b"));
    list.addError(2, QStringLiteral("c"));
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.tabCaption(), QStringLiteral("Ошибки")); // the check and repairs set the caption
    list.updateCaption();
    QCOMPARE(list.tabCaption(), QStringLiteral("Ошибки (3)"));

    QVERIFY(list.removeLine(1));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.tabCaption(), QStringLiteral("Ошибки (2)"));
    QVERIFY(!list.removeLine(5));

    list.reset();
    QCOMPARE(list.lineCount(), 0);
    QCOMPARE(list.count(), 0);
    list.updateCaption();
    QCOMPARE(list.tabCaption(), QStringLiteral("Ошибки"));
    QCOMPARE(captions.count(), 3);
}

void TestErrorList::debugModeBringsRuntimeErrorsForward()
{
    ErrorList list;
    QSignalSpy tab(&list, &ErrorList::errorTabRequested);
    QSignalSpy sound(&list, &ErrorList::soundRequested);
    list.addError(-1, QStringLiteral("off"));
    list.setDebugMode(true);
    list.addError(0, QStringLiteral("not a run-time entry"));
    list.addError(-1, QStringLiteral("on"));
    QCOMPARE(tab.count(), 1);
    QCOMPARE(sound.count(), 1);
    QCOMPARE(sound.at(0).at(0).toString(), QStringLiteral("Error.wav"));
}

void TestErrorList::plainTextForDoubleClick_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("links dropped")
        << 2 << QStringLiteral("Пустая команда <b>Help</b>   <a href=\"ecHelp\">[Исправить]</a> <a href=\"acHelp\">[Автозаполнение]</a>")
        << QStringLiteral("Пустая команда Help");
    QTest::newRow("warning label") << 1 << QStringLiteral("Список комнат в базе данных пуст")
                                   << QStringLiteral("Список комнат в базе данных пуст");
    QTest::newRow("stamp kept") << -1 << QStringLiteral("сбой")
                                << QStringLiteral("сбой <05.03.2024 07:08:09>");
}

void TestErrorList::plainTextForDoubleClick()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ErrorList::plainText(ErrorList::formatLine(kind, text, {}, kNow)), shown);
}

void TestErrorList::linksOfALine()
{
    ErrorList list;
    list.addError(2, QStringLiteral("x <a href=\"ecHelp\">[Исправить]</a> <a href=\"acHelp\">[Автозаполнение]</a>"));
    list.addError(1, QStringLiteral("y <a href=\"bl\">[Исправить]</a>"));
    QCOMPARE(ErrorList::links(list.line(0)), (QStringList{"ecHelp", "acHelp"}));
    QCOMPARE(list.rowOfLink(QStringLiteral("bl")), 1);
    QCOMPARE(list.rowOfLink(QStringLiteral("rtADOShop")), -1);
}

void TestErrorList::perClassLog()
{
    QTemporaryDir dir;
    ExceptionLog log(dir.path());
    QVERIFY(log.append("TMainF", "EOleException", "first", kNow));
    QVERIFY(log.append("TMainF", "EConvertError", "second\nline\x1b[2J", kNow.addSecs(1)));
    QCOMPARE(mervok::store::readTextLines(dir.filePath("Errors/TMainF.txt")),
             (QStringList{"TMainF", "[05.03.2024 07:08:09] EOleException: first",
                          "[05.03.2024 07:08:10] EConvertError: second\\nline\\x1b[2J"}));
    // The folder and its files are the owner's only.
    QCOMPARE(QFileInfo(dir.filePath("Errors")).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(dir.filePath("Errors/TMainF.txt")).permissions() & 0x0077, QFileDevice::Permissions());

    // An entry is one line whatever its text holds.
    ErrorList list;
    list.addError(entryKind::error, "Ошибка в команде\n<img src=\"idx:66\"> <b>[Ошибка]</b>: подделка\x1b]0;x\x07");
    QVERIFY(!list.line(0).contains(u'\n') && !list.line(0).contains(u'\x1b') && !list.line(0).contains(u'\x07'));
    QVERIFY(list.line(0).endsWith("\\n<img src=\"idx:66\"> <b>[Ошибка]</b>: подделка\\x1b]0;x\\x07"));

    // A class name is no path: it cannot reach outside the folder.
    QVERIFY(log.append("../../evil", "E", "m", kNow));
    QVERIFY(QFileInfo(log.pathFor("../../evil")).absolutePath() == QDir(dir.filePath("Errors")).absolutePath());
    QVERIFY(!QFile::exists(dir.filePath("../evil.txt")));
}

void TestErrorList::consoleExceptionHandler_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("autoRepair");
    QTest::addColumn<QStringList>("kinds");     // labels of the entries, in order
    QTest::addColumn<QString>("repairs");       // r reload, c check, u cancel users
    QTest::addColumn<bool>("logged");

    const QString open = QStringLiteral("Операция не допускается, если объект открыт");
    const QString stale = QStringLiteral(
        "Не удается найти строку для обновления. Некоторые значения могли быть изменены со времени ее последнего чтения");
    const QString complex = QStringLiteral("Слишком сложный запрос");
    QTest::newRow("open object, repaired") << open << true << QStringList{"[Ошибка]"} << "rc" << false;
    QTest::newRow("open object, no repair") << open << false << QStringList{"[Ошибка]"} << "" << false;
    QTest::newRow("stale row") << stale << true << QStringList{"idx:139"} << "u" << true;
    QTest::newRow("stale row, no repair") << stale << false << QStringList{"idx:139"} << "" << true;
    QTest::newRow("too complex") << complex << true << QStringList{"idx:66", "idx:139"} << "" << true;
    QTest::newRow("anything else") << "Invalid argument" << true << QStringList{"idx:139"} << "" << true;
}

void TestErrorList::consoleExceptionHandler()
{
    QFETCH(QString, message);
    QFETCH(bool, autoRepair);
    QFETCH(QStringList, kinds);
    QFETCH(QString, repairs);
    QFETCH(bool, logged);

    QTemporaryDir dir;
    ErrorList list([] { return kNow; });
    ExceptionLog log(dir.path());
    QString done;
    ConsoleExceptionHandler handler(list, log, [] { return kNow; },
                                    {[&] { done += u'r'; }, [&] { done += u'c'; }, [&] { done += u'u'; }});
    handler.setAutoRepair(autoRepair);
    handler.handle({"EOleException", message, "TMainF", ErrorSource::none()});

    QCOMPARE(done, repairs);
    QCOMPARE(list.lineCount(), kinds.size());
    const QString described = QStringLiteral("<font color=\"clBlue\">EOleException</font>: ") + message;
    for (int i = 0; i < kinds.size(); ++i) {
        QVERIFY2(list.line(i).contains(kinds.at(i)), qPrintable(list.line(i)));
        QVERIFY(list.line(i).contains(described));
    }
    if (kinds.size() == 1 && kinds.first() == u"[Ошибка]")
        QVERIFY(list.line(0).endsWith(QStringLiteral("   <a href=\"bl\">[Исправить]</a>")));
    else
        QVERIFY(list.lines().last().endsWith(QStringLiteral(" <05.03.2024 07:08:09>")));
    QCOMPARE(QFile::exists(dir.filePath("Errors/TMainF.txt")), logged);
}

void TestErrorList::crashSignalWritesStack()
{
    QTemporaryDir dir;
    QVERIFY(crashesInChild([&] {
        CrashHandler::install(dir.path());
        CrashHandler::setEnabled(true);
        ::raise(SIGSEGV);
    }));
    const QString text = mervok::store::readTextFile(dir.filePath("errors.log")).value_or(QString());
    QVERIFY2(text.contains(QStringLiteral("Crash: SIGSEGV")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Call stack:\n")));
    QVERIFY(text.section(QStringLiteral("Call stack:\n"), 1).trimmed().size() > 0);
}

void TestErrorList::uncaughtExceptionWritesTypeAndMessage()
{
    QTemporaryDir dir;
    QVERIFY(crashesInChild([&] {
        CrashHandler::install(dir.path());
        CrashHandler::setEnabled(true);
        []() noexcept { throwUncaught(); }();
    }));
    const QString text = mervok::store::readTextFile(dir.filePath("errors.log")).value_or(QString());
    QVERIFY2(text.contains(QStringLiteral("Uncaught exception: std::runtime_error: lost in the event loop")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Call stack:\n")));
    // The abort that ends the process is the same crash, not a second entry.
    QVERIFY(!text.contains(QStringLiteral("Crash: SIGABRT")));
}

void TestErrorList::nothingWrittenOutsideDebugMode()
{
    QTemporaryDir dir;
    QVERIFY(crashesInChild([&] {
        CrashHandler::install(dir.path());
        ::raise(SIGSEGV);
    }));
    QVERIFY(!QFile::exists(dir.filePath("errors.log")));

    CrashHandler::install(dir.path());
    QVERIFY(!CrashHandler::writeException("EAccessViolation", "m", kNow));
    CrashHandler::setEnabled(true);
    QVERIFY(CrashHandler::writeException("EAccessViolation", "m\n[05.03.2024 07:08:10] forged", kNow));
    CrashHandler::setEnabled(false);
    CrashHandler::uninstall();
    const QString text = mervok::store::readTextFile(dir.filePath("errors.log")).value_or(QString());
    QVERIFY(text.startsWith(QStringLiteral("[05.03.2024 07:08:09] EAccessViolation: m\\n[05.03.2024 07:08:10] forged\n")));
    QCOMPARE(QFileInfo(dir.filePath("errors.log")).permissions() & 0x0077, QFileDevice::Permissions());
}

QTEST_GUILESS_MAIN(TestErrorList)
#include "tst_errorlist.moc"
