// Private messages, the mailbox, notes and polls through the real program in --test-chat mode,
// on a database written by the bot's own store.

#include <QRegularExpression>
#include <QtTest>

#include "bot/store/textfile.h"
#include "chatfolder.h"

using namespace mailtests;

namespace {

// "dd.MM.yyyy hh:mm:ss" stamps vary with the clock; the tests compare the rest.
QString withoutStamps(QString text)
{
    static const QRegularExpression stamp(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d \\d\\d:\\d\\d:\\d\\d"));
    return text.replace(stamp, QStringLiteral("STAMP"));
}

QStringList withoutStamps(QStringList lines)
{
    for (QString &l : lines)
        l = withoutStamps(l);
    return lines;
}

} // namespace

class TestMailChat : public QObject
{
    Q_OBJECT
private slots:
    void privateMessageToPresentUser();
    void mailToAbsentUserReadAfterEntering();
    void mailDeletionAndDialogErrors();
};

void TestMailChat::privateMessageToPresentUser()
{
    ChatFolder folder;
    const QStringList out = run(folder, {line(kVasya, "!вход"), line(kMasha, "!вход"), line(kVasya, "!приват 2 привет"),
                                         line(kMasha, "всем привет"), line(kVasya, "!приват 2 еще раз"), line(kMasha, "1")});
    const QStringList masha = to(out, kMasha);
    const QStringList vasya = to(out, kVasya);
    QVERIFY2(masha.contains("Приватное сообщение от Вася [1]:\\nпривет\\n\\n[1] Ответить. [2] Занести в черный список."),
             qPrintable(out.join('\n')));
    QCOMPARE(vasya.filter("Сообщение отправлено.").size(), 2);
    // Anything but 1 or 2 ends the reply step and is an ordinary chat line.
    QVERIFY2(!vasya.filter("всем привет").isEmpty(), qPrintable(out.join('\n')));
    QCOMPARE(masha.last(), QStringLiteral("Введите текст сообщения"));

    // Filed read for a present recipient, and in the sender's outbox.
    QCOMPARE(withoutStamps(mervok::store::readTextLines(folder.path("Resources/Mail/600002.txt"))),
             QStringList({"INBOX|Вася [1]|STAMP|привет|READ", "INBOX|Вася [1]|STAMP|еще раз|READ"}));
    QCOMPARE(withoutStamps(mervok::store::readTextLines(folder.path("Resources/Mail/600001.txt"))),
             QStringList({"OUTBOX|Маша [2]|STAMP|привет|READ", "OUTBOX|Маша [2]|STAMP|еще раз|READ"}));
}

void TestMailChat::mailToAbsentUserReadAfterEntering()
{
    ChatFolder folder;
    const QStringList out = run(folder, {line(kVasya, "!вход"), line(kVasya, "!приват 2 текст с | и вторая строка"),
                                         line(kMasha, "!вход"), line(kMasha, "!почта"), line(kMasha, "1"), line(kMasha, "1"),
                                         line(kMasha, "1"), line(kMasha, "1"), line(kMasha, "2"), line(kMasha, "0")});
    QVERIFY2(to(out, kVasya).contains("Сообщение отправлено. Пользователь прочтет его когда зайдет в чат."),
             qPrintable(out.join('\n')));
    const QStringList masha = withoutStamps(to(out, kMasha));
    QVERIFY2(masha.value(0).endsWith("\\n[!] У Вас 1 непрочитанных сообщения.\\n"), qPrintable(masha.join('\n')));
    const QStringList dialog = masha.mid(masha.indexOf("[1] Входящие (1)\\n[2] Исходящие (0)\\n[3] Непрочитанные (1)\\n\\n[0] Выйти"));
    QCOMPARE(dialog, QStringList({
        "[1] Входящие (1)\\n[2] Исходящие (0)\\n[3] Непрочитанные (1)\\n\\n[0] Выйти",
        "[1] Вася [1] (STAMP) [!]\\n\\n[-1] Удалить все. [0] Вернуться назад",
        "От: Вася [1]\\nДата: STAMP\\n\\nтекст с | и вторая строка\\n\\n[1] Отметить как прочитанное. [2] Удалить. [0] Вернуться назад.",
        "Сообщение отмечено как прочитанное.\\n\\n[1] Вася [1] (STAMP)\\n\\n[-1] Удалить все. [0] Вернуться назад",
        "От: Вася [1]\\nДата: STAMP\\n\\nтекст с | и вторая строка\\n\\n[1] Отметить как прочитанное. [2] Удалить. [0] Вернуться назад.",
        // The box is empty now: the menu, without the unread line.
        "Сообщение удалено.\\n\\n[1] Входящие (0)\\n[2] Исходящие (0)\\n\\n[0] Выйти",
        "Вы вышли из почты.",
    }));
    // The sender's copy keeps the "|" in one line of the file.
    QCOMPARE(withoutStamps(mervok::store::readTextLines(folder.path("Resources/Mail/600001.txt"))),
             QStringList({"OUTBOX|Маша [2]|STAMP|текст с &#124; и вторая строка|READ"}));
}

void TestMailChat::mailDeletionAndDialogErrors()
{
    ChatFolder folder;
    const QStringList out = run(folder, {line(kVasya, "!вход"), line(kVasya, "!приват 2 раз"), line(kVasya, "!приват 3 два"),
                                         line(kVasya, "!почта"), line(kVasya, "почта"), line(kVasya, "7"), line(kVasya, "2"),
                                         line(kVasya, "x"), line(kVasya, "5"), line(kVasya, "2"), line(kVasya, "x"),
                                         line(kVasya, "4"), line(kVasya, "0"), line(kVasya, "-1")});
    const QStringList vasya = withoutStamps(to(out, kVasya));
    const QStringList dialog = vasya.mid(vasya.indexOf("[1] Входящие (0)\\n[2] Исходящие (2)\\n\\n[0] Выйти"));
    QCOMPARE(dialog, QStringList({
        "[1] Входящие (0)\\n[2] Исходящие (2)\\n\\n[0] Выйти",
        "Не указан номер категории",
        // "7" is taken without an answer.
        "[1] Маша [2] (STAMP)\\n[2] Петя [3] (STAMP)\\n\\n[-1] Удалить все. [0] Вернуться назад",
        "Вы не указали номер",
        "Не выбран номер сообщения",
        "Кому: Петя [3]\\nДата: STAMP\\n\\nдва\\n\\n[1] Отметить как прочитанное. [2] Удалить. [0] Вернуться назад.",
        "Вы не выбрали действие",
        "Не выбрано действие",
        "[1] Маша [2] (STAMP)\\n[2] Петя [3] (STAMP)\\n\\n[-1] Удалить все. [0] Вернуться назад",
        "Все сообщения удалены. \\n\\n[1] Входящие (0)\\n[2] Исходящие (0)\\n\\n[0] Выйти",
    }));
    QVERIFY(mervok::store::readTextLines(folder.path("Resources/Mail/600001.txt")).isEmpty());
    QCOMPARE(mervok::store::readTextLines(folder.path("Resources/Mail/600003.txt")).size(), 1);
}

QTEST_GUILESS_MAIN(TestMailChat)
#include "tst_mailchat.moc"
