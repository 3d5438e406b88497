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
    void replyAndPersonalBlackList();
    void mailToAbsentUserReadAfterEntering();
    void mailDeletionAndDialogErrors();
    void notesWalk();
    void pollsListOpenVote();
    void serviceSwitches();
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

// The reply menu's two actions through the whole bot: "1" and a text answer the sender, "2" puts
// him on the recipient's own black list, after which his messages no longer reach her.
void TestMailChat::replyAndPersonalBlackList()
{
    ChatFolder folder;
    const QStringList out = run(folder, {line(kVasya, "!вход"), line(kMasha, "!вход"), line(kVasya, "!приват 2 привет"),
                                         line(kMasha, "1"), line(kMasha, "и тебе привет"), line(kVasya, "!приват 2 как дела?"),
                                         line(kMasha, "2"), line(kVasya, "!приват 2 ну ответь"), line(kMasha, "все тихо")});
    const QString all = out.join('\n');
    const QStringList masha = to(out, kMasha);
    const QStringList vasya = to(out, kVasya);
    QVERIFY2(vasya.contains("Приватное сообщение от Маша [2]:\\nи тебе привет\\n\\n[1] Ответить. [2] Занести в черный список."),
             qPrintable(all));
    QVERIFY2(masha.contains("Пользователь добавлен в черный список."), qPrintable(all));
    // The blocked sender is not told, and nothing reaches her.
    QCOMPARE(vasya.filter("Сообщение отправлено.").size(), 3);
    QVERIFY2(masha.filter("ну ответь").isEmpty(), qPrintable(all));
    QCOMPARE(mervok::store::readTextLines(folder.path("Resources/BlackLists/600002.txt")), QStringList{"600001"});
    // Her inbox holds the two messages before the block, not the third.
    QCOMPARE(withoutStamps(mervok::store::readTextLines(folder.path("Resources/Mail/600002.txt"))).filter("INBOX").size(), 2);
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

void TestMailChat::notesWalk()
{
    ChatFolder folder;
    const QString longTitle(501, u'ж');
    const QStringList out = run(folder, {
        line(kVasya, "!вход"), line(kVasya, "!заметки"),
        line(kVasya, "+"), line(kVasya, "Первая=с равно"), line(kVasya, "строка один"),
        line(kVasya, "+"), line(kVasya, "Вторая"), line(kVasya, "текст 2"),
        line(kVasya, "+"), line(kVasya, "Третья"), line(kVasya, "текст 3"),
        line(kVasya, "2"), line(kVasya, "-3"),
        line(kVasya, "+"), line(kVasya, longTitle), line(kVasya, longTitle.left(500)), line(kVasya, "текст 4"),
        line(kVasya, "3"), line(kVasya, "1"), line(kVasya, "a<BR>b"), line(kVasya, "9"), line(kVasya, "x"),
        line(kVasya, "0"), line(kVasya, "7"), line(kVasya, "x"), line(kVasya, "0"),
    });
    const QStringList vasya = to(out, kVasya);
    const QString list3 = "Список заметок:\\n[1] Первая=с равно\\n[2] Третья\\n[3] " + longTitle.left(500) + "\\n\\n[+] Добавить.";
    QCOMPARE(vasya.mid(vasya.indexOf("Вы вошли в чат.") + 1), QStringList({
        "У Вас еще нет заметок. Для того чтобы создать новую, отправьте \"+\".",
        "Введите заголовок новой заметки. [0] Вернуться назад.",
        "Заметка создана. Введите содержимое заметки. [0] Вернуться назад.",
        "Заметка сохранена.\\n\\nСписок заметок:\\n[1] Первая=с равно\\n\\n[+] Добавить.",
        "Введите заголовок новой заметки. [0] Вернуться назад.",
        "Заметка создана. Введите содержимое заметки. [0] Вернуться назад.",
        "Заметка сохранена.\\n\\nСписок заметок:\\n[1] Первая=с равно\\n[2] Вторая\\n\\n[+] Добавить.",
        "Введите заголовок новой заметки. [0] Вернуться назад.",
        "Заметка создана. Введите содержимое заметки. [0] Вернуться назад.",
        "Заметка сохранена.\\n\\nСписок заметок:\\n[1] Первая=с равно\\n[2] Вторая\\n[3] Третья\\n\\n[+] Добавить.",
        "1) текст 2\\n\\n[-1] Изменить. [-2] Переименовать. [-3] Удалить. [0] Вернуться к списку.\\nДля изменения строки, отправьте ее номер.",
        "Заметка удалена.\\n\\nСписок заметок:\\n[1] Первая=с равно\\n[2] Третья\\n\\n[+] Добавить.",
        "Введите заголовок новой заметки. [0] Вернуться назад.",
        "Максимальный размер текста заметки - 500 символов.",
        "Заметка создана. Введите содержимое заметки. [0] Вернуться назад.",
        "Заметка сохранена.\\n\\n" + list3,
        "1) текст 4\\n\\n[-1] Изменить. [-2] Переименовать. [-3] Удалить. [0] Вернуться к списку.\\nДля изменения строки, отправьте ее номер.",
        "Строка: текст 4\\n[1] Вставить еще строку. [2] Удалить строку.\\nВведите новое значение...<br> - Перенос строки (в любом месте)",
        "Строка изменена.\\n\\n1) a\\n2) b\\n\\n[-1] Изменить. [-2] Переименовать. [-3] Удалить. [0] Вернуться к списку.\\nДля изменения строки, отправьте ее номер.",
        "Строка не найдена.",
        "Укажите правильно номер.",
        list3,
        "Заметка не найдена.",
        "Укажите правильно номер.",
        "Вы вышли из списка заметок.",
    }));
    // The former third note is the second, in 2.txt; the new one is the third, in 3.txt.
    const QString notes = folder.path("Services/Notes/");
    QCOMPARE(mervok::store::readTextLines(notes + "600001.txt"),
             QStringList({"MAX=20", "SIZE=500", "Первая=с равно=T", "Третья=T", longTitle.left(500) + "=T"}));
    QCOMPARE(mervok::store::readTextLines(notes + "600001/2.txt").value(1), "текст 3");
    QCOMPARE(mervok::store::readTextLines(notes + "600001/3.txt").mid(1), QStringList({"a", "b"}));
    QVERIFY(!QFile::exists(notes + "600001/4.txt"));
}

void TestMailChat::pollsListOpenVote()
{
    ChatFolder folder;
    QVERIFY(mervok::store::writeTextLinesAtomic(folder.path("Resources/Polls.dat"), {"Цвет.vt=68", "Погода.vt=69", "Еда.vt=68"}));
    QVERIFY(mervok::store::writeTextLinesAtomic(folder.path("Services/Polls/Цвет.vt"),
                                                {"Любимый цвет?", "красный=5", "синий=2", "[VOTES]"}));
    QVERIFY(mervok::store::writeTextLinesAtomic(folder.path("Services/Polls/Погода.vt"), {"Как погода?", "хорошо=0", "[VOTES]"}));
    QVERIFY(mervok::store::writeTextLinesAtomic(folder.path("Services/Polls/Еда.vt"),
                                                {"Что на обед?", "суп=1", "каша=0", "[VOTES]", "600009=1"}));
    QString log;
    const QStringList out = run(folder, {
        line(kVasya, "!вход"), line(kVasya, "!опросы"), line(kVasya, "2"), line(kVasya, "0"), line(kVasya, "1"),
        line(kVasya, "3"), line(kVasya, "x"), line(kVasya, "2"),
        line(kVasya, "!опросы"), line(kVasya, "1"), line(kVasya, "0"), line(kVasya, "!голос 1"),
        // The vote command named by the poll text votes in the poll that is open.
        line(kPetya, "!вход"), line(kPetya, "!опросы"), line(kPetya, "3"), line(kPetya, "!голос 2"), line(kPetya, "!голос 1"),
    }, &log);
    QStringList vasya = to(out, kVasya);
    vasya.removeAll("В комнату зашел Петя [3]");
    const QString list = "Выберите опрос:\\n1. Цвет\\n3. Еда\\n\\n[0] - Выйти";
    QCOMPARE(vasya.mid(vasya.indexOf("Вы вошли в чат.") + 1), QStringList({
        list,
        "Как погода?\\n1. хорошо\\n\\nОтправьте только номер варианта.", // an inactive poll opens by its number
        list,
        "Любимый цвет?\\n1. красный\\n2. синий\\n\\nОтправьте только номер варианта.",
        "Такого варианта нет",
        "Укажите правильно номер.",
        "Ваш голос зачтен.\\n\\nРезультаты голосования:\\nкрасный: 5\\nсиний: 3",
        list,
        "Вы уже голосовали в этом опросе.",
        "Вы вышли из списка опросов.",
        "Вы уже голосовали в этом опросе.",
    }));
    const QStringList petya = to(out, kPetya);
    QCOMPARE(petya.mid(petya.indexOf("Вы вошли в чат.") + 2), QStringList({
        "Что на обед?\\n1. суп\\n2. каша\\n\\nОтправьте только номер варианта.",
        "Ваш голос зачтен.\\n\\nРезультаты голосования:\\nсуп: 1\\nкаша: 1",
        // With no poll open the command votes in the first poll of the list.
        "Ваш голос зачтен.\\n\\nРезультаты голосования:\\nкрасный: 6\\nсиний: 3",
    }));
    QCOMPARE(mervok::store::readTextLines(folder.path("Services/Polls/Цвет.vt")),
             QStringList({"Любимый цвет?", "красный=6", "синий=3", "[VOTES]", "600001=2", "600003=1"}));
    QCOMPARE(mervok::store::readTextLines(folder.path("Services/Polls/Еда.vt")),
             QStringList({"Что на обед?", "суп=1", "каша=1", "[VOTES]", "600009=1", "600003=2"}));
    QVERIFY2(log.contains("Вася [1] проголосовал за 2 вариант (синий)"), qPrintable(log));
}

void TestMailChat::serviceSwitches()
{
    ChatFolder folder;
    QVERIFY(mervok::store::writeTextLinesAtomic(folder.path("Resources/Polls.dat"), {"Цвет.vt=68"}));
    QVERIFY(mervok::store::writeTextLinesAtomic(folder.path("Services/Polls/Цвет.vt"), {"Цвет?", "синий=0", "[VOTES]"}));
    const QStringList out = run(folder, {
        line(kVasya, "!вход"), line(kMasha, "!вход"),
        "#set replyMenu 0", line(kVasya, "!приват 2 без меню"), line(kMasha, "1"),
        "#set mailOn 0", line(kVasya, "!приват 3 никуда"), line(kVasya, "!почта"),
        "#set sendPollResults 0", "#set simplePollAnswer 0", line(kMasha, "!опросы"), line(kMasha, "1"), line(kMasha, "!голос 1"),
        "#set maxNotes 1", line(kPetya, "!вход"), line(kPetya, "!заметки"), line(kPetya, "+"), line(kPetya, "одна"),
        line(kPetya, "текст"), line(kPetya, "+"),
    });
    QStringList masha = to(out, kMasha);
    masha.removeAll("В комнату зашел Петя [3]");
    QVERIFY2(masha.contains("Приватное сообщение от Вася [1]:\\nбез меню"), qPrintable(masha.join('\n')));
    // Without the reply menu "1" is an ordinary chat line.
    QVERIFY(to(out, kVasya).contains("Маша [2]: 1"));
    QCOMPARE(to(out, kVasya).mid(to(out, kVasya).indexOf("Маша [2]: 1") + 1, 2),
             QStringList({"Сообщение отправлено.", "Просмотр почты недоступен."}));
    QVERIFY(!QFile::exists(folder.path("Resources/Mail/600003.txt")));
    QCOMPARE(masha.mid(masha.size() - 3), QStringList({
        "Выберите опрос:\\n1. Цвет\\n\\n[0] - Выйти",
        "Цвет?\\n1. синий\\n\\nДля того чтобы проголосовать, используйте команду \"!голос № варианта\" (без кавычек, пример \"!голос 3\").",
        "Ваш голос зачтен.\\n\\nВыберите опрос:\\n1. Цвет\\n\\n[0] - Выйти",
    }));
    QCOMPARE(to(out, kPetya).last(), "Достигнут лимит заметок: 1.");
    QCOMPARE(mervok::store::readTextLines(folder.path("Services/Notes/600003.txt")).mid(0, 2), QStringList({"MAX=1", "SIZE=500"}));
}

QTEST_GUILESS_MAIN(TestMailChat)
#include "tst_mailchat.moc"
