// The mail file's line form, and private messages against the personal black lists, on an engine
// with every feature wired (the black lists answered here through their hooks).

#include <QtTest>

#include "bot/mail/mailbox.h"
#include "bot/mail/mailservice.h"
#include "bot/moderation/banlists.h"
#include "bot/moderation/moderationservice.h"
#include "bot/notes/notesservice.h"
#include "bot/polls/pollservice.h"
#include "bot/store/textfile.h"
#include "rooms/roomsfixture.h"

using mervok::mail::Box;
using mervok::mail::MailLine;

class TestMail : public QObject
{
    Q_OBJECT
private slots:
    void lineRoundTrip_data();
    void lineRoundTrip();
    void earlierLinesRead();
    void blockedSender();
    void replyStepBlocksSender();
    void notesEdges();
    void pollVoteNotSaved();
    void pollEditing();
};

void TestMail::lineRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ordinary") << "привет, как дела?" << "привет, как дела?";
    QTest::newRow("bar") << "a|b" << "a&#124;b";
    QTest::newRow("line breaks") << "a\r\nb\nc" << "a&#13;&#10;b&#10;c";
    QTest::newRow("a reference typed by the user") << "&#124; &amp; &" << "&#38;#124; &amp; &";
    QTest::newRow("ends in &") << "x&" << "x&";
}

void TestMail::lineRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    MailLine m;
    m.box = "INBOX";
    m.name = "Ник|с чертой [4]";
    m.stamp = "01.02.2026 03:04:05";
    m.text = text;
    m.unread = true;
    const QString line = mervok::mail::formatMailLine(m);
    QCOMPARE(line, "INBOX|Ник&#124;с чертой [4]|01.02.2026 03:04:05|" + stored + "|UNREAD");
    const MailLine back = mervok::mail::parseMailLine(line);
    QVERIFY(back.valid());
    QCOMPARE(back.text, text);
    QCOMPARE(back.name, m.name);
    QVERIFY(back.unread);
}

void TestMail::earlierLinesRead()
{
    // An earlier version wrote a "|" of the text as it was; a line it could not have written
    // stays as it is and counts only among all.
    QTemporaryDir dir;
    const QString path = dir.filePath("1.txt");
    QVERIFY(mervok::store::writeTextLinesAtomic(path, {"OUTBOX|Вася [1]|01.01.2020 10:00:00|a|b|READ", "мусор",
                                                       "INBOX|Маша [2]|01.01.2020 10:00:01|текст|UNREAD"}));
    mervok::mail::MailBox mail(path);
    mail.load();
    QCOMPARE(mail.lines().at(0).text, "a|b");
    QCOMPARE(mail.count(Box::All), 3);
    QCOMPARE(mail.count(Box::Inbox), 1);
    QCOMPARE(mail.count(Box::Unread), 1);
    mail.removeAll(Box::Inbox);
    QVERIFY(mail.save());
    QCOMPARE(mervok::store::readTextLines(path), QStringList({"OUTBOX|Вася [1]|01.01.2020 10:00:00|a&#124;b|READ", "мусор"}));
}

void TestMail::blockedSender()
{
    RoomsFixture f;
    f.addUser(700001, 1, "Вася", 1);
    f.addUser(700002, 2, "Маша", 1);
    f.addUser(700003, 3, "Петя");
    // Маша and Петя have put Вася on their lists.
    f.engine->hooks().blocksPrivateMessage.add("test", [](quint32 owner, quint32 sender) {
        return sender == 700001 && (owner == 700002 || owner == 700003);
    });
    mervok::mail::MailService &mail = *f.features.mail;
    QCOMPARE(mail.sendPrivateMessage(700002, 700001, "привет"), "Сообщение отправлено.");
    QCOMPARE(mail.sendPrivateMessage(700003, 700001, "привет"),
             "Сообщение отправлено. Пользователь прочтет его когда зайдет в чат.");
    QVERIFY(RoomsFixture::to(f.take(), 700002).isEmpty());
    QCOMPARE(f.stepOf(700002), "nil"); // the reply menu of a message never received is not opened
    QCOMPARE(mail.countMail(700002, "ALL"), 0);
    QCOMPARE(mail.countMail(700003, "ALL"), 0);
    QCOMPARE(mail.countMail(700001, "OUTBOX"), 2);
    QVERIFY(mail.unreadNotice(700003).isEmpty());

    // The other way round nothing blocks.
    QCOMPARE(mail.sendPrivateMessage(700003, 700002, "ответ"), "Сообщение отправлено. Пользователь прочтет его когда зайдет в чат.");
    QCOMPARE(mail.unreadNotice(700003), "[!] У Вас 1 непрочитанных сообщения.");
    mail.options().unreadNoticeOnEnter = false;
    QVERIFY(mail.unreadNotice(700003).isEmpty());

    // The refusals that come before anything is filed.
    QCOMPARE(mail.sendPrivateMessage(700002, 700003, ""), "Сообщение не может быть пустым.");
    QCOMPARE(mail.sendPrivateMessage(799999, 700003, "x"), "Пользователь не найден.");
    f.engine->setProfileValue(mervok::store::Settings::ePrivate, false);
    QCOMPARE(mail.sendPrivateMessage(700002, 700003, "x"), "Отправка приватных сообщений отключена.");
    QCOMPARE(mail.countMail(700003, "OUTBOX"), 0);
}

void TestMail::replyStepBlocksSender()
{
    RoomsFixture f;
    f.addUser(700001, 1, "Вася", 1);
    f.addUser(700002, 2, "Маша", 1);
    mervok::mail::MailService &mail = *f.features.mail;
    QCOMPARE(mail.sendPrivateMessage(700002, 700001, "привет"), "Сообщение отправлено.");
    QCOMPARE(f.stepOf(700002), "msgreply700001");
    f.take();
    f.say(700002, "2");
    QCOMPARE(RoomsFixture::to(f.take(), 700002), QStringList({"Пользователь добавлен в черный список."}));
    // On Маша's own black list now: Вася's next message does not reach her, and her dialog stays.
    f.engine->users().setStep(700002, "mail");
    QCOMPARE(mail.sendPrivateMessage(700002, 700001, "ну ответь"), "Сообщение отправлено.");
    QCOMPARE(RoomsFixture::to(f.take(), 700002), QStringList());
    QCOMPARE(f.stepOf(700002), "mail");
    QCOMPARE(mail.countMail(700002, "ALL"), 1); // only the first message
    QVERIFY(f.features.moderation->lists().blocks(700002, 700001));
    QFile::remove(f.engine->dataPath("Resources/BlackLists/700002.txt"));
    f.engine->users().setStep(700002, "nil");
    QCOMPARE(f.stepOf(700002), "nil");

    // Without the reply menu the step is left alone.
    mail.options().replyMenu = false;
    f.engine->users().setStep(700002, "mail");
    QCOMPARE(mail.sendPrivateMessage(700002, 700001, "еще"), "Сообщение отправлено.");
    QCOMPARE(RoomsFixture::to(f.take(), 700002), QStringList({"Приватное сообщение от Вася [1]:\nеще"}));
    QCOMPARE(f.stepOf(700002), "mail");
}

void TestMail::notesEdges()
{
    RoomsFixture f;
    f.addUser(700001, 1, "Вася", 1);
    mervok::notes::NotesService &notes = *f.features.notes;
    notes.options().maxNotes = 2;
    auto answers = [&f](const QStringList &texts) {
        f.take();
        for (const QString &t : texts)
            f.say(700001, t);
        return RoomsFixture::to(f.take(), 700001);
    };
    notes.showNotesList(700001);
    // A title's line break cannot split the index; the limit of the new index is kept.
    QCOMPARE(answers({"+", "два\nслова", "первая строка"}).last(),
             "Заметка сохранена.\n\nСписок заметок:\n[1] два слова\n\n[+] Добавить.");
    QCOMPARE(answers({"1", "1", "1", "вставка"}),
             QStringList({"1) первая строка\n\n[-1] Изменить. [-2] Переименовать. [-3] Удалить. [0] Вернуться к списку.\n"
                          "Для изменения строки, отправьте ее номер.",
                          "Строка: первая строка\n[1] Вставить еще строку. [2] Удалить строку.\n"
                          "Введите новое значение...<br> - Перенос строки (в любом месте)",
                          "Строка добавлена. [1] Добавить еще. [0] Показать заметку.",
                          "Строка изменена.\n\n1) первая строка\n2) вставка\n\n[-1] Изменить. [-2] Переименовать. [-3] Удалить. "
                          "[0] Вернуться к списку.\nДля изменения строки, отправьте ее номер."}));
    QCOMPARE(answers({"-2", "новое=имя"}).last(), "Название изменено.Список заметок:\n[1] новое=имя\n\n[+] Добавить.");
    QCOMPARE(answers({"+", "вторая", "x", "+"}).last(), "Достигнут лимит заметок: 2.");

    // A note whose file has gone: deleting it changes nothing.
    const QString folder = notes.notesFolder() + "/700001/";
    QVERIFY(QFile::remove(folder + "1.txt"));
    f.engine->users().setStep(700001, "shownote1");
    QCOMPARE(answers({"-3"}), QStringList({"Заметка не найдена."}));
    QCOMPARE(mervok::store::readTextLines(notes.notesFolder() + "/700001.txt"),
             QStringList({"MAX=2", "SIZE=500", "новое=имя=T", "вторая=T"}));
    QVERIFY(QFile::exists(folder + "2.txt"));
    // Nor is the user held in a dialog about it.
    f.engine->users().setStep(700001, "noteeditcontent1");
    QCOMPARE(answers({"текст"}), QStringList({"Заметка не найдена.\n\nСписок заметок:\n[1] новое=имя\n[2] вторая\n\n[+] Добавить."}));
    QCOMPARE(f.stepOf(700001), "browsenotes");
}

void TestMail::pollVoteNotSaved()
{
    RoomsFixture f;
    f.addUser(700001, 1, "Вася", 1);
    mervok::polls::PollService &polls = *f.features.polls;
    QVERIFY(polls.addPoll("Цвет", "Любимый цвет?"));
    QVERIFY(polls.addPoll("Пустой", "Ничего?"));
    mervok::polls::Poll p;
    QVERIFY(polls.openForEdit(0, &p));
    p.options = {{"красный", 0}, {"синий", 0}};
    QVERIFY(polls.savePoll(0, p));
    const QString path = polls.pollPath("Цвет.vt");
    const QStringList saved = mervok::store::readTextLines(path);

    polls.options().saveAfterVote = false;
    QCOMPARE(polls.castVote(700001, 1, "0"), "Такого варианта нет");
    QCOMPARE(polls.castVote(700001, 1, "раз"), "Неверно введен вариант опроса");
    QCOMPARE(polls.castVote(700001, 0, "1"), "Ваш голос зачтен.\n\nРезультаты голосования:\nкрасный: 1\nсиний: 0");
    QCOMPARE(polls.castVote(700001, 0, "2"), "Вы уже голосовали в этом опросе."); // in this run
    QCOMPARE(mervok::store::readTextLines(path), saved);

    // After a restart the vote was never written: the same user may vote again.
    f.restart();
    mervok::polls::PollService &again = *f.features.polls;
    QCOMPARE(again.polls().size(), 2);
    again.options().sendResults = false;
    QCOMPARE(again.castVote(700001, 0, "2"), "Ваш голос зачтен.\n\nВыберите опрос:\n1. Цвет\n2. Пустой\n\n[0] - Выйти");
    QCOMPARE(f.stepOf(700001), "browsepolls");
    QCOMPARE(mervok::store::readTextLines(path), QStringList({"Любимый цвет?", "красный=0", "синий=1", "[VOTES]", "700001=2"}));
}

void TestMail::pollEditing()
{
    RoomsFixture f;
    mervok::polls::PollService &polls = *f.features.polls;
    QVERIFY(polls.addPoll("Старый", "Вопрос?"));
    QVERIFY(!polls.addPoll("старый", "дубль")); // the same file
    QVERIFY(!polls.addPoll("../выше", "вне папки"));
    QCOMPARE(mervok::store::readTextLines(polls.listPath()), QStringList({"Старый.vt=68"}));

    // A file of the "|" form is rewritten in the "=" form when opened; the votes stay.
    const QString old = polls.pollPath("Старый.vt");
    QVERIFY(mervok::store::writeTextLinesAtomic(old, {"Вопрос?", "да|4", "нет|1", "[VOTES]", "5=1"}));
    mervok::polls::Poll p;
    QVERIFY(polls.openForEdit(0, &p));
    QCOMPARE(p.options.size(), 2);
    QCOMPARE(p.options.at(0).votes, 4);
    QCOMPARE(mervok::store::readTextLines(old), QStringList({"Вопрос?", "да=4", "нет=1", "[VOTES]", "5=1"}));

    p.question = "Новый вопрос?";
    p.options.append({"может быть", 0});
    p.voteLines.clear(); // what the editor holds of the votes does not matter
    QVERIFY(polls.savePoll(0, p));
    QVERIFY(polls.renamePoll(0, "Новый"));
    QVERIFY(polls.setActive(0, false));
    QVERIFY(!QFile::exists(old));
    QCOMPARE(mervok::store::readTextLines(polls.pollPath("Новый.vt")),
             QStringList({"Новый вопрос?", "да=4", "нет=1", "может быть=0", "[VOTES]", "5=1"}));
    QCOMPARE(mervok::store::readTextLines(polls.listPath()), QStringList({"Новый.vt=69"}));
    QCOMPARE(polls.showPollList(700001), "Опросов нет.");

    QVERIFY(polls.removePoll(0));
    QVERIFY(!QFile::exists(polls.pollPath("Новый.vt")));
    QVERIFY(mervok::store::readTextLines(polls.listPath()).isEmpty());
}

QTEST_GUILESS_MAIN(TestMail)
#include "tst_mail.moc"
