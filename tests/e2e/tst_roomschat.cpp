// The chat itself through the real program: users enter, choose rooms and talk, in each sending
// mode, with the real database file. Registration is another feature, so the users' rows are
// written into the data folder's DB1.sqlite through the store before the program starts.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "support/chatusers.h"
#ifdef MERVOK_CHAT_ON_SERVER
#include "support/pgtestserver.h"
#endif

using mervok::store::Rooms;
using mervok::store::Settings;
using mervok::store::Users;

namespace {

constexpr quint32 kVasya = 600001, kMasha = 600002, kPetya = 600003, kOwner = 600009;

// A data folder with its database made by the bot's own store, three users and extra rooms.
struct ChatFolder
{
    QTemporaryDir dir;

    explicit ChatFolder(const QList<mervok::store::Values> &rooms = {}, const mervok::store::Values &profile = {})
    {
#ifdef MERVOK_CHAT_ON_SERVER
        // The same chat with the tables on the test run's PostgreSQL server.
        QString cleared;
        if (!mervok::tests::emptyDatabase(mervok::tests::ownCluster(), &cleared)
            || !mervok::tests::pointAtCluster(dir.path(), mervok::tests::ownCluster()))
            qFatal("the test cluster's database could not be prepared: %s", qPrintable(cleared));
#endif
        mervok::engine::Engine engine(dir.path(), std::make_unique<mervok::engine::FakeClock>());
        QString why;
        if (!engine.start(&why))
            qFatal("%s", qPrintable(why));
        const struct
        {
            quint32 uin;
            int id;
            const char *nick;
            const char *sex;
        } users[] = {{kVasya, 1, "Вася", "Мужской"}, {kMasha, 2, "Маша", "Женский"}, {kPetya, 3, "Петя", "Не указан"}};
        for (const auto &u : users) {
            engine.rows(mervok::store::TableId::Users)
                .append(mervok::tests::registeredUser(u.uin, u.id, QString::fromUtf8(u.nick),
                                                      {{Users::Sex, QString::fromUtf8(u.sex)}, {Users::points, 120},
                                                       {Users::canCreateRoom, u.id == 1}, {Users::canEditRoom, u.id == 1}}));
        }
        for (const mervok::store::Values &room : rooms) {
            mervok::store::Values v = {{Rooms::roomDiscreption, "-"}, {Rooms::maxpeoples, 0},  {Rooms::access, 0},
                                       {Rooms::asvip, false},         {Rooms::enabled, true},   {Rooms::roompassword, "0"},
                                       {Rooms::messages, "-"},        {Rooms::icon, 0},         {Rooms::StartMsg, "-"},
                                       {Rooms::roomType, 0},          {Rooms::feedbackUIN, 0}, {Rooms::feedbackSaveHistory, false}};
            for (const auto &[column, value] : room)
                mervok::store::setValue(v, column, value);
            engine.rows(mervok::store::TableId::Rooms).append(v);
        }
        for (const auto &[column, value] : profile) {
            for (const mervok::store::Column &c : Settings::all) {
                if (column.name() == QLatin1String(c.name))
                    engine.setProfileValue(c, value);
            }
        }
        engine.shutdown();
    }
};

QStringList run(const QString &dataDir, const QStringList &input)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + "/mervok");
    p.setArguments({"--test-chat", "--data-dir", dataDir, "--fake-clock"});
    p.start();
    if (!p.waitForStarted(10000))
        return {"did not start"};
    p.write((input.join('\n') + '\n').toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {"did not finish"};
    }
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    out.removeAll(".");
    return out;
}

QString line(quint32 uin, const QString &text)
{
    return QString::number(uin) + '\t' + text;
}

} // namespace

class TestRoomsChat : public QObject
{
    Q_OBJECT
private slots:
    void oneRoomInEachNameFormat_data();
    void oneRoomInEachNameFormat();
    void severalRoomsRefusalsAndPassword();
    void accumulationAndInterval();
    void feedbackRoom();
    void automaticKick();
    void roomCommands();
};

void TestRoomsChat::oneRoomInEachNameFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("UIN") << 0 << "600001";
    QTest::newRow("nick") << 1 << "Вася";
    QTest::newRow("nick (UIN)") << 2 << "Вася (600001)";
    QTest::newRow("nick [ID]") << 3 << "Вася [1]";
    QTest::newRow("nick [ID] {level}") << 4 << "Вася [1] {1}";
}

void TestRoomsChat::oneRoomInEachNameFormat()
{
    QFETCH(int, format);
    QFETCH(QString, name);
    ChatFolder folder({}, {{Settings::UserNameFormatChat, format}});
    const QStringList out = run(folder.dir.path(), {line(kMasha, "!вход"), line(kVasya, "!вход"), line(kVasya, "всем привет")});
    QVERIFY2(out.contains(line(kMasha, "В комнату зашел " + name)), qPrintable(out.join('\n')));
    QVERIFY(out.contains(line(kVasya, "Вы вошли в чат.")));
    QCOMPARE(out.last(), line(kMasha, name + ": всем привет"));
    QCOMPARE(out.filter("всем привет").size(), 1); // not back to the sender
}

void TestRoomsChat::severalRoomsRefusalsAndPassword()
{
    ChatFolder folder({{{Rooms::ID, 2}, {Rooms::roomName, "Тайная"}, {Rooms::roompassword, "сезам"}},
                       {{Rooms::ID, 3}, {Rooms::roomName, "Закрытая"}, {Rooms::enabled, false}},
                       {{Rooms::ID, 4}, {Rooms::roomName, "Старшая"}, {Rooms::access, 9}},
                       {{Rooms::ID, 5}, {Rooms::roomName, "VIP"}, {Rooms::asvip, true}},
                       {{Rooms::ID, 6}, {Rooms::roomName, "Тесная"}, {Rooms::maxpeoples, 1}}});
    const QStringList out = run(folder.dir.path(), {
        line(kMasha, "!вход"), line(kMasha, "6"),
        line(kVasya, "!вход"), line(kVasya, "1"),
        line(kVasya, "!комната 3"), line(kVasya, "!комната 4"), line(kVasya, "!комната 5"), line(kVasya, "!комната 6"),
        line(kVasya, "!комната 9"),
        line(kVasya, "!комната 2"), line(kVasya, "Сезам"), line(kVasya, "сезам"),
        line(kPetya, "!вход"), line(kPetya, "2"), line(kPetya, "отмена"),
        line(kVasya, "тут секретно"),
    });
    const QString joined = out.join('\n');
    QVERIFY2(out.contains(line(kVasya, "Данная комната недоступна")), qPrintable(joined));
    QVERIFY(out.contains(line(kVasya, "Для входа в эту комнату Вам необходимо иметь уровень 9 или выше")));
    QVERIFY(out.contains(line(kVasya, "Для входа в эту комнату Вам необходимо иметь VIP статус.")));
    QVERIFY(out.contains(line(kVasya, "Превышен лимит пользователей в комнате.")));
    QVERIFY(out.contains(line(kVasya, "Комната не найдена")));
    QVERIFY(out.contains(line(kVasya, "Неверный пароль. Для отмены отправьте слово \"отмена\"")));
    QVERIFY(out.contains(line(kVasya, "Вы вошли в комнату «Тайная»")));
    QVERIFY(out.contains(line(kMasha, "Вы вошли в комнату «Тесная»")));
    // Петя gave up at the password: he is not in the room and hears nothing.
    QVERIFY(!joined.contains(line(kPetya, "Вася [1]: тут секретно")));
    QVERIFY(!joined.contains(line(kMasha, "Вася [1]: тут секретно")));
}

void TestRoomsChat::accumulationAndInterval()
{
    ChatFolder folder;
    const QStringList out = run(folder.dir.path(), {
        "#set sendMode 2", "#set spinEdit1 2",
        line(kMasha, "!вход"), line(kVasya, "!вход"),
        line(kVasya, "раз"), line(kMasha, "два"),
        "#set sendMode 1", "#set spinEdit1 10",
        line(kVasya, "три"), "#advance 9", line(kMasha, "четыре"), "#advance 1",
    });
    const QString block = "Вася [1]: раз\\nМаша [2]: два";
    QVERIFY2(out.contains(line(kVasya, block)) && out.contains(line(kMasha, block)), qPrintable(out.join('\n')));
    const QString pending = "Вася [1]: три\\nМаша [2]: четыре\\n";
    QCOMPARE(out.mid(out.size() - 2), (QStringList{line(kMasha, pending), line(kVasya, pending)}));
}

void TestRoomsChat::feedbackRoom()
{
    ChatFolder folder({{{Rooms::ID, 2}, {Rooms::roomName, "Отзывы"}, {Rooms::roomType, 1},
                        {Rooms::feedbackUIN, qlonglong(kOwner)}, {Rooms::feedbackSaveHistory, true}}});
    const QStringList out = run(folder.dir.path(), {
        line(kMasha, "!вход"), line(kMasha, "2"), line(kVasya, "!вход"), line(kVasya, "2"), line(kVasya, "хороший чат"),
    });
    QCOMPARE(out.last(), line(kOwner, "Вася [1]: хороший чат"));
    QVERIFY(out.filter("хороший чат").size() == 1);
    QFile history(folder.dir.filePath("History/600009_feedback.txt"));
    QVERIFY(history.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(history.readAll()).endsWith("] Вася [1]: хороший чат\n"));
}

void TestRoomsChat::automaticKick()
{
    ChatFolder folder({}, {{Settings::AutoKickDeActive, true}, {Settings::AutoKickMin, 2}});
    // The warning's own settings live in the settings file.
    QFile ini(folder.dir.filePath("Settings.ini"));
    QVERIFY(ini.open(QIODevice::Append));
    ini.write("\n[AutoKick]\nAutoKickNotify=1\nAutoKickNotifyInterval=1\nAutoKickNotifyMsg=Скоро отключим\n");
    ini.close();
    const QStringList out = run(folder.dir.path(), {
        line(kMasha, "!вход"), line(kVasya, "!вход"),
        "#advance 60", line(kMasha, "я тут"), "#advance 60", line(kMasha, "и тут"), "#advance 60", "#advance 60",
        line(kVasya, "алло"),
    });
    const QString joined = out.join('\n');
    QVERIFY2(out.contains(line(kVasya, "Скоро отключим")), qPrintable(joined));
    // Kicked without a notice: his next line is answered as from outside the chat.
    QCOMPARE(out.last(), line(kVasya, "Вы не в чате. Чтобы войти, отправьте !вход"));
    QVERIFY(out.contains(line(kVasya, "Маша [2]: я тут")));
    QVERIFY(!out.contains(line(kVasya, "Маша [2]: и тут")));
    QVERIFY(out.contains(line(kMasha, "Вася [1]: алло")) == false);
}

void TestRoomsChat::roomCommands()
{
    ChatFolder folder;
    const QStringList out = run(folder.dir.path(), {
        line(kVasya, "!вход"), line(kMasha, "!вход"),
        line(kMasha, "!создатькомнату Вторая"),
        line(kVasya, "!создатькомнату Общая"),
        line(kVasya, "!создатькомнату "),
        line(kVasya, "!создатькомнату Вторая"), line(kVasya, "0"),
        line(kVasya, "!создатькомнату Третья"),
        line(kVasya, "!комнаты"),
        line(kMasha, "!удалитькомнату 2"),
        line(kMasha, "!названиекомнаты"),
        line(kMasha, "!комната 2"), line(kMasha, "!окомнате"),
    });
    const QString joined = out.join('\n');
    QVERIFY2(out.contains(line(kMasha, "У Вас нет прав для выполнения этого действия")), qPrintable(joined));
    QVERIFY(out.contains(line(kVasya, "Данная комната уже существует")));
    QVERIFY(out.contains(line(kVasya, "Не указано название комнаты")));
    QVERIFY(joined.contains(line(kVasya, "Комната успешно создана. Снято 100 поинтов.\\n\\nВыберите свойство комнаты")));
    QVERIFY(out.contains(line(kVasya, "Недостаточно поинтов. Необходимо: 100")));
    QVERIFY2(out.contains(line(kVasya, "1. Общая [2]\\n2. Вторая [0]\\nДля входа введите только номер комнаты.")), qPrintable(joined));
    QCOMPARE(out.filter(line(kMasha, "У Вас нет прав для выполнения этого действия")).size(), 3);
    QVERIFY(out.contains(line(kMasha, "Вы вошли в комнату «Вторая»")));
}

#ifdef MERVOK_CHAT_ON_SERVER
MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestRoomsChat, "roomschat")
#else
QTEST_GUILESS_MAIN(TestRoomsChat)
#endif
#include "tst_roomschat.moc"
