// Registration through the real program in --test-chat: each stage switched on alone, the
// stages together, and the nickname refusals; the database is read afterwards as a file.

#include <QtTest>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#ifdef MERVOK_CHAT_ON_SERVER
#include "support/pgtestserver.h"
#endif

namespace {

// The bot's database as a test reads it afterwards: the data folder's file, or the test cluster's
// database the folder's settings name.
QSqlDatabase openBotDatabase(const QString &dir, const QString &connection)
{
#ifdef MERVOK_CHAT_ON_SERVER
    Q_UNUSED(dir);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
    const mervok::tests::TestCluster &c = mervok::tests::ownCluster();
    db.setHostName(c.host);
    db.setPort(c.port);
    db.setDatabaseName(c.database);
    db.setUserName(c.user);
#else
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
    db.setDatabaseName(dir + "/DB1.sqlite");
#endif
    db.open();
    return db;
}

const QString kComplete = "Регистрация завершена. Чтобы войти в чат, отправьте !вход";
const QString kRules = "Если Вы согласны с правилами отправьте \"да\" или \"нет\" если не согласны.";
const QString kRefQuestion =
    "Укажите UIN пригласившего Вас в этот чат. Если вы попали в чат не по приглашению, отправьте \"0\".";

} // namespace

class TestRegistrationChat : public QObject
{
    Q_OBJECT
private slots:
    void allStagesOff();
    void rules();
    void referral();
    void antiBotWrongThenRight();
    void antiBotAttemptLimit();
    void builtInStepsAndAnIntegerStep();
    void duplicateNickname();

private:
    // Writes Settings.ini with the four stage switches.
    void stages(const QString &dir, bool rules, bool ref, bool antiBot, bool steps);
    // The bot's replies to the input, one string per input line (texts joined by " | ").
    QStringList run(const QString &dir, const QStringList &lines);
    // One value of a user's row; an invalid QVariant when there is no row.
    QVariant column(const QString &dir, quint32 uin, const QString &name);
};

void TestRegistrationChat::stages(const QString &dir, bool rules, bool ref, bool antiBot, bool steps)
{
    QFile ini(dir + "/Settings.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Registration]\nShowRulesOnReg=%1\nUseRef=%2\nAntiBotProtect=%3\nStepReg=%4\n")
                  .arg(int(rules))
                  .arg(int(ref))
                  .arg(int(antiBot))
                  .arg(int(steps))
                  .toUtf8());
#ifdef MERVOK_CHAT_ON_SERVER
    ini.write("\n" + mervok::tests::settingsSection(mervok::tests::ownCluster()));
    QString why;
    QVERIFY2(mervok::tests::emptyDatabase(mervok::tests::ownCluster(), &why), qPrintable(why));
#endif
}

QStringList TestRegistrationChat::run(const QString &dir, const QStringList &lines)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + "/mervok");
    p.setArguments({"--test-chat", "--fake-clock", "--data-dir", dir});
    p.start();
    if (!p.waitForStarted(10000))
        return {"not started"};
    p.write((lines.join('\n') + '\n').toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {"hung"};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {"failed: " + QString::fromUtf8(p.readAllStandardError())};
    QStringList replies;
    QStringList current;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line == ".") {
            replies.append(current.join(" | "));
            current.clear();
        } else {
            current.append(line);
        }
    }
    return replies;
}

QVariant TestRegistrationChat::column(const QString &dir, quint32 uin, const QString &name)
{
    QVariant value;
    {
        QSqlDatabase db = openBotDatabase(dir, "check");
        if (db.isOpen()) {
            QSqlQuery q(db);
            q.prepare("SELECT \"" + name + "\" FROM \"Users\" WHERE \"UIN\" = ?");
            q.addBindValue(qlonglong(uin));
            if (q.exec() && q.next())
                value = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("check");
    return value;
}

void TestRegistrationChat::allStagesOff()
{
    QTemporaryDir dir;
    stages(dir.path(), false, false, false, false);
    const QStringList r = run(dir.path(), {"7001\t!рег Петя", "7001\tпривет"});
    QCOMPARE(r.value(0), "7001\t" + kComplete); // not sReg in front
    QCOMPARE(r.value(1), QString("7001\tВы не в чате. Чтобы войти, отправьте !вход"));
    QCOMPARE(column(dir.path(), 7001, "step"), QVariant("nil"));
    QCOMPARE(column(dir.path(), 7001, "Nick"), QVariant("Петя"));
    QCOMPARE(column(dir.path(), 7001, "ID"), QVariant(1));
}

void TestRegistrationChat::rules()
{
    QTemporaryDir dir;
    stages(dir.path(), true, false, false, false);
    const QStringList r = run(
        dir.path(), {"7001\t!рег Петя", "7001\tпосмотрим", "7001\tДА", "7002\t!рег Маша", "7002\tнет", "7002\tпривет"});
    QCOMPARE(r.value(0), "7001\tВаш ник сохранен.\\n\\nЗаполните это поле правилами своего чата.\\n\\n" + kRules);
    QCOMPARE(r.value(1), "7001\t" + kRules);
    QCOMPARE(r.value(2), "7001\t" + kComplete); // agreement in capitals, and nothing but the completion
    QCOMPARE(r.value(4), QString("7002\tРегистрация отменена."));
    QVERIFY(r.value(5).startsWith("7002\tВы не зарегистрированы"));
    QCOMPARE(column(dir.path(), 7001, "step"), QVariant("nil"));
    QVERIFY(!column(dir.path(), 7002, "UIN").isValid()); // the row is gone
}

void TestRegistrationChat::referral()
{
    QTemporaryDir dir;
    stages(dir.path(), false, true, false, false);
    const QStringList r = run(dir.path(), {"7001\t!рег Вася", "7001\t0", "7002\t!рег Петя", "7002\t7002",
                                           "7003\t!рег Маша", "7003\t7001", "7004\t!рег Даша", "7004\tникто"});
    QCOMPARE(r.value(0), "7001\tВаш ник сохранен.\\n" + kRefQuestion);
    QCOMPARE(r.value(1), "7001\t" + kComplete); // the skip word
    QCOMPARE(r.value(3), "7002\t" + kComplete); // the own UIN: no points
    QCOMPARE(r.value(5), "7001\tВам были зачислены поинты за реферала: 7003 | 7003\t" + kComplete);
    QCOMPARE(r.value(7), "7004\t" + kComplete); // no number: nobody
    QCOMPARE(column(dir.path(), 7001, "points"), QVariant(250));
    QCOMPARE(column(dir.path(), 7002, "points"), QVariant(50));
    QCOMPARE(column(dir.path(), 7003, "points"), QVariant(50));
}

void TestRegistrationChat::antiBotWrongThenRight()
{
    QTemporaryDir dir;
    stages(dir.path(), false, false, true, false);
    const QStringList r = run(dir.path(), {"7001\t!рег Петя", "7001\tпять", "7001\t4"});
    QCOMPARE(r.value(0), QString("7001\tВаш ник сохранен.Сколько будет 2+2?"));
    QCOMPARE(r.value(1), QString("7001\tОтвет неверный."));
    QCOMPARE(r.value(2), "7001\t" + kComplete);
    QVERIFY(QFile::exists(dir.filePath("Resources/AntiBotQuestions.dat")) == false); // changes only by the editor
}

void TestRegistrationChat::antiBotAttemptLimit()
{
    QTemporaryDir dir;
    stages(dir.path(), false, false, true, false);
    QStringList input = {"#set antiBotSendLimitText 1", "#set antiBotDeleteUser 1", "7001\t!рег Петя"};
    for (int i = 0; i < 6; ++i)
        input.append("7001\t5");
    input.append("7001\t4");
    const QStringList r = run(dir.path(), input);
    for (int i = 3; i < 8; ++i)
        QCOMPARE(r.value(i), QString("7001\tОтвет неверный."));
    QCOMPARE(r.value(8), QString("7001\tЛимит попыток исчерпан."));
    // Black-listed by the penalty: the next message is dropped with the black list's notice.
    QCOMPARE(r.value(9), QString("7001\tВы находитесь в черном списке."));
    QVERIFY(!column(dir.path(), 7001, "UIN").isValid());
    // The black list took him too (on by default).
    QSqlDatabase db = openBotDatabase(dir.path(), "bl");
    QVERIFY(db.isOpen());
    QSqlQuery q("SELECT \"BlackList\" FROM \"Settings\"", db);
    QVERIFY(q.next());
    QVERIFY(q.value(0).toString().split("\r\n").contains("7001"));
    q.finish();
    db.close();
    db = {};
    QSqlDatabase::removeDatabase("bl");
}

void TestRegistrationChat::builtInStepsAndAnIntegerStep()
{
    QTemporaryDir dir;
    stages(dir.path(), false, false, false, true);
    QVERIFY(QDir(dir.path()).mkpath("Resources"));
    QFile steps(dir.filePath("Resources/RegSteps.dat"));
    QVERIFY(steps.open(QIODevice::WriteOnly));
    steps.write("Введите свое имя:|username|20|Имя сохранено.|Не удалось сохранить имя.|Не указано|1\n"
                "Введите свою фамилию:|usersurname|25|Фамилия сохранена.|Не удалось сохранить фамилию.|Не указана|1\n"
                "Откуда Вы?|city|30|Ваш город сохранен.|Не удалось сохранить город.|Не указан|1\n"
                "Сколько Вам лет?|age|3|Возраст сохранен.|Укажите возраст числом.|18|1\n");
    steps.close();
    const QStringList r = run(dir.path(), {"7001\t!рег Петя", "7001\tНе указано", "7001\tПётр", "7001\tИванов",
                                           "7001\tТверь", "7001\tсто", "7001\t25", "7001\tпривет"});
    QCOMPARE(r.value(0), QString("7001\tВаш ник сохранен.Введите свое имя:"));
    QCOMPARE(r.value(1), QString("7001\tДанное значение использовать нельзя"));
    QCOMPARE(r.value(2), QString("7001\tИмя сохранено.Введите свою фамилию:"));
    QCOMPARE(r.value(3), QString("7001\tФамилия сохранена.Откуда Вы?"));
    QCOMPARE(r.value(4), QString("7001\tВаш город сохранен.Сколько Вам лет?"));
    QCOMPARE(r.value(5), QString("7001\tУкажите возраст числом."));
    // The answer goes nowhere else; completing enters the room at once (the rooms' automatic
    // entry), so the next line is a chat line in a room where nobody else is.
    QCOMPARE(r.value(6), "7001\t" + kComplete + " | 7001\tВы вошли в комнату «Общая»\\nДобро пожаловать!");
    QCOMPARE(r.value(7), QString());
    QCOMPARE(column(dir.path(), 7001, "username"), QVariant("Пётр"));
    QCOMPARE(column(dir.path(), 7001, "usersurname"), QVariant("Иванов"));
    QCOMPARE(column(dir.path(), 7001, "City"), QVariant("Тверь"));
    QCOMPARE(column(dir.path(), 7001, "age"), QVariant(25));
    QCOMPARE(column(dir.path(), 7001, "step"), QVariant("nil"));
}

void TestRegistrationChat::duplicateNickname()
{
    QTemporaryDir dir;
    stages(dir.path(), false, false, false, false);
    const QStringList r =
        run(dir.path(), {"7001\t!рег Вася", "7002\t!рег вася", "#set refuseDuplicateNicks 1", "7003\t!рег ВАСЯ",
                         "#set duplicateNicksCaseSensitive 1", "7004\t!рег ВАСЯ", "7005\t!рег Вася"});
    QCOMPARE(r.value(1), "7002\t" + kComplete); // option off: the same nickname is taken twice
    QCOMPARE(r.value(3), QString("7003\tДанный ник уже занят."));
    QCOMPARE(r.value(5), "7004\t" + kComplete); // compared with letter case, "ВАСЯ" is free
    QCOMPARE(r.value(6), QString("7005\tДанный ник уже занят."));
    QVERIFY(column(dir.path(), 7002, "UIN").isValid());
    QVERIFY(!column(dir.path(), 7003, "UIN").isValid());
    QVERIFY(!column(dir.path(), 7005, "UIN").isValid());
}

#ifdef MERVOK_CHAT_ON_SERVER
MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestRegistrationChat, "registrationchat")
#else
QTEST_GUILESS_MAIN(TestRegistrationChat)
#endif
#include "tst_registrationchat.moc"
