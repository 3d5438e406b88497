// Anti-flood's judgment on the clock fields, its stamp file and its punishments, and the word
// filter, on an engine with the features wired as the bot wires them.

#include <QFile>
#include <QtTest>

#include "bot/antiflood/antiflood.h"
#include "bot/antiflood/floodstamps.h"
#include "bot/antiflood/penalties.h"
#include "bot/antiflood/wordfilter.h"
#include "bot/engine/configfile.h"
#include "bot/engine/hooks.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"
#include "bot/store/textfile.h"
#include "bot/users/userdirectory.h"
#include "support/enginefixturebase.h"

using namespace mervok;
using store::Settings;
using store::Users;
namespace keys = store::ini::Settings;

namespace {

constexpr quint32 kUin = 700001;

struct Fixture : EngineFixtureBase
{
    antiflood::AntiFlood *antiFlood = nullptr;
    antiflood::WordFilter *filter = nullptr;

    Fixture()
    {
        createEngine(dir.path());
        auto *penalties = engine->addService(std::make_unique<antiflood::Penalties>(*engine));
        antiFlood = engine->addService(std::make_unique<antiflood::AntiFlood>(*engine, *penalties));
        filter = engine->addService(std::make_unique<antiflood::WordFilter>(*engine, *penalties));
        startEngine();
        ini(keys::AntiFloodSystem, "1");
        engine->rows(store::TableId::Users)
            .append({{Users::ID, 1}, {Users::UIN, qlonglong(kUin)}, {Users::Nick, "Вася"}, {Users::Room, 1},
                     {Users::Rate, 10}, {Users::Ban, false}, {Users::step, "nil"}});
        engine->onlineList().append(kUin);
    }
    ~Fixture() { engine->shutdown(); }

    void ini(const store::ini::Key &key, const QString &value) { engine->configFile().settings().setValue(key, value); }
    void at(const QTime &t) { clock->setNow(QDateTime(QDate(2024, 3, 5), t)); }
    QString stampFile() const { return dir.filePath("Resources/AntiFlood.txt"); }
    QStringList stampLines() const { return store::readTextLines(stampFile()); }
    void writeStamps(const QStringList &lines) const { QVERIFY(store::writeTextLinesAtomic(stampFile(), lines)); }
    // One message and the event-loop turn after it, as the bot runs them.
    bool message(quint32 uin = kUin)
    {
        const bool flood = antiFlood->check(uin);
        QCoreApplication::processEvents();
        return flood;
    }
};

QTime t(const char *text)
{
    return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HH:mm:ss"));
}

} // namespace

class TestAntiFlood : public QObject
{
    Q_OBJECT
private slots:
    void judgedOnClockFields_data();
    void judgedOnClockFields();
    void floodDoesNotRenewStamp();
    void fileKeepsFormatAndOtherLines();
    void handEditedStamps();
    void offTouchesNothing();
    void punishmentThroughModerationWhenAnswered();
    void stampParsing_data();
    void stampParsing();

    void filtering_data();
    void filtering();
    void filterPenaltiesOnlyWhenChanged();
};

void TestAntiFlood::judgedOnClockFields_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("flood");
    QTest::newRow("2 s after, interval 2") << 2 << "10:15:20" << t("10:15:22") << true;
    QTest::newRow("3 s after, interval 2") << 2 << "10:15:20" << t("10:15:23") << false;
    QTest::newRow("same second") << 2 << "10:15:20" << t("10:15:20") << true;
    QTest::newRow("across a minute") << 2 << "10:15:59" << t("10:16:00") << false;
    QTest::newRow("across an hour, same minute") << 2 << "09:15:20" << t("10:15:21") << false;
    QTest::newRow("interval 0, same second") << 0 << "10:15:20" << t("10:15:20") << true;
    QTest::newRow("interval 0, next second") << 0 << "10:15:20" << t("10:15:21") << false;
    // An earlier day's stamp, or a clock set back, with the same hour and minute.
    QTest::newRow("stamp later in the minute") << 2 << "10:15:40" << t("10:15:21") << true;
    QTest::newRow("one-digit hour as written by hand") << 5 << "9:05:03" << t("09:05:06") << true;
}

void TestAntiFlood::judgedOnClockFields()
{
    QFETCH(int, interval);
    QFETCH(QString, stamp);
    QFETCH(QTime, now);
    QFETCH(bool, flood);
    Fixture f;
    f.ini(keys::AntiFloodInterval, QString::number(interval));
    f.writeStamps({"700001=" + stamp});
    f.at(now);
    QCOMPARE(f.message(), flood);
    QCOMPARE(f.stampLines(), QStringList{"700001=" + (flood ? stamp : now.toString("HH:mm:ss"))});
    QCOMPARE(f.take().size(), flood ? 1 : 0); // the warning, by default on
}

void TestAntiFlood::floodDoesNotRenewStamp()
{
    Fixture f;
    QList<bool> verdicts;
    for (const char *time : {"10:15:20", "10:15:21", "10:15:22", "10:15:23", "10:15:24"}) {
        f.at(t(time));
        verdicts << f.message();
    }
    QCOMPARE(verdicts, (QList<bool>{false, true, true, false, true}));
}

void TestAntiFlood::fileKeepsFormatAndOtherLines()
{
    Fixture f;
    f.writeStamps({"; заметка оператора", "700002=08:00:00", "700001=08:00:00", "700001=07:00:00"});
    f.at(t("10:00:05"));
    QVERIFY(!f.message(700003)); // a first message is never flood
    QVERIFY(!f.message(kUin));
    // The first line of a name is the one used and renewed; the others stay as they were.
    QCOMPARE(f.stampLines(), (QStringList{"; заметка оператора", "700002=08:00:00", "700001=10:00:05",
                                          "700001=07:00:00", "700003=10:00:05"}));
    QFile file(f.stampFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().endsWith("700003=10:00:05\r\n"));
}

void TestAntiFlood::handEditedStamps()
{
    Fixture f;
    f.at(t("10:00:00"));
    QVERIFY(!f.message());
    // The operator edits the file while the bot runs: his stamp counts at the next message.
    f.writeStamps({"700001=10:00:09"});
    f.at(t("10:00:10"));
    QVERIFY(f.message());

    // No time of day: nothing to judge by, the message is accepted, the error recorded and the
    // line repaired by the stamp.
    f.writeStamps({"700001=вчера"});
    f.errors.clear();
    f.at(t("10:00:11"));
    QVERIFY(!f.message());
    QCOMPARE(f.errors.size(), 1);
    QVERIFY(f.errors.first().second.contains("вчера"));
    QCOMPARE(f.stampLines(), QStringList{"700001=10:00:11"});
    f.at(t("10:00:12"));
    QVERIFY(f.message());
}

void TestAntiFlood::offTouchesNothing()
{
    Fixture f;
    f.ini(keys::AntiFloodSystem, "0");
    f.at(t("10:00:00"));
    QVERIFY(!f.message());
    QVERIFY(!f.message());
    QVERIFY(!QFile::exists(f.stampFile()));
    // The pipeline asks through the hook: a message is not stopped either.
    engine::Message m{nullptr, "привет", kUin, "700001", true};
    QVERIFY(!f.engine->hooks().floodCheck(m));
}

void TestAntiFlood::punishmentThroughModerationWhenAnswered()
{
    Fixture f;
    QStringList asked;
    f.engine->hooks().banUser.set("moderation", [&](quint32 uin, int days, const QString &reason, const QString &who) {
        asked << QString("ban %1 %2 %3 %4").arg(uin).arg(days).arg(reason, who);
    });
    f.engine->hooks().addToBlackList.set("moderation", [&](quint32 uin) { asked << QString("black %1").arg(uin); });
    f.ini(keys::AntiFloodBan, "1");
    f.ini(keys::AntiFloodBanTime, "3");
    f.ini(keys::AntiFloodAddToBL, "1");
    f.at(t("10:00:00"));
    QVERIFY(!f.message());
    QVERIFY(f.message());
    QCOMPARE(asked, (QStringList{"ban 700001 3 Флуд [AntiFlood System]", "black 700001"}));
    // Answered there, so nothing is written here; the notice goes out in any case.
    QVERIFY(!QFile::exists(f.dir.filePath("Resources/TempBanList.dat")));
    QVERIFY(f.engine->profileText(Settings::BlackList).isEmpty());
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{kUin, "Вы были забанены за флуд на 3 дней"}}));
}

void TestAntiFlood::stampParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time");
    QTest::newRow("written") << "16:45:56" << t("16:45:56");
    QTest::newRow("one-digit hour") << "9:05:03" << t("09:05:03");
    QTest::newRow("hour 24") << "24:00:00" << QTime();
    QTest::newRow("no seconds") << "16:45" << QTime();
    QTest::newRow("sign") << "+1:05:03" << QTime();
    QTest::newRow("date") << "05.03.2024" << QTime();
    QTest::newRow("empty") << "" << QTime();
}

void TestAntiFlood::stampParsing()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    QCOMPARE(antiflood::FloodStamps::parse(text).value_or(QTime()), time);
}

void TestAntiFlood::filtering_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("withCase");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    const QStringList bad{"дурак"};
    QTest::newRow("capital first letter, case ignored") << bad << true << false << "Дурак ты, Вася" << "*** ты, Вася";
    QTest::newRow("case respected") << bad << true << true << "Дурак и дурак" << "Дурак и ***";
    QTest::newRow("deleted") << bad << false << false << "сам ДУРАК!" << "сам !";
    QTest::newRow("inside a word") << bad << true << false << "дурачок, дураки" << "дурачок, ***и";
    QTest::newRow("phrase with blanks") << QStringList{" плохо "} << true << false << "очень плохо вышло" << "очень***вышло";
    QTest::newRow("empty line matches nothing") << QStringList{""} << true << false << "текст" << "текст";
    QTest::newRow("every word in turn") << QStringList{"ab", "c"} << true << false << "abcd" << "******d";
}

void TestAntiFlood::filtering()
{
    QFETCH(QStringList, words);
    QFETCH(bool, replace);
    QFETCH(bool, withCase);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(antiflood::WordFilter::filtered(text, words, replace, "***", withCase ? Qt::CaseSensitive : Qt::CaseInsensitive),
             result);
}

void TestAntiFlood::filterPenaltiesOnlyWhenChanged()
{
    Fixture f;
    f.filter->setWords({"кот"});
    for (const auto &[column, value] : QList<QPair<store::Column, QVariant>>{
             {Settings::WordFilter, true}, {Settings::FilterReplace, true}, {Settings::FilterReplaceText, "КОТ"},
             {Settings::KickUserFilter, true}, {Settings::FilterChangeRate, true}, {Settings::FilterChangeRateValue, 4}})
        QVERIFY(f.engine->setProfileValue(column, value));

    // Unchanged (a replacement of equal length would be possible): rating and room stay.
    QCOMPARE(f.filter->apply("пёс", kUin), QString("пёс"));
    QCOMPARE(f.engine->users().row(kUin).integer(Users::Rate), 10);
    QVERIFY(f.engine->isInOnlineList(kUin));
    QVERIFY(f.take().isEmpty());

    // The replacement holds the word: inserted once per occurrence, and the filter ends.
    QCOMPARE(f.filter->apply("кот и кот", kUin), QString("КОТ и КОТ"));
    const store::Row row = f.engine->users().row(kUin);
    QCOMPARE(row.integer(Users::Rate), 6);
    QCOMPARE(row.integer(Users::Room), 0);
    QVERIFY(!f.engine->isInOnlineList(kUin));
    QCOMPARE(f.take(), (QList<QPair<quint32, QString>>{{kUin, f.engine->profileText(Settings::sAutoKickMsg)}}));

    // A sender without a Users row: filtered, nothing else.
    QCOMPARE(f.filter->apply("кот", 700099), QString("КОТ"));
    QVERIFY(f.take().isEmpty());
}

QTEST_GUILESS_MAIN(TestAntiFlood)
#include "tst_antiflood.moc"
