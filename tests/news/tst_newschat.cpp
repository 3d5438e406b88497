// Help, jokes, news, adverts and announcements through the real program in test-chat mode, with
// the users written into DB1.sqlite and the operator's files into the data folder first.

#include <QtTest>

#include "newsfolder.h"
#include "tests/support/testchat.h"

using namespace newstest;

namespace {

QString line(quint32 uin, const QString &text)
{
    return QString::number(uin) + u'\t' + text;
}

QByteArray input(const QStringList &lines)
{
    return (lines.join(u'\n') + u'\n').toUtf8();
}

// The answers without the end-of-input marks and the notices of entering the chat.
QStringList answers(QStringList out)
{
    out.removeAll(QStringLiteral("."));
    out.removeIf([](const QString &l) { return l.endsWith("Вы вошли в чат.") || l.contains("\tВ комнату зашел ")
                                || l.contains("Выберите комнату:"); });
    return out;
}

// The program's answers.
QStringList run(const NewsFolder &folder, const QStringList &lines)
{
    mervok::tests::TestChatRun r = mervok::tests::runTestChat(folder.dir.path(), input(lines));
    return answers(r.out);
}

const QString kJokeTail = QStringLiteral("\\n______\\nЕсли вам понравился анекдот отправьте \"!смешно\"\\n");

} // namespace

class TestNewsChat : public QObject
{
    Q_OBJECT
private slots:
    void help();
    void jokes();
    void news();
    void newsBroadcastCommand();
    void switchedOffDialogsLetTheMessageGoOn();
    void advertVariable();
    void advertAppended();
    void announcement_data();
    void announcement();
};

void TestNewsChat::help()
{
    NewsFolder folder;
    folder.write("Resources/Help/List.dat", "Общие|Пользователи\r\nАдмины|Админы,\r\n");
    folder.write("Resources/Help/общие.txt", "Команда !вход\r\n");
    folder.write("Resources/Help/админы.txt", "Для админов\r\n");
    folder.write("Resources/GuestHelp.txt", "Сначала зарегистрируйтесь: !рег ник\r\n");
    const QStringList out = run(folder, {line(kGuest, "!помощь"), line(kMasha, "!помощь"), line(kMasha, "2"),
                                         line(kMasha, "0"), line(kMasha, "что"), line(kMasha, "1"),
                                         line(kMasha, "1"), line(kVasya, "!ПОМОЩЬ"), line(kVasya, "2")});
    const QStringList expected = {
        line(kGuest, "Сначала зарегистрируйтесь: !рег ник"),
        line(kMasha, "Команды чата:\\n[1] Общие\\n[2] Админы\\nВыберите категорию"),
        line(kMasha, "Доступных команд нет."),
        line(kMasha, "Справка отсутствует."),
        line(kMasha, "Не указан номер категории"),
        line(kMasha, "Команда !вход\\n\\n"),
        // The dialog has ended: "1" is a chat line of a user outside the chat now.
        line(kMasha, "Вы не в чате. Чтобы войти, отправьте !вход"),
        line(kVasya, "Команды чата:\\n[1] Общие\\n[2] Админы\\nВыберите категорию"),
        line(kVasya, "Для админов\\n\\n"),
    };
    QCOMPARE(out, expected);
}

void TestNewsChat::jokes()
{
    NewsFolder folder({{"Про Штирлица", "Штирлиц", 1}, {"Про Чапаева", "Чапаев", 1}, {"Просто так", "Без категории", 3}});
    folder.write("Resources/JokeCategories.dat", "Штирлиц|68\r\nЗакрытая|69\r\nЧапаев|68\r\n");
    mervok::tests::TestChatRun r = mervok::tests::runTestChat(
        folder.dir.path(),
        input({line(kMasha, "!вход"), line(kMasha, "!анекдот"), line(kMasha, "!каталоганекдотов"), line(kMasha, "2"),
               line(kMasha, "3"), line(kMasha, "!нравится"), line(kMasha, "!нравится"), line(kPetya, "!вход"),
               line(kPetya, "!добавитьанекдот Мой анекдот"), line(kMasha, "!добавитьанекдот Колобок повесился"),
               line(kMasha, "!каталоганекдотов"), line(kMasha, "0"), line(kMasha, "!нравится")}));
    const QStringList out = answers(r.out);
    const QStringList masha = out.filter(QRegularExpression("^" + QString::number(kMasha) + "\t"));
    QCOMPARE(masha.value(0), line(kMasha, "3. Просто так\\n\\nАвтор: Admin. Рейтинг: 3." + kJokeTail));
    QCOMPARE(masha.value(1), line(kMasha, "0. Все\\n1. Штирлиц\\n3. Чапаев\\nДля выбора категории отправьте ее номер."));
    QCOMPARE(masha.value(2), line(kMasha, "Данная категория недоступна."));
    QCOMPARE(masha.value(3), line(kMasha, "2. Про Чапаева\\n\\nАвтор: Admin. Рейтинг: 1." + kJokeTail));
    // Each like raises the rating and brings the next joke of the category: the same one here.
    QCOMPARE(masha.value(4), line(kMasha, "2. Про Чапаева\\n\\nАвтор: Admin. Рейтинг: 2." + kJokeTail));
    QCOMPARE(masha.value(5), line(kMasha, "2. Про Чапаева\\n\\nАвтор: Admin. Рейтинг: 3." + kJokeTail));
    QVERIFY(out.contains(line(kPetya, "Вы не можете добавлять новые анекдоты.")));
    QCOMPARE(masha.value(6), line(kMasha, "Анекдот добавлен."));
    QVERIFY2(r.err.contains(QString::number(kMasha) + " добавил анекдот"), qPrintable(r.err));
    QVERIFY(r.err.contains("Пользователю " + QString::number(kMasha) + " понравился анекдот ID:2"));
    QCOMPARE(masha.value(7), masha.value(1));
    // "0": every category; the joke drawn is one of the four, and the like goes to it.
    QVERIFY(masha.value(8).contains("Автор:"));
    QVERIFY(masha.value(9).contains("Автор:"));

    // The added joke is in the table, with the adder as its author, and the ratings stayed.
    mervok::engine::Engine engine(folder.dir.path(), std::make_unique<mervok::engine::FakeClock>());
    QVERIFY(engine.start());
    mervok::store::Rows &jokes = engine.rows(mervok::store::TableId::Jokes);
    QCOMPARE(jokes.value({Jokes::ID, 4}, Jokes::JokeText).toString(), QStringLiteral("Колобок повесился"));
    QCOMPARE(jokes.value({Jokes::ID, 4}, Jokes::Author).toString(), QStringLiteral("Маша"));
    QCOMPARE(jokes.count(), 4);
    engine.shutdown();
}

void TestNewsChat::news()
{
    NewsFolder folder;
    QTemporaryDir outside;
    QFile secret(outside.filePath("secret.txt"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("не для чата");
    secret.close();
    folder.write("Resources/NewsList.dat", "Первая=01.01.2026¦Текст один¦0¦Админ¦1\r\n"
                                           "Вторая=01.01.2026¦Текст два¦0¦Админ¦0\r\n"
                                           "Файловая=02.01.2026¦file News\\f.txt¦5¦Админ¦1\r\n"
                                           "Чужая=02.01.2026¦file "
                                               + secret.fileName() + "¦0¦Админ¦1\r\n");
    folder.write("News/f.txt", "Строка 1\r\nСтрока 2\r\n");
    const QStringList out =
        run(folder, {line(kMasha, "!вход"), line(kMasha, "!новости"), line(kMasha, "2"), line(kMasha, "!новости"),
                     line(kMasha, "1"), line(kMasha, "!новости"), line(kMasha, "3"), line(kMasha, "!новости"),
                     line(kMasha, "4"), line(kMasha, "!новости"), line(kMasha, "9"), line(kMasha, "!новости"),
                     line(kMasha, "1"), line(kMasha, "!добавитьновость Моя=новость"), line(kMasha, "!удалитьновость"),
                     line(kVasya, "!вход"), line(kVasya, "!добавитьновость Свежая=Новость дня"),
                     line(kVasya, "!удалитьновость"), line(kVasya, "5"), line(kVasya, "0"),
                     line(kVasya, "!правкановости"), line(kVasya, "1"), line(kVasya, "Главная"), line(kVasya, "0")});
    const QString list = "[1] Первая\\n[3] Файловая\\n[4] Чужая\\n";
    QStringList masha = out.filter(QRegularExpression("^" + QString::number(kMasha) + "\t"));
    const QString back = "Для возврата к списку отправьте \"!новости\"";
    const QStringList expectedMasha = {
        line(kMasha, list + "Для чтения новости, отправьте ее номер\\n"),
        line(kMasha, "Новость недоступна для чтения"),
        line(kMasha, list + "Для чтения новости, отправьте ее номер\\n"),
        line(kMasha, "Первая\\nДата: 01.01.2026 | Автор: Админ\\nТекст один\\n\\n" + back + "\\n"),
        line(kMasha, list + "Для чтения новости, отправьте ее номер\\n"),
        line(kMasha, "Файловая\\nДата: 02.01.2026 | Автор: Админ\\nСтрока 1\\nСтрока 2\\n\\n\\n" + back),
        line(kMasha, list + "Для чтения новости, отправьте ее номер\\n"),
        line(kMasha, "Новость не найдена"), // a file outside the data folder is not read
        line(kMasha, list + "Для чтения новости, отправьте ее номер\\n"),
        line(kMasha, "Новость не найдена"),
        line(kMasha, list + "Для чтения новости, отправьте ее номер\\n"),
        line(kMasha, "Первая\\nДата: 01.01.2026 | Автор: Админ\\nТекст один\\n\\n" + back + "\\n"),
        line(kMasha, "У Вас нет прав для выполнения этого действия"),
        line(kMasha, "У Вас нет прав для выполнения этого действия"),
    };
    QCOMPARE(masha.mid(0, expectedMasha.size()), expectedMasha);
    // Vasya's news goes to everyone in the chat.
    QCOMPARE(masha.value(expectedMasha.size()), line(kMasha, "Свежая=Новость дня"));

    QStringList vasya = out.filter(QRegularExpression("^" + QString::number(kVasya) + "\t"));
    const QString delPrompt = "Отправьте номер новости, которую хотите удалить. Для выхода отправьте \"0\".\\n";
    const QString editPrompt = "Отправьте номер новости, которую хотите редактировать. Для выхода отправьте \"0\".\\n";
    const QStringList expectedVasya = {
        line(kVasya, "Новость добавлена."),
        line(kVasya, "Свежая=Новость дня"),
        line(kVasya, list + "[5] Свежая\\n" + delPrompt),
        line(kVasya, "Новость \"Свежая\" удалена.\\n\\n" + list + delPrompt),
        line(kVasya, list + editPrompt),
        line(kVasya, "Текущее состояние новости \"Первая\"\\nТекст один\\n\\nВ первой строке введите "
                     "\"Заголовок\", а со второй вводите \"Текст новости\""),
        line(kVasya, "Заголовок новости изменен.\\n\\n[1] Главная\\n[3] Файловая\\n[4] Чужая\\n" + editPrompt),
    };
    QCOMPARE(vasya, expectedVasya);

    // The list file written at shutdown: read counts, the edit, the deletion.
    const QString saved = folder.read("Resources/NewsList.dat");
    QVERIFY2(saved.startsWith("Главная=01.01.2026¦Текст один¦2¦Админ¦1\r\n"), qPrintable(saved));
    QVERIFY(saved.contains("Файловая=02.01.2026¦file News\\f.txt¦6¦Админ¦1"));
    QVERIFY(!saved.contains("Свежая"));
}

void TestNewsChat::newsBroadcastCommand()
{
    NewsFolder folder;
    const QStringList out =
        run(folder, {line(kVasya, "!вход"), line(kVasya, "!рассылка ВСЕМ Завтра собрание"),
                     line(kMasha, "!вход"), line(kVasya, "!рассылка оффлайн Приходите"), line(kVasya, "!рассылка всем")});
    const QStringList &sent = out;
    QCOMPARE(sent.mid(0, 4), QStringList({line(kVasya, "Завтра собрание"), line(kMasha, "Завтра собрание"),
                                          line(kPetya, "Завтра собрание"), line(kVasya, "Рассылка новости завершена.")}));
    // Masha entered: the offline news goes to Petya alone.
    QCOMPARE(out.filter("Приходите"), QStringList{line(kPetya, "Приходите")});
    QCOMPARE(out.filter("завершена").size(), 2);
}

// With the service off, the answer in a dialog is not the dialog's: it goes on as a chat line.
void TestNewsChat::switchedOffDialogsLetTheMessageGoOn()
{
    NewsFolder folder({{"Про Штирлица", "Штирлиц", 1}});
    folder.write("Resources/NewsList.dat", "Первая=01.01.2026¦Текст один¦0¦Админ¦1\r\n");
    folder.write("Resources/JokeCategories.dat", "Штирлиц|68\r\n");
    const QStringList out = run(folder, {line(kVasya, "!вход"), line(kMasha, "!вход"), line(kMasha, "!новости"),
                                         "#set newsService 0", line(kMasha, "1"), line(kMasha, "!каталоганекдотов"),
                                         "#set jokesService 0", line(kMasha, "1"), "#set jokesService 1",
                                         line(kMasha, "1")});
    QCOMPARE(out.filter("Текст один"), QStringList{});
    QCOMPARE(out.filter(QRegularExpression(": 1$")).size(), 2);
    QVERIFY(out.filter(QRegularExpression(": 1$")).first().startsWith(QString::number(kVasya)));
    // On again, the jokes dialog takes the same answer.
    QVERIFY(out.last().startsWith(line(kMasha, "1. Про Штирлица")));
}

// The fake clock starts at 01.01.2024 12:00:00.
const QString kCurrent = "%ad%=Покупайте слонов¦01.01.2024 00:00:00¦01.01.2024 13:00:00¦1\r\n";
const QString kExpired = "%old%=Старая реклама¦01.01.2020 00:00:00¦02.01.2020 00:00:00¦1\r\n";

void TestNewsChat::advertVariable()
{
    NewsFolder folder;
    folder.write("Services/AdsList.dat", kCurrent + kExpired);
    folder.write("Resources/Help/List.dat", "Общие|Пользователи,Админы,\r\n");
    folder.write("Resources/Help/общие.txt", "Слово спонсору: %ad%, %ad%. %old%!\r\n");
    const QStringList out = run(folder, {line(kVasya, "!помощь"), line(kVasya, "1"), line(kMasha, "!помощь"),
                                         line(kMasha, "1"), "#advance 3601", line(kVasya, "!помощь"), line(kVasya, "1")});
    const QStringList texts = out.filter("спонсору");
    // Only one advert's variable is filled in a text: %old% is left for the next text.
    QCOMPARE(texts, QStringList({line(kVasya, "Слово спонсору: Покупайте слонов, Покупайте слонов. %old%!\\n\\n"),
                                 // Masha paid for no adverts: the variable stays as written.
                                 line(kMasha, "Слово спонсору: %ad%, %ad%. %old%!\\n\\n"),
                                 // After the period the variable goes.
                                 line(kVasya, "Слово спонсору: , . %old%!\\n\\n")}));
}

void TestNewsChat::advertAppended()
{
    NewsFolder folder;
    // The expired advert first: whichever row the pick starts from, the current one is found.
    folder.write("Services/AdsList.dat", kExpired + kCurrent);
    folder.write("Resources/Help/List.dat", "Общие|Пользователи,Админы,\r\n");
    folder.write("Resources/Help/общие.txt", "Команда !вход\r\n");
    const QStringList out =
        run(folder, {"#set advertAppendMode 1", line(kVasya, "!помощь"), line(kVasya, "1"), line(kMasha, "!помощь"),
                     line(kMasha, "1"), "#advance 3601", line(kVasya, "!помощь"), line(kVasya, "1")});
    const QStringList texts = out.filter("Команда !вход");
    QCOMPARE(texts, QStringList({line(kVasya, "Команда !вход\\n" + QString(18, '_') + "\\nПокупайте слонов\\n"),
                                 line(kMasha, "Команда !вход\\n\\n"),
                                 line(kVasya, "Команда !вход\\n\\n")}));
}

void TestNewsChat::announcement_data()
{
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("toAll");
    QTest::addColumn<QStringList>("expected");
    const QString text = "Сегодня турнир";
    QTest::newRow("to the chat") << "1" << "1" << QStringList{line(kMasha, text), line(kPetya, text)};
    // Vasya is not in the chat, but he is in the group.
    QTest::newRow("to a group") << "1" << "0" << QStringList{line(kVasya, text)};
    QTest::newRow("switched off") << "0" << "1" << QStringList{};
}

void TestNewsChat::announcement()
{
    QFETCH(QString, enabled);
    QFETCH(QString, toAll);
    QFETCH(QStringList, expected);
    NewsFolder folder({}, {{"Text", "Сегодня турнир"}, {"Interval", "5"}, {"Enabled", enabled}, {"SendToAll", toAll},
                           {"SendToGroup", toAll == "1" ? "0" : "1"}, {"Group", "Админы"}});
    const QStringList out = run(folder, {line(kMasha, "!вход"), line(kPetya, "!вход"), "#advance 299"});
    QCOMPARE(out.filter("турнир"), QStringList{}); // not before one whole period
    const QStringList later =
        run(folder, {line(kMasha, "!вход"), line(kPetya, "!вход"), "#advance 300", line(kMasha, "!выход"), "#advance 300"});
    QStringList twice = expected;
    for (const QString &l : expected) {
        if (!l.startsWith(QString::number(kMasha)))
            twice.append(l); // Masha has left the chat before the second period ends
    }
    if (toAll == "0")
        twice = expected + expected;
    QCOMPARE(later.filter("турнир"), twice);
}

QTEST_GUILESS_MAIN(TestNewsChat)
#include "tst_newschat.moc"
