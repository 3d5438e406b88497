#include "editor/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QTemporaryDir>

#include "editor/mainwindow.h"
#include "editor/prompts.h"
#include "editor/scriptedit.h"

namespace mervok::editor {

namespace {

// Nothing may wait for a click while the pictures are taken.
class SilentPrompts : public Prompts
{
public:
    void message(QWidget *, QMessageBox::Icon, const QString &) override {}
    QString openFileName(QWidget *, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &) override { return {}; }
    QMessageBox::StandardButton askToSave(QWidget *, const QString &) override { return QMessageBox::Discard; }
};

const QString kGuestBook = QStringLiteral(
    "// Гостевая книга: запоминает запись и благодарит автора\n"
    "CreateFile(Гости.txt)\n"
    "LoadFile(Гости.txt)\n"
    "AddLine(DATE TIME NICK: MESSAGE)\n"
    "SaveFile(Гости.txt)\n"
    "Reply(Спасибо, NICK! Ваша запись сохранена.)\n"
    "Reply(Первая запись: line[1])\n"
    "Send(UIN, Всего в книге: RANDOM)\n");

const QString kFaulty = QStringLiteral(
    "// Ошибки отмечаются прямо в тексте\n"
    "AddLine(Привет, NICK!)\n"
    "Send(Вася, привет)\n"
    "Reply(line[5])\n"
    "Отправить(всем)\n"
    "Reply(Готово)\n");

bool shoot(MainWindow &window, const QString &path)
{
    window.editor()->setFocus();
    QApplication::processEvents();
    return window.grab().save(path, "PNG");
}

bool prepare(MainWindow &window, const QString &scriptPath, const QString &text)
{
    window.editor()->setText(text);
    if (!window.saveTo(scriptPath))
        return false;
    window.show();
    QApplication::processEvents();
    return true;
}

} // namespace

bool renderScreenshots(const QString &folder)
{
    QDir().mkpath(folder);
    QTemporaryDir data;
    if (!data.isValid())
        return false;
    SilentPrompts prompts;
    bool ok = true;

    {
        MainWindow window(data.path(), &prompts);
        window.start({});
        ok &= prepare(window, data.filePath("Scripts/Гостевая книга.chatscript"), kGuestBook);
        window.editor()->setText(kGuestBook + QStringLiteral("Reply(Ждем вас снова, NICK)"));
        window.editor()->setCursorPosition(8, 26);
        ok &= shoot(window, folder + QStringLiteral("/script.png"));
    }
    {
        MainWindow window(data.path(), &prompts);
        window.start({});
        ok &= prepare(window, data.filePath("Scripts/Гостевая книга.chatscript"), kGuestBook);
        window.editor()->toggleBreakpoint(5);
        window.runTest();
        ok &= window.testState() == MainWindow::TestState::Paused;
        ok &= shoot(window, folder + QStringLiteral("/paused.png"));
    }
    {
        MainWindow window(data.path(), &prompts);
        window.start({});
        ok &= prepare(window, data.filePath("Scripts/Ошибки.chatscript"), kFaulty);
        window.runTest();
        window.editor()->setCursorPosition(5, 0);
        ok &= shoot(window, folder + QStringLiteral("/error.png"));
    }
    return ok;
}

} // namespace mervok::editor
