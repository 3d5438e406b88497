// The users' own commands through the real program: the cards, a nickname change, a points
// transfer, a search and the editing of a profile, with the users' rows written into the data
// folder's DB1.sqlite through the store before the program starts.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "support/chatusers.h"

using mervok::store::Settings;
using mervok::store::Users;

namespace {

constexpr quint32 kVasya = 600001, kMasha = 600002, kPetya = 600003;

struct ChatFolder
{
    QTemporaryDir dir;

    ChatFolder()
    {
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
            int points;
            const char *city;
        } users[] = {{kVasya, 1, "Вася", "Мужской", 120, "Москва"},
                     {kMasha, 2, "Маша", "Женский", 10, "Подмосковье"},
                     {kPetya, 3, "Петя", "Не указан", 20, "Тверь"}};
        for (const auto &u : users) {
            engine.rows(mervok::store::TableId::Users)
                .append(mervok::tests::registeredUser(
                    u.uin, u.id, QString::fromUtf8(u.nick),
                    {{Users::Room, 1}, {Users::Sex, QString::fromUtf8(u.sex)}, {Users::points, u.points},
                     {Users::nickhistory, "nil"}, {Users::City, QString::fromUtf8(u.city)}, {Users::canViewOwnerProfile, true}}));
        }
        engine.setProfileValue(Settings::CustomAnketa, QStringLiteral("Ник: %nick%<br>UIN: %uin%<br>Поинты: %points%<br>"
                                                                      "Дата рождения: %bdate%<br>"));
        engine.setProfileValue(Settings::CustomOwnerAnketa, QStringLiteral("%user%: %city%, UIN %uin%, <gender:он:она>"));
        engine.shutdown();
    }
};

// The three users enter the chat first.
QStringList run(const QString &dataDir, QStringList input)
{
    input = QStringList{QString::number(kVasya) + "\t!вход", QString::number(kMasha) + "\t!вход",
                        QString::number(kPetya) + "\t!вход"}
            + input;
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

QString escaped(QString text)
{
    return text.replace("\n", "\\n");
}

} // namespace

class TestUsersChat : public QObject
{
    Q_OBJECT
private slots:
    void cards();
    void nicknameChange();
    void pointsTransfer();
    void search();
    void editing();
};

void TestUsersChat::cards()
{
    ChatFolder folder;
    const QStringList out = run(folder.dir.path(), {line(kVasya, "!анкета"), line(kVasya, "!инфо 2"), line(kVasya, "привет")});
    const QString own = "Ник: Вася\nUIN: 600001\nПоинты: 120\nДата рождения: \n______________\nДля изменения анкеты "
                        "отправьте !редактировать";
    QVERIFY2(out.contains(line(kVasya, escaped(own))), qPrintable(out.join('\n')));
    const QString other = "Маша [2]: Подмосковье, UIN скрыт, она\n\n[1] Написать сообщение. [2] Передать поинты. "
                          "[3] Добавить в черный список.\n [-3] Добавить поинты. [-4] Добавить в черный список чата\n\n";
    QVERIFY2(out.contains(line(kVasya, escaped(other))), qPrintable(out.join('\n')));
    // Not a card action: the line goes to the room.
    QCOMPARE(out.filter(QString::number(kMasha) + "\t").filter("привет").size(), 1);
}

void TestUsersChat::nicknameChange()
{
    ChatFolder folder;
    const QStringList out = run(folder.dir.path(), {"#set refuseDuplicateNicks 1",
                                                    line(kVasya, "!ник маша"),
                                                    line(kVasya, "!ник " + QString(25, u'ы')),
                                                    line(kMasha, "!ник Мария"),
                                                    line(kVasya, "!ник Василий"),
                                                    line(kPetya, "!историяников 1")});
    QVERIFY2(out.contains(line(kVasya, "Данный ник уже занят.")), qPrintable(out.join('\n')));
    QVERIFY(out.contains(line(kVasya, "Длина ника должна быть от 2 до 20 символов.")));
    QVERIFY(out.contains(line(kMasha, "Недостаточно поинтов. Необходимо: 30")));
    QVERIFY(out.contains(line(kVasya, "Ваше имя изменено на \"Василий\". Снято 30 поинтов.")));
    QVERIFY(out.contains(line(kMasha, "Вася [1] изменил имя на Василий")));
    QVERIFY(out.contains(line(kPetya, "История ника пользователя Василий [1]:\\nВася")));
}

void TestUsersChat::pointsTransfer()
{
    ChatFolder folder;
    const QStringList out = run(folder.dir.path(), {line(kMasha, "!перевод 1 11"), line(kMasha, "!перевод 1 0"),
                                                    line(kMasha, "!перевод 1 4"), line(kVasya, "!анкета"),
                                                    line(kMasha, "!анкета")});
    QVERIFY2(out.contains(line(kMasha, "Недостаточно поинтов.")), qPrintable(out.join('\n')));
    QVERIFY(out.contains(line(kMasha, "Укажите кол-во поинтов")));
    QVERIFY(out.contains(line(kMasha, "Поинты пользователю Вася [1] переведены.")));
    QVERIFY(out.contains(line(kVasya, "Маша [2] отправила Вам 4 поинтов.")));
    QVERIFY(!out.filter(line(kVasya, "Ник: Вася\\nUIN: 600001\\nПоинты: 124\\n")).isEmpty());
    QVERIFY(!out.filter(line(kMasha, "Ник: Маша\\nUIN: 600002\\nПоинты: 6\\n")).isEmpty());
}

void TestUsersChat::search()
{
    ChatFolder folder;
    const QStringList out = run(folder.dir.path(), {line(kVasya, "!поиск"), line(kVasya, "4"), line(kVasya, "моск"),
                                                    line(kVasya, "!поиск"), line(kVasya, "1"), line(kVasya, "%")});
    QVERIFY2(out.contains(line(kVasya, "Поиск по городу:")), qPrintable(out.join('\n')));
    QVERIFY(out.contains(line(kVasya, "Москва - Вася [1]\\nПодмосковье - Маша [2]")));
    QVERIFY(out.contains(line(kVasya, "Не найдено ни одного пользователя")));
}

// Field 4 is the birth date while the birthdays service is on, as it is by default.
void TestUsersChat::editing()
{
    ChatFolder folder;
    const QStringList out = run(folder.dir.path(), {line(kVasya, "!редактировать"), line(kVasya, "4"), line(kVasya, "1"),
                                                    line(kVasya, "32.13.2000"), line(kVasya, "01.06.2000"),
                                                    line(kVasya, "0"), line(kVasya, "!анкета")});
    QVERIFY2(out.contains(line(kVasya, "Правильный формат даты - ДД.ММ.ГГГГ")), qPrintable(out.join('\n')));
    QVERIFY(!out.filter(line(kVasya, "Информация изменена.")).isEmpty());
    QVERIFY(out.contains(line(kVasya, "Вы вышли из редактирования анкеты.")));
    QVERIFY(!out.filter("Дата рождения: 01.06.2000").isEmpty());
}

QTEST_GUILESS_MAIN(TestUsersChat)
#include "tst_userschat.moc"
