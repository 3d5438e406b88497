// quillon driven through its real window, offscreen: files, insertion, comments and test runs.

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "editor/chatscriptlexer.h"
#include "editor/mainwindow.h"
#include "editor/prompts.h"
#include "editor/screenshots.h"
#include "editor/scriptedit.h"

using namespace mervok::editor;

namespace {

const QString kDone = QStringLiteral("Результат: Проверка завершена. Ошибок не обнаружено.");

// Answers the window's questions from queues and records its messages.
class RecordingPrompts : public Prompts
{
public:
    void message(QWidget *, QMessageBox::Icon, const QString &text) override { messages.append(text); }
    QString openFileName(QWidget *, const QString &) override { return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst(); }
    QString saveFileName(QWidget *, const QString &) override
    {
        ++saveQuestions;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QMessageBox::StandardButton askToSave(QWidget *, const QString &) override
    {
        ++saveChangesQuestions;
        return saveChangesAnswer;
    }

    QStringList messages;
    QStringList openAnswers;
    QStringList saveAnswers;
    int saveQuestions = 0;
    int saveChangesQuestions = 0;
    QMessageBox::StandardButton saveChangesAnswer = QMessageBox::Discard;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList reportLines(const MainWindow &window)
{
    QStringList lines;
    for (int i = 0; i < window.report()->count(); ++i)
        lines.append(window.report()->item(i)->text());
    return lines;
}

QString sent(int line, const QString &text)
{
    return QStringLiteral("Строка [%1] Отправка сообщения \"%2\" на 123456").arg(line).arg(text);
}

} // namespace

class TestQuillon : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithNewScript();
    void startsWithScriptArgument();
    void saveAfterNewAsksForName();
    void menuShortcuts_data();
    void menuShortcuts();
    void menuKeysWinOverEditorKeys();
    void insertion_data();
    void insertion();
    void commentToggle();
    void colouring_data();
    void colouring();
    void completion_data();
    void completion();
    void gutterClickTogglesBreakpoint();
    void singleReplyRun();
    void breakpointRun();
    void errorsAreMarkedAndReported();
    void runNeedsSavedScript();
    void screenshots();

private:
    void load(const QString &text, const QString &name = QStringLiteral("test.chatscript"));

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingPrompts> m_prompts;
    std::unique_ptr<MainWindow> m_window;
};

void TestQuillon::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompts = std::make_unique<RecordingPrompts>();
    m_window = std::make_unique<MainWindow>(m_dir->path(), m_prompts.get());
}

void TestQuillon::cleanup()
{
    m_window.reset();
    m_prompts.reset();
    m_dir.reset();
}

void TestQuillon::load(const QString &text, const QString &name)
{
    m_window->start({});
    m_window->editor()->setText(text);
    QVERIFY(m_window->saveTo(m_dir->filePath(name)));
}

void TestQuillon::startsWithNewScript()
{
    m_window->start({});
    QCOMPARE(m_window->windowTitle(), "Quillon 1.0 - NewScript.chatscript");
    QCOMPARE(m_window->editor()->text(), QString());
    QCOMPARE(readFile(m_dir->filePath("Scripts/NewScript.chatscript")), QByteArray());
    QCOMPARE(m_window->statusText(0), "NewScript.chatscript");
    QCOMPARE(m_window->statusText(1), "Строк: 1");
    QCOMPARE(m_window->statusText(2), QString());

    m_window->editor()->setText("Reply(a)\nReply(b)");
    QCOMPARE(m_window->statusText(1), "Строк: 2");
    QCOMPARE(m_window->statusText(2), "Изменен");
}

void TestQuillon::startsWithScriptArgument()
{
    const QString path = m_dir->filePath("guest.chatscript");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Reply(Привет)\r\nReply(NICK)\r\n");
    file.close();

    m_window->start(path);
    QCOMPARE(m_window->windowTitle(), "Quillon 1.0 - guest.chatscript");
    QCOMPARE(m_window->editor()->text(), "Reply(Привет)\nReply(NICK)");
    QCOMPARE(m_window->statusText(2), QString());

    // A name that does not exist gives the new script.
    MainWindow other(m_dir->path(), m_prompts.get());
    other.start(m_dir->filePath("missing.chatscript"));
    QCOMPARE(other.currentFile(), other.newScriptPath());
}

void TestQuillon::saveAfterNewAsksForName()
{
    m_window->start({});
    m_window->editor()->setText("Reply(old)");
    m_window->action("Создать")->trigger();
    QCOMPARE(m_prompts->saveChangesQuestions, 1);
    QCOMPARE(m_window->editor()->text(), QString());
    QCOMPARE(m_window->statusText(2), QString());

    m_window->editor()->setText("Reply(hi)");
    m_prompts->saveAnswers = {m_dir->filePath("hello")};
    m_window->action("Сохранить")->trigger();
    QCOMPARE(m_prompts->saveQuestions, 1);
    QCOMPARE(m_window->currentFile(), m_dir->filePath("hello.chatscript"));
    QCOMPARE(readFile(m_dir->filePath("hello.chatscript")), QByteArray("Reply(hi)"));
    QCOMPARE(m_window->windowTitle(), "Quillon 1.0 - hello.chatscript");
    QCOMPARE(m_window->statusText(2), QString());

    // Once named, "Сохранить" writes without asking; a cancelled "Сохранить как..." keeps the file.
    m_window->editor()->setText("Reply(again)");
    m_window->action("Сохранить")->trigger();
    QCOMPARE(m_prompts->saveQuestions, 1);
    QCOMPARE(readFile(m_dir->filePath("hello.chatscript")), QByteArray("Reply(again)"));
    m_window->action("Сохранить как...")->trigger();
    QCOMPARE(m_window->currentFile(), m_dir->filePath("hello.chatscript"));

    // A file that cannot be written shows the system's message and the current file stays.
    m_prompts->saveAnswers = {m_dir->filePath("no/such/folder/x.chatscript")};
    m_window->action("Сохранить как...")->trigger();
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(m_window->currentFile(), m_dir->filePath("hello.chatscript"));
}

void TestQuillon::menuShortcuts_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    const QList<std::pair<const char *, const char *>> rows = {
        {"Создать", "Ctrl+N"},   {"Открыть...", "Ctrl+O"},       {"Сохранить", "Ctrl+S"},
        {"Сохранить как...", ""}, {"Запустить проверку", "F9"},  {"Шаг вперед", "F8"},
        {"Остановить", "F10"},   {"Закрыть редактор", ""},       {"Отменить", "Ctrl+Z"},
        {"Вернуть", "Ctrl+R"},   {"Вырезать", "Ctrl+X"},         {"Копировать", "Ctrl+C"},
        {"Вставить", "Ctrl+V"},  {"Удалить", "Ctrl+D"},          {"Выделить все", "Ctrl+A"},
        {"Очистить", ""},        {"Закомментировать", ""},       {"Строка состояния", ""},
        {"Панель отчета", ""},   {"В сообщениях выводить только ошибки", ""},
        {"Send - Отправка сообщения", ""}, {"TIME - Текущее время", ""}, {"О программе", ""}};
    for (const auto &[caption, shortcut] : rows)
        QTest::newRow(caption) << QString::fromUtf8(caption) << QString::fromUtf8(shortcut);
}

void TestQuillon::menuShortcuts()
{
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QAction *action = m_window->action(caption);
    QVERIFY(action);
    QCOMPARE(action->shortcut().toString(), shortcut);
}

void TestQuillon::menuKeysWinOverEditorKeys()
{
    // The text control binds Ctrl+D to "duplicate line"; here it is the menu's "Удалить".
    m_window->start({});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    ScriptEdit *edit = m_window->editor();
    edit->setFocus();
    edit->setText("Reply(abc)");
    edit->setSelection(0, 6, 0, 9);
    QTest::keyClick(edit, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(edit->text(), "Reply()");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), "Reply(abc)");
}

void TestQuillon::insertion_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectFrom"); // -1: no selection, caret at selectTo
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    QTest::newRow("command around the selection") << "Reply - Ответное сообщение" << "abc" << 0 << 3 << "Reply(abc)" << 10;
    QTest::newRow("line selector without selection") << "Line - Выбрать строку в файле" << "" << -1 << 0 << "Line[]" << 5;
    QTest::newRow("command at the caret") << "EditLine - Изменить строку файла" << "ab" << -1 << 1 << "aEditLine()b" << 10;
    QTest::newRow("send inserts too") << "Send - Отправка сообщения" << "" << -1 << 0 << "Send()" << 5;
    QTest::newRow("variable replaces the selection") << "NICK - Ник отправителя" << "Привет x!" << 7 << 8 << "Привет NICK!" << 11;
    QTest::newRow("variable at the caret") << "MESSAGE - Входящее сообщение" << "()" << -1 << 1 << "(MESSAGE)" << 8;
}

void TestQuillon::insertion()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    m_window->start({});
    ScriptEdit *edit = m_window->editor();
    edit->setText(text);
    if (selectFrom >= 0)
        edit->setSelection(0, selectFrom, 0, selectTo);
    else
        edit->setCursorPosition(0, selectTo);
    m_window->action(caption)->trigger();
    QCOMPARE(edit->text(), expected);
    int line = -1, index = -1;
    edit->getCursorPosition(&line, &index);
    QCOMPARE(index, caret);
}

void TestQuillon::commentToggle()
{
    m_window->start({});
    ScriptEdit *edit = m_window->editor();
    edit->setText("Reply(a)\n//Reply(b)\nReply(c)\nReply(d)");
    edit->setSelection(0, 3, 2, 2);
    m_window->action("Закомментировать")->trigger();
    QCOMPARE(edit->text(), "//Reply(a)\nReply(b)\n//Reply(c)\nReply(d)");
    // One undo step takes the whole toggle back.
    m_window->action("Отменить")->trigger();
    QCOMPARE(edit->text(), "Reply(a)\n//Reply(b)\nReply(c)\nReply(d)");
}

void TestQuillon::colouring_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("style");
    using L = ChatScriptLexer;
    QTest::newRow("command") << 1 << "rEPLY" << int(L::Command);
    QTest::newRow("bracket") << 1 << "(" << int(L::Punctuation);
    QTest::newRow("Cyrillic text") << 1 << "Привет" << int(L::Default);
    QTest::newRow("variable after Cyrillic") << 1 << "nick" << int(L::Variable);
    QTest::newRow("selector word") << 1 << "line" << int(L::Command);
    QTest::newRow("plain word") << 1 << "there" << int(L::Default);
    QTest::newRow("comment line") << 0 << "Reply" << int(L::Comment);
    QTest::newRow("variable on the next line") << 2 << "DATE" << int(L::Variable);
}

void TestQuillon::colouring()
{
    QFETCH(int, line);
    QFETCH(QString, word);
    QFETCH(int, style);
    m_window->start({});
    ScriptEdit *edit = m_window->editor();
    edit->setText("// Reply(Привет)\nrEPLY(Привет nick there line[1])\nAddLine(Ёж DATE)");
    edit->recolor();
    const int index = int(edit->text(line).indexOf(word));
    QVERIFY(index >= 0);
    for (int i = 0; i < word.size(); ++i) {
        const int position = edit->positionFromLineIndex(line, index + i);
        QCOMPARE(int(edit->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position)), style);
    }
}

void TestQuillon::completion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    QTest::newRow("command in lower case") << "rep" << "Reply";
    QTest::newRow("variable") << "Reply(mes" << "Reply(MESSAGE";
    QTest::newRow("line selector") << "Reply(lin" << "Reply(Line";
}

void TestQuillon::completion()
{
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    m_window->start({});
    ScriptEdit *edit = m_window->editor();
    edit->setText(typed);
    edit->setCursorPosition(0, int(typed.size()));
    edit->autoCompleteFromAPIs();
    QVERIFY(edit->isListActive());
    edit->SendScintilla(QsciScintillaBase::SCI_AUTOCCOMPLETE);
    QCOMPARE(edit->text(), completed);
}

void TestQuillon::gutterClickTogglesBreakpoint()
{
    load("Reply(1)\nReply(2)\nReply(3)");
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    ScriptEdit *edit = m_window->editor();
    const int lineHeight = int(edit->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 1));
    const QPoint secondLine(edit->marginWidth(0) + edit->marginWidth(1) / 2, lineHeight + lineHeight / 2);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, secondLine);
    QCOMPARE(edit->breakpoints(), QList<int>{1});
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, secondLine);
    QVERIFY(edit->breakpoints().isEmpty());
}

void TestQuillon::singleReplyRun()
{
    load("Reply(hi)");
    m_window->action("Запустить проверку")->trigger();
    QCOMPARE(reportLines(*m_window), QStringList{sent(1, "hi")});
    QCOMPARE(m_prompts->messages, QStringList{kDone});
    QVERIFY(m_window->reportPanel()->isVisible() || !m_window->isVisible());
    QCOMPARE(m_window->testState(), MainWindow::TestState::Idle);
}

void TestQuillon::breakpointRun()
{
    load("Reply(one)\nAddLine(NICK MESSAGE ID)\nReply(FILE)\nReply(UIN)");
    m_window->editor()->toggleBreakpoint(1);
    QAction *step = m_window->action("Шаг вперед");
    QAction *stop = m_window->action("Остановить");
    QVERIFY(!step->isEnabled());

    m_window->action("Запустить проверку")->trigger();
    QCOMPARE(m_window->testState(), MainWindow::TestState::Paused);
    QCOMPARE(m_window->editor()->activeLine(), 1);
    QVERIFY(step->isEnabled());
    QVERIFY(stop->isEnabled());
    QCOMPARE(reportLines(*m_window), QStringList{sent(1, "one")});
    QCOMPARE(m_prompts->messages, QStringList{"Результат: Вася Тестовое сообщение 1"});

    step->trigger();
    QCOMPARE(m_window->editor()->activeLine(), 2);
    QCOMPARE(reportLines(*m_window), (QStringList{sent(1, "one"), sent(3, "Вася Тестовое сообщение 1")}));
    QCOMPARE(m_prompts->messages.last(), "Вася Тестовое сообщение 1");

    // Continuing keeps the run's working list and goes on after the active line.
    m_window->action("Запустить проверку")->trigger();
    QCOMPARE(reportLines(*m_window), QStringList{sent(4, "123456")});
    QCOMPARE(m_prompts->messages.last(), kDone);
    QCOMPARE(m_window->testState(), MainWindow::TestState::Idle);
    QCOMPARE(m_window->editor()->activeLine(), -1);
    QVERIFY(!step->isEnabled());
    QVERIFY(!stop->isEnabled());

    // "Остановить" ends a paused run; the next test starts from the first line again.
    m_window->action("Запустить проверку")->trigger();
    stop->trigger();
    QCOMPARE(m_window->testState(), MainWindow::TestState::Idle);
    QCOMPARE(m_window->editor()->activeLine(), -1);
    m_window->editor()->toggleBreakpoint(1);
    m_window->action("Запустить проверку")->trigger();
    QCOMPARE(reportLines(*m_window).size(), 3);
}

void TestQuillon::errorsAreMarkedAndReported()
{
    load("Send(abc, hi)\nReply(ok)\nReply(line[1])");
    m_window->action("Запустить проверку")->trigger();
    QCOMPARE(m_window->errorCount(), 2);
    QCOMPARE(reportLines(*m_window),
             (QStringList{"Строка [1] [ERROR] \"abc\" не является числом", sent(2, "ok"),
                          "Строка [3] [ERROR] Открытый файл пустой"}));
    QCOMPARE(m_window->editor()->errorMarks(), (QList<QList<int>>{{0, 5, 3}, {2, 6, 7}}));
    // Each error has its message; with errors there is no "Результат" message.
    QCOMPARE(m_prompts->messages,
             (QStringList{"[ERROR] \"abc\" не является числом", "[ERROR] Открытый файл пустой"}));

    m_window->report()->itemDoubleClicked(m_window->report()->item(2));
    int line = -1, index = -1;
    m_window->editor()->getCursorPosition(&line, &index);
    QCOMPARE(line, 2);

    // The next test starts with clean marks.
    m_window->editor()->setText("Reply(fine)");
    m_window->action("Сохранить")->trigger();
    m_window->action("Запустить проверку")->trigger();
    QVERIFY(m_window->editor()->errorMarks().isEmpty());
    QCOMPARE(m_window->errorCount(), 0);
}

void TestQuillon::runNeedsSavedScript()
{
    load("Reply(hi)");
    QFile::remove(m_window->currentFile());
    m_window->action("Запустить проверку")->trigger();
    QCOMPARE(m_prompts->messages, QStringList{"Перед проверкой необходимо сохранить скрипт."});
    QVERIFY(reportLines(*m_window).isEmpty());

    // A script without lines runs nothing and shows nothing.
    load("");
    m_prompts->messages.clear();
    m_window->action("Запустить проверку")->trigger();
    QVERIFY(m_prompts->messages.isEmpty());
}

void TestQuillon::screenshots()
{
    QVERIFY(renderScreenshots(m_dir->filePath("shots")));
    for (const char *name : {"script.png", "paused.png", "error.png"}) {
        const QImage image(m_dir->filePath("shots/") + name);
        QVERIFY2(!image.isNull(), name);
        QVERIFY(image.width() >= 800 && image.height() >= 500);
    }
}

QTEST_MAIN(TestQuillon)
#include "tst_quillon.moc"
