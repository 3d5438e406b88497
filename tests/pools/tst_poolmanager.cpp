// The account pools with fake clients: the pool list and its file, which pool serves a user and
// when a full pool refuses him, connecting, the reconnect policy, the event handlers and status.

#include <QFile>

#include "bot/engine/fakeclock.h"
#include "bot/engine/statistics.h"
#include "bot/pools/autostatuschanger.h"
#include "bot/pools/owndetails.h"
#include "bot/pools/poollistmodel.h"
#include "bot/pools/poolfile.h"
#include "bot/icq/oscarclient.h"
#include "bot/pools/retryschedule.h"
#include "bot/pools/statustable.h"
#include "pools/poolfixture.h"
#include "tests/support/oscar/oscarserver.h"

#include <QSignalSpy>

using mervok::pools::PoolManager;
using mervok::pools::PoolOptions;
using mervok::pools::RetrySchedule;
using mervok::pools::StatusTable;

namespace {

const QByteArray kTwoPools = "111=one=pw\xC2\xA6" "2\r\n222=two\xC2\xA6" "25\r\n";

QHash<QString, QByteArray> twoPools()
{
    return {{QStringLiteral("Resources/PoolList.dat"), kTwoPools}};
}

const QString kRejected = QStringLiteral("Connection failed. Your ICQ number or password was rejected.");

} // namespace

class TestPoolManager : public QObject
{
    Q_OBJECT

private slots:
    // --- The pool list and its file -------------------------------------------------------------

    void firstStartCreatesTheDefaultPool()
    {
        PoolFixture f;
        QCOMPARE(f.pools->poolCount(), 1);
        const PoolManager::Row r = f.pools->row(0);
        // Bot UIN and Bot Password of the new database's profile.
        QCOMPARE(r.uin, quint32(f.engine->profileInt(mervok::store::Settings::BotUIN)));
        const QString password = f.engine->profileText(mervok::store::Settings::BotPassword);
        QCOMPARE(r.password, password);
        QCOMPARE(r.limit, 25);
        QCOMPARE(r.picture, PoolManager::kPictureCreated);
        QCOMPARE(f.pools->client(r.uin)->objectName(), QStringLiteral("icq_%1").arg(r.uin));
        QCOMPARE(f.logged(QStringLiteral("Пул %1 успешно создан").arg(r.uin)), 1);
        QCOMPARE(f.logged(QStringLiteral("Создание пула из учетной записи по умолчанию.")), 1);

        f.engine->shutdown();
        QCOMPARE(f.read(QStringLiteral("Resources/PoolList.dat")),
                 (QString::number(r.uin) + u'=' + password + QStringLiteral("¦25\r\n")).toUtf8());
        QCOMPARE(QFile::permissions(f.dir.filePath(QStringLiteral("Resources/PoolList.dat")))
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QVERIFY(QFile::exists(f.dir.filePath(QStringLiteral("DB1.sqlite"))));
        QCOMPARE(QFile::permissions(f.dir.filePath(QStringLiteral("DB1.sqlite")))
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        f.engine.reset();

        // An existing database keeps the mode its operator gave it.
        const QString db = f.dir.filePath(QStringLiteral("DB1.sqlite"));
        const QFileDevice::Permissions chosen =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadUser
            | QFileDevice::WriteUser;
        QVERIFY(QFile::setPermissions(db, chosen));
        const QFileDevice::Permissions before = QFile::permissions(db);
        f.start();
        QCOMPARE(QFile::permissions(db), before);
        f.engine->shutdown();
        QCOMPARE(QFile::permissions(db), before);
    }

    void fileLoadsInOrderAndSurvivesARestart()
    {
        PoolFixture f(twoPools());
        QCOMPARE(f.pools->poolCount(), 2);
        QCOMPARE(f.pools->row(0).uin, 111u);
        QCOMPARE(f.pools->row(0).password, QStringLiteral("one=pw"));
        QCOMPARE(f.pools->row(0).limit, 2);
        QCOMPARE(f.pools->row(1).uin, 222u);
        QCOMPARE(f.logged(QStringLiteral("Создание пула из учетной записи по умолчанию.")), 0);
        f.restart();
        QCOMPARE(f.read(QStringLiteral("Resources/PoolList.dat")), kTwoPools);
        QCOMPARE(f.pools->poolCount(), 2);
    }

    // The Pools section comes from the engine's settings and goes back into them at shutdown.
    void poolsSectionTravelsWithTheSettingsFile()
    {
        PoolFixture f({{QStringLiteral("Settings.ini"),
                        "[Pools]\r\nIgnoreUserOnPoolLimit=1\r\nMsgPoolLimit=\xD0\x9F\xD0\xBE\xD0\xB7\xD0\xB6\xD0\xB5\r\n"}});
        QVERIFY(f.pools->options().ignoreUserOnPoolLimit);
        QCOMPARE(f.pools->options().msgPoolLimit, QStringLiteral("Позже"));
        f.pools->options().ignoreUserOnPoolLimit = false;
        f.pools->options().sendMsgToIgnoredUserFromPool = true;
        f.pools->options().msgPoolLimit = QStringLiteral("Мест нет");
        f.restart();
        QVERIFY(!f.pools->options().ignoreUserOnPoolLimit);
        QVERIFY(f.pools->options().sendMsgToIgnoredUserFromPool);
        QCOMPARE(f.pools->options().msgPoolLimit, QStringLiteral("Мест нет"));
    }

    void uptimeCountsWhileAPoolIsOnline()
    {
        PoolFixture f(twoPools());
        const auto uptime = [&f] { return f.engine->statistics().counters().uptimeSeconds; };
        f.clock->advance(3000);
        QCOMPARE(uptime(), 0);
        f.fake(222)->goOnline();
        f.clock->advance(3000);
        QCOMPARE(uptime(), 3);
        f.fake(222)->drop();
        f.clock->advance(3000);
        QCOMPARE(uptime(), 3);
    }

    // The test window ties its users to the first pool of the list.
    void firstPoolForTheTestWindow()
    {
        PoolFixture f(twoPools());
        QVERIFY(f.engine->hooks().firstPoolUin);
        QCOMPARE(f.engine->hooks().firstPoolUin(), 111u);
        QVERIFY(f.pools->deletePool(111));
        QCOMPARE(f.engine->hooks().firstPoolUin(), 222u);
    }

    void addEditDelete()
    {
        PoolFixture f(twoPools());
        QStringList messages;
        connect(f.pools, &PoolManager::consoleMessage, this, [&](const QString &m) { messages.append(m); });

        QCOMPARE(f.pools->addPool(111, QStringLiteral("x"), 5), PoolManager::AddResult::AlreadyThere);
        QCOMPARE(messages, QStringList{QStringLiteral("Пул с таким UIN-ом уже создан.")});
        QCOMPARE(f.pools->poolCount(), 2);
        QCOMPARE(f.pools->addPool(333, QStringLiteral("three"), 7), PoolManager::AddResult::Added);

        // A new password marks the row offline; the client takes the new UIN and password.
        f.fake(111)->goOnline();
        QCOMPARE(f.pools->row(0).picture, PoolManager::kPictureOnline);
        QVERIFY(f.pools->editPool(111, 444, QStringLiteral("new"), 9));
        QCOMPARE(f.pools->row(0).uin, 444u);
        QCOMPARE(f.pools->row(0).picture, PoolManager::kPictureOffline);
        QCOMPARE(f.fake(444)->settings().uin, 444u);
        QCOMPARE(f.fake(444)->settings().password, QStringLiteral("new"));
        QCOMPARE(f.fake(444)->objectName(), QStringLiteral("icq_444"));
        // The editor writes the file at once.
        QCOMPARE(f.read(QStringLiteral("Resources/PoolList.dat")),
                 QByteArray("444=new\xC2\xA6" "9\r\n222=two\xC2\xA6" "25\r\n333=three\xC2\xA6" "7\r\n"));
        // The same password keeps the picture.
        f.fake(222)->goOnline();
        QVERIFY(f.pools->editPool(222, 222, QStringLiteral("two"), 30));
        QCOMPARE(f.pools->row(1).picture, PoolManager::kPictureOnline);
        // Renaming onto another pool's UIN would leave two rows nobody can tell apart.
        QVERIFY(!f.pools->editPool(222, 333, QStringLiteral("two"), 30));

        QVERIFY(f.pools->deletePool(333));
        QVERIFY(!f.pools->hasPool(333));
        QVERIFY(!f.pools->deletePool(333));
    }

    void listModelFollowsThePools()
    {
        using mervok::pools::PoolListModel;
        PoolFixture f(twoPools());
        PoolListModel model(*f.pools);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0, PoolListModel::UinColumn)).toString(), QStringLiteral("111"));
        QCOMPARE(model.data(model.index(0, PoolListModel::LimitColumn)).toString(), QStringLiteral("2"));
        f.addUser(5000, 1, 1, 111);
        f.pools->refreshPoolCounts();
        QCOMPARE(model.data(model.index(0, PoolListModel::UsersColumn)).toString(), QStringLiteral("1"));
        f.fake(111)->goOnline();
        QCOMPARE(model.data(model.index(0, 0), PoolListModel::PictureRole).toInt(), PoolManager::kPictureOnline);
        f.pools->addPool(333, QStringLiteral("x"), 3);
        QCOMPARE(model.rowCount(), 3);
        // The password is offered under no role.
        for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole), int(Qt::UserRole)}) {
            for (int c = 0; c < model.columnCount(); ++c)
                QVERIFY(model.data(model.index(0, c), role).toString() != QStringLiteral("one=pw"));
        }
    }

    void saveWritesNothingWithoutFileAndPools()
    {
        PoolFixture f;
        QVERIFY(f.pools->deletePool(f.pools->row(0).uin));
        f.engine->shutdown();
        QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("Resources/PoolList.dat"))));
        f.engine.reset();
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("password333");

        QTest::newRow("empty") << QByteArray() << 0 << QStringLiteral("Текстовый файл пуст.") << QString();
        QTest::newRow("new and known")
            << QByteArray("333;pw;with;semicolons\r\n111;other\r\n444;x\r\n")
            << 2 << QStringLiteral("Импорт из текстового файла завершен! Добавлено 2 номеров.")
            << QStringLiteral("pw;with;semicolons");
        QTest::newRow("only known and junk") << QByteArray("111;a\nnot a line\n;b\n") << 0 << QString() << QString();
    }

    void import()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, added);
        QFETCH(QString, message);
        QFETCH(QString, password333);
        PoolFixture f(twoPools());
        f.write(QStringLiteral("import.txt"), file);
        int n = -1;
        QCOMPARE(f.pools->importFromTextFile(f.dir.filePath(QStringLiteral("import.txt")), &n), message);
        QCOMPARE(n, added);
        QCOMPARE(f.pools->poolCount(), 2 + added);
        QCOMPARE(f.pools->row(0).password, QStringLiteral("one=pw")); // a known UIN is left alone
        if (added) {
            QCOMPARE(f.pools->row(f.pools->indexOf(333)).password, password333);
            QCOMPARE(f.pools->row(f.pools->indexOf(333)).limit, 25);
            QVERIFY(f.read(QStringLiteral("Resources/PoolList.dat")).contains("333="));
        }
    }

    // --- Users and pools ----------------------------------------------------------------------

    void poolClientOfAUser()
    {
        PoolFixture f(twoPools());
        f.addUser(5001, 1, 1, 222);
        f.addUser(5002, 2, 1, 0);
        f.addUser(5003, 3, 1, 999); // a pool that is gone
        QCOMPARE(f.pools->getPoolClient(5001), f.pools->client(222));
        QCOMPARE(f.pools->getPoolClient(5002), nullptr);
        QCOMPARE(f.pools->getPoolClient(5003), nullptr);
        // Without a row: the first pool until the sender wrote to one.
        QCOMPARE(f.pools->getPoolClient(6000), f.pools->client(111));
        f.pools->setUserPool(6000, 222);
        f.pools->setUserPool(6000, 111);
        f.pools->setUserPool(6000, 222);
        QCOMPARE(f.pools->pendingPools(), QStringList{QStringLiteral("6000=222")}); // the last pool, once
        QCOMPARE(f.pools->getPoolClient(6000), f.pools->client(222));
        f.pools->deletePool(222);
        QCOMPARE(f.pools->getPoolClient(6000), nullptr);
        QCOMPARE(f.pools->takePendingPool(6000), 222u);
        QVERIFY(f.pools->pendingPools().isEmpty());
        // A row: ParentICQ is written.
        f.pools->setUserPool(5002, 111);
        QCOMPARE(f.parentIcq(5002), 111);
        QVERIFY(f.pools->pendingPools().isEmpty());
    }

    void poolLimit_data()
    {
        QTest::addColumn<int>("othersInRooms");
        QTest::addColumn<int>("senderRoom");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qlonglong>("parentAfter");
        QTest::addColumn<bool>("notified");

        // Pool 111 has the limit 2; the sender belongs to it.
        QTest::newRow("room for him") << 1 << -1 << false << false << true << 111ll << false;
        QTest::newRow("lobby does not count") << 1 << 0 << false << false << true << 111ll << false;
        QTest::newRow("full, silent") << 2 << -1 << false << false << false << 111ll << false;
        QTest::newRow("full, sender in a room himself") << 1 << 1 << false << false << false << 111ll << false;
        QTest::newRow("full, notified") << 2 << -1 << false << true << false << 111ll << true;
        QTest::newRow("full, ignored") << 2 << -1 << true << false << false << 0ll << false;
        QTest::newRow("full, ignored and notified") << 2 << -1 << true << true << false << 0ll << true;
    }

    void poolLimit()
    {
        QFETCH(int, othersInRooms);
        QFETCH(int, senderRoom);
        QFETCH(bool, ignore);
        QFETCH(bool, notify);
        QFETCH(bool, accepted);
        QFETCH(qlonglong, parentAfter);
        QFETCH(bool, notified);

        PoolFixture f(twoPools());
        f.pools->options().ignoreUserOnPoolLimit = ignore;
        f.pools->options().sendMsgToIgnoredUserFromPool = notify;
        for (int i = 0; i < othersInRooms; ++i)
            f.addUser(7000 + i, 10 + i, 1, 111);
        f.addUser(7100, 20, 1, 222); // another pool's user counts for that pool only
        f.addUser(5000, 1, senderRoom, 111);
        f.fake(111)->goOnline();

        QCOMPARE(f.pools->acceptOnPool(5000), accepted);
        QCOMPARE(f.parentIcq(5000), parentAfter);
        const QList<QPair<quint32, QString>> expected =
            notified ? QList<QPair<quint32, QString>>{{5000u, QStringLiteral("Бот перегружен, попробуйте зайти позже.")}}
                     : QList<QPair<quint32, QString>>{};
        QCOMPARE(f.fake(111)->sent, expected);
        // The counts were refreshed on the way.
        QCOMPARE(f.pools->row(0).users, othersInRooms + (senderRoom > 0 ? 1 : 0));
        QCOMPARE(f.pools->row(1).users, 1);
        QCOMPARE(f.pools->usersOnPool(111), f.pools->row(0).users);
        QCOMPARE(f.pools->poolLimit(111), 2);
        QCOMPARE(f.pools->poolLimit(999), 0);

        if (ignore) {
            // His next message is accepted and ties him to the pool he wrote to.
            f.fake(222)->goOnline();
            emit f.fake(222)->messageReceived(QStringLiteral("привет"), 5000);
            QCOMPARE(f.parentIcq(5000), 222);
        }
    }

    void userOfADeletedPoolIsServedAgain()
    {
        PoolFixture f(twoPools());
        f.addUser(5000, 1, -1, 999);
        QVERIFY(f.pools->acceptOnPool(5000));
    }

    void messageEventEntersThePipeline()
    {
        PoolFixture f(twoPools());
        f.setProfile(QStringLiteral("sNeedReg"), QStringLiteral("Зарегистрируйтесь"));
        f.fake(111)->goOnline();
        f.fake(222)->goOnline();
        // An unknown sender gets the answer from the pool he wrote to.
        emit f.fake(222)->messageReceived(QStringLiteral("привет"), 6000);
        QCOMPARE(f.fake(111)->sent.size(), 0);
        QCOMPARE(f.fake(222)->sent.size(), 1);
        QCOMPARE(f.fake(222)->sent.first().first, 6000u);
        QVERIFY(f.fake(222)->sent.first().second.startsWith(QStringLiteral("Зарегистрируйтесь")));
        QCOMPARE(f.pools->pendingPools(), QStringList{QStringLiteral("6000=222")});
        emit f.fake(111)->messageReceived(QStringLiteral("привет"), 6000);
        QCOMPARE(f.fake(111)->sent.size(), 1);
        QCOMPARE(f.pools->pendingPools(), QStringList{QStringLiteral("6000=111")});

        // A registered user of a full pool is refused before processing: nothing is answered.
        for (int i = 0; i < 2; ++i)
            f.addUser(7000 + i, 10 + i, 1, 111);
        f.addUser(5000, 1, -1, 111);
        f.fake(111)->sent.clear();
        emit f.fake(111)->messageReceived(QStringLiteral("привет"), 5000);
        QCOMPARE(f.fake(111)->sent.size(), 0);
    }

    // --- Connecting -------------------------------------------------------------------------

    void connectActionLogsInEveryPool_data()
    {
        QTest::addColumn<bool>("webAware");
        QTest::addColumn<int>("status");
        QTest::addColumn<uint>("code");
        QTest::newRow("online, web aware") << true << 0 << 0x00030000u;
        QTest::newRow("online, not web aware") << false << 0 << 0x10000000u;
        QTest::newRow("evil, web aware") << true << 2 << 0x10033000u;
        QTest::newRow("away, not web aware") << false << 7 << 0x10000001u;
        QTest::newRow("do not disturb") << true << 10 << 0x10030002u;
    }

    void connectActionLogsInEveryPool()
    {
        QFETCH(bool, webAware);
        QFETCH(int, status);
        QFETCH(uint, code);
        PoolFixture f(twoPools());
        f.pools->options().webAware = webAware;
        f.pools->options().setServerAddress(QStringLiteral("127.0.0.1:5191"));
        f.pools->statusChoice().status = status;
        f.pools->statusChoice().birthday = true;
        f.setProfile(QStringLiteral("SafeEnter"), false);
        f.setProfile(QStringLiteral("SendTyping"), true);
        f.setProfile(QStringLiteral("PlainText"), true);
        f.fake(222)->goOnline(); // already online: not logged in again

        QVERIFY(f.pools->connectAction());
        QCOMPARE(f.fake(111)->logins.size(), 1);
        QCOMPARE(f.fake(222)->logins.size(), 0);
        const FakeIcqClient::Login &l = f.fake(111)->logins.first();
        QCOMPARE(l.statusCode, quint32(code));
        QVERIFY(l.birthday);
        QCOMPARE(l.settings.icqServer, QStringLiteral("127.0.0.1"));
        QCOMPARE(l.settings.icqPort, quint16(5191));
        QCOMPARE(l.settings.password, QStringLiteral("one=pw"));
        QVERIFY(!l.settings.secureLogin);
        QVERIFY(l.settings.typingNotifications);
        QVERIFY(l.settings.convertToPlaintext);
        QCOMPARE(f.logged(QStringLiteral("111: Подключение...")), 1);
        QCOMPARE(f.pools->statusLabel(), QStringLiteral("Подключение..."));
    }

    void selfCheckGatesEveryConnection()
    {
        PoolFixture f(twoPools());
        int checks = 0;
        f.pools->setSelfCheck([&] {
            ++checks;
            return false;
        });
        QVERIFY(!f.pools->connectAction());
        f.pools->toggleFromToolbar(111);
        QCOMPARE(checks, 2);
        QCOMPARE(f.fake(111)->logins.size(), 0);
        QCOMPARE(f.fake(222)->logins.size(), 0);

        f.pools->setSelfCheck([] { return true; });
        f.pools->toggleFromToolbar(111);
        QCOMPARE(f.fake(111)->logins.size(), 1);
        QCOMPARE(f.fake(111)->logins.first().statusCode, StatusTable::statusCodeOf(0));
        QCOMPARE(f.logged(QStringLiteral("111: Подключение...")), 1);
        // The button of an online pool disconnects it.
        f.fake(111)->goOnline();
        f.pools->toggleFromToolbar(111);
        QCOMPARE(f.logged(QStringLiteral("111: Отключение...")), 1);
        QCOMPARE(f.fake(111)->logOffs, 1);
        QVERIFY(!f.fake(111)->loggedIn());
    }

    void loginAndLogOffShowTheState()
    {
        PoolFixture f(twoPools());
        f.setProfile(QStringLiteral("Bot Name"), QStringLiteral("Чатик"));
        f.pools->statusChoice().status = 4;
        f.pools->statusChoice().xStatus = 5;
        f.pools->statusChoice().xStatusText = QString(60, u'я');
        QList<quint32> online;
        connect(f.pools, &PoolManager::poolLoggedIn, this, [&](quint32 uin) { online.append(uin); });

        f.fake(111)->goOnline();
        QCOMPARE(f.logged(QStringLiteral("ICQ 111: Подключено")), 1);
        QCOMPARE(f.pools->row(0).picture, PoolManager::kPictureOnline);
        QCOMPARE(f.pools->statusLabel(), QStringLiteral("Дома"));
        QCOMPARE(f.fake(111)->xStatus(), 5);
        QCOMPARE(f.pools->xStatusLabel(), (QStringLiteral("Пиво [") + QString(60, u'я')).left(50));
        QCOMPARE(f.pools->title(), QStringLiteral("Чатик - Mervok"));
        QVERIFY(f.pools->loggedInMark());
        QCOMPARE(online, QList<quint32>{111});

        f.pools->disconnectAction();
        QCOMPARE(f.logged(QStringLiteral("111: Отключен.")), 1);
        QCOMPARE(f.logged(QStringLiteral("222: Отключен.")), 1);
        QCOMPARE(f.logged(QStringLiteral("ICQ 111: Отключено")), 1);
        QCOMPARE(f.pools->row(0).picture, PoolManager::kPictureOffline);
        QCOMPARE(f.pools->statusLabel(), QStringLiteral("Отключен"));
        QCOMPARE(f.pools->xStatusLabel(), QStringLiteral("Без X-статуса"));
        QCOMPARE(f.pools->title(), PoolManager::defaultTitle());
        QVERIFY(!f.pools->loggedInMark());
        QVERIFY(f.pools->manualDisconnectMark());
        QCOMPARE(f.fake(111)->logOffs, 1);
        QCOMPARE(f.fake(222)->logOffs, 1);
    }

    // --- Reconnecting -------------------------------------------------------------------------

    void dropReconnects_data()
    {
        QTest::addColumn<bool>("reconnect");
        QTest::addColumn<bool>("wasOnline");
        QTest::addColumn<int>("logins");
        QTest::newRow("on, after a login") << true << true << 1;
        QTest::newRow("off") << false << true << 0;
        QTest::newRow("on, never logged in") << true << false << 0;
    }

    void dropReconnects()
    {
        QFETCH(bool, reconnect);
        QFETCH(bool, wasOnline);
        QFETCH(int, logins);
        PoolFixture f(twoPools());
        f.pools->options().reconnect = reconnect;
        f.pools->statusChoice().status = 9;
        if (wasOnline)
            f.fake(111)->goOnline();
        const QDateTime before = f.clock->now();
        f.fake(111)->drop();
        QCOMPARE(f.fake(111)->logins.size(), logins);
        QCOMPARE(f.logged(QStringLiteral("111: Соединение разорвано. Переподключение (1)...")), logins);
        QCOMPARE(f.pools->statusLabel(), QStringLiteral("111: Соединение разорвано"));
        QCOMPARE(f.pools->row(0).picture, PoolManager::kPictureOffline);
        QCOMPARE(f.sounds, QStringList{QStringLiteral("Failed.wav")});
        if (logins) {
            QCOMPARE(before.msecsTo(f.clock->now()), PoolManager::kReconnectWaitMs);
            QCOMPARE(f.fake(111)->logins.first().statusCode, StatusTable::statusCodeOf(9) | 0x10000000u);
            QVERIFY(!f.fake(111)->logins.first().birthday);
            QVERIFY(f.fake(111)->disconnects >= 1);
        }
    }

    void reconnectCountGivesOneAttemptMore()
    {
        PoolFixture f(twoPools());
        f.pools->options().reconnect = true;
        f.pools->options().reconnectCount = 10;
        f.fake(111)->goOnline();
        // Every attempt is dropped again at once.
        f.fake(111)->onLogin = [](FakeIcqClient &c) { c.drop(); };
        f.fake(111)->drop();
        QCOMPARE(f.fake(111)->logins.size(), 11);
        QCOMPARE(f.logged(QStringLiteral("111: Соединение разорвано. Переподключение (11)...")), 1);
        QCOMPARE(f.logged(QStringLiteral("111: Соединение разорвано. Переподключение (12)...")), 0);
        QCOMPARE(f.logged(QStringLiteral("111: Соединение разорвано. Исчерпано кол-во попыток подключения.")), 1);
        QCOMPARE(f.pools->reconnectCounter(), 11);

        // A successful login starts the count again.
        f.fake(111)->onLogin = nullptr;
        f.fake(111)->goOnline();
        QCOMPARE(f.pools->reconnectCounter(), 0);
    }

    void errorReconnects_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("reconnectOnError");
        QTest::addColumn<bool>("wasOnline");
        QTest::addColumn<int>("logins");
        QTest::newRow("socket error after a login") << "Connection refused" << true << true << 1;
        QTest::newRow("option off") << "Connection refused" << false << true << 0;
        QTest::newRow("before any login") << "Connection refused" << true << false << 0;
        QTest::newRow("unresolvable host before any login") << "Could not resolve host" << true << false << 1;
    }

    void errorReconnects()
    {
        QFETCH(QString, error);
        QFETCH(bool, reconnectOnError);
        QFETCH(bool, wasOnline);
        QFETCH(int, logins);
        PoolFixture f(twoPools());
        f.pools->options().reconnectOnError = reconnectOnError;
        if (wasOnline)
            f.fake(111)->goOnline();
        const QDateTime before = f.clock->now();
        f.fake(111)->fail(error);
        QCOMPARE(f.logged(QStringLiteral("111: Ошибка (") + error + u')'), 1);
        QCOMPARE(f.sounds, QStringList{QStringLiteral("Error.wav")});
        QCOMPARE(f.fake(111)->logins.size(), logins);
        QCOMPARE(f.logged(QStringLiteral("Соединение разорвано. Переподключение (1)...")), logins);
        QVERIFY(f.errors.isEmpty());
        if (logins) {
            QCOMPARE(before.msecsTo(f.clock->now()), PoolManager::kErrorWaitMs + PoolManager::kReconnectWaitMs);
            QCOMPARE(f.pools->statusLabel(), QStringLiteral("Ошибка (") + error + u')');
        }
        // After an error a drop is not this pool's to handle until it logs in again.
        f.pools->options().reconnect = true;
        const int before2 = f.fake(111)->logins.size();
        f.fake(111)->drop();
        QCOMPARE(f.fake(111)->logins.size(), before2);
    }

    void errorReconnectsStopAfterTheCount()
    {
        PoolFixture f(twoPools());
        f.pools->options().reconnectOnError = true;
        f.pools->options().reconnectCount = 2;
        f.fake(111)->goOnline();
        f.fake(111)->onLogin = [](FakeIcqClient &c) { c.fail(QStringLiteral("Connection refused")); };
        f.fake(111)->fail(QStringLiteral("Connection refused"));
        QCOMPARE(f.fake(111)->logins.size(), 3);
        QCOMPARE(f.logged(QStringLiteral("Соединение разорвано. Исчерпано кол-во попыток подключения.")), 1);
    }

    void rejectedPasswordGivesOneEntryAndNoReconnect()
    {
        PoolFixture f(twoPools());
        f.pools->options().reconnectOnError = true;
        f.pools->options().reconnect = true;
        f.fake(222)->goOnline(); // the logged-in mark is set
        f.fake(111)->fail(kRejected);
        QCOMPARE(f.fake(111)->logins.size(), 0);
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(f.errors.first().first, -1);
        QCOMPARE(f.errors.first().second,
                 QStringLiteral("[111]: Не удалось подключиться. Неверный UIN или пароль, если же эти данные верны,"
                                "<br>     то необходимо <a href=\"securelogin\">[отключить]</a> \"Безопасный вход\" в "
                                "настройках, и <a href=\"securelogin_restart\">[перезапустить]</a> программу (не "
                                "обязательно)."));
        QCOMPARE(f.errorSources.first(), QStringLiteral("111"));
        QCOMPARE(f.pools->statusLabel(), QStringLiteral("Ошибка (Не удалось подключиться. Неверный UIN или пароль / "
                                                        "Включен \"Безопасный вход\")"));
        QCOMPARE(f.logged(QStringLiteral("111: Ошибка (") + kRejected + u')'), 1);
    }

    void operatorDisconnectDuringTheWaitStopsTheReconnect()
    {
        PoolFixture f(twoPools());
        f.pools->options().reconnect = true;
        f.fake(111)->goOnline();
        f.clock->schedule(600, [&] { f.pools->disconnectAction(); });
        f.fake(111)->drop();
        QCOMPARE(f.fake(111)->logins.size(), 0);
        QVERIFY(f.sounds.isEmpty()); // no failure sound for a disconnect the operator asked for
    }

    void passwordsStayOutOfLogsAndErrors()
    {
        const QByteArray secret = "S3cr3t-pw";
        PoolFixture f({{QStringLiteral("Resources/PoolList.dat"), "111=" + secret + "\xC2\xA6" "25\r\n"}});
        f.pools->options().reconnectOnError = true;
        QVERIFY(f.pools->connectAction());
        f.fake(111)->fail(kRejected);
        f.pools->editPool(111, 111, QString::fromLatin1(secret) + u'2', 25);
        f.pools->addPool(111, QString::fromLatin1(secret), 25);
        f.pools->deletePool(111);
        for (const QString &line : std::as_const(f.log))
            QVERIFY2(!line.contains(QString::fromLatin1(secret)), qPrintable(line));
        for (const auto &e : std::as_const(f.errors))
            QVERIFY2(!e.second.contains(QString::fromLatin1(secret)), qPrintable(e.second));
    }

    // Without a window a pool comes back however long the server was gone: after a drop, after an
    // error, and when the server was down at the start; the delay doubles from 5 s to 5 minutes.
    void headlessReconnectsForEver_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<qint64>("outageMs");
        QTest::newRow("drop, 2 minutes") << "drop" << qint64(2 * 60 * 1000);
        QTest::newRow("down at the start, 2 minutes") << "start" << qint64(2 * 60 * 1000);
        QTest::newRow("error after a login, an hour") << "error" << qint64(60 * 60 * 1000);
    }

    void headlessReconnectsForEver()
    {
        QFETCH(QString, event);
        QFETCH(qint64, outageMs);
        PoolFixture f(twoPools(), false);
        f.headless = true;
        bool down = event == u"start";
        f.onLogin = [&down](FakeIcqClient &c) {
            if (down)
                c.fail(QStringLiteral("Connection failed: Connection refused"));
            else
                c.goOnline();
        };
        f.start();
        QVERIFY(f.pools->options().reconnectForever);
        QTRY_COMPARE(f.fake(111)->logins.size(), 1); // the bot connects once its loop runs
        if (!down) {
            QVERIFY(f.fake(111)->loggedIn());
            down = true;
            if (event == u"drop")
                f.fake(111)->drop();
            else
                f.fake(111)->fail(QStringLiteral("Connection failed: Connection refused"));
        }
        const QDateTime wentDown = f.clock->now();
        while (wentDown.msecsTo(f.clock->now()) < outageMs)
            f.clock->advance(1000);
        down = false;
        const int attemptsWhileDown = int(f.fake(111)->logins.size()) - 1; // less the first login
        const QDateTime cameBack = f.clock->now();
        while (!f.fake(111)->loggedIn() && cameBack.msecsTo(f.clock->now()) <= 5 * 60 * 1000)
            f.clock->advance(1000);
        QVERIFY(f.fake(111)->loggedIn());
        QVERIFY(f.fake(222)->loggedIn());
        QVERIFY(!f.pools->retryPlanned(111));
        const int attempts = int(f.fake(111)->logins.size()) - 1;
        QVERIFY(attempts > attemptsWhileDown);
        if (outageMs > 30 * 60 * 1000)
            QVERIFY2(attempts > 11, qPrintable(QString::number(attempts))); // the window's count gives up there
        // Every attempt said when it comes, the delays growing to their longest and no further.
        const PoolOptions &o = f.pools->options();
        for (int n = 1; n <= attempts; ++n) {
            const qint64 delay = RetrySchedule::delayOf(n, o.reconnectFirstDelayMs, o.reconnectLongestDelayMs);
            QVERIFY(delay <= 5 * 60 * 1000);
            QCOMPARE(f.logged(QStringLiteral("111: Соединение разорвано. Переподключение (%1) через %2 с...")
                                  .arg(n)
                                  .arg(delay / 1000)),
                     1);
        }
        QCOMPARE(RetrySchedule::delayOf(1, o.reconnectFirstDelayMs, o.reconnectLongestDelayMs), 5000);
        QCOMPARE(f.logged(QStringLiteral("Исчерпано кол-во попыток подключения.")), 0);
        QVERIFY(f.errors.isEmpty());

        // Online again: the next outage starts from the first delay.
        f.fake(111)->drop();
        QCOMPARE(f.logged(QStringLiteral("111: Соединение разорвано. Переподключение (1) через 5 с...")), 2);
    }

    void headlessRejectedPasswordStopsThePool()
    {
        PoolFixture f(twoPools(), false);
        f.headless = true;
        f.start();
        f.fake(111)->onLogin = [](FakeIcqClient &c) { c.fail(kRejected); };
        f.fake(222)->onLogin = [](FakeIcqClient &c) { c.goOnline(); };
        QTRY_COMPARE(f.fake(111)->logins.size(), 1);
        f.clock->advance(60 * 60 * 1000);
        QCOMPARE(f.fake(111)->logins.size(), 1);
        QVERIFY(!f.pools->retryPlanned(111));
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(f.logged(QStringLiteral("111: Ошибка (") + kRejected + u')'), 1);
        QCOMPARE(f.logged(QStringLiteral("Переподключение")), 0);
        QVERIFY(f.fake(222)->loggedIn());
        // The operator disconnecting stops what is planned for the others too.
        f.fake(222)->drop();
        QVERIFY(f.pools->retryPlanned(222));
        f.pools->disconnectAction();
        QVERIFY(!f.pools->retryPlanned(222));
        f.clock->advance(60 * 60 * 1000);
        QCOMPARE(f.fake(222)->logins.size(), 1);
    }

    // A pool without a password is never sent to the server: it is said once, with where to enter
    // it, and the other pools connect as usual.
    void noPasswordIsSaidAndNotTried_data()
    {
        QTest::addColumn<bool>("headless");
        QTest::newRow("window") << false;
        QTest::newRow("headless") << true;
    }

    void noPasswordIsSaidAndNotTried()
    {
        QFETCH(bool, headless);
        PoolFixture f({{QStringLiteral("Resources/PoolList.dat"), "1234567=\xC2\xA6" "25\r\n222=two\xC2\xA6" "25\r\n"}},
                      false);
        f.headless = headless;
        f.onLogin = [](FakeIcqClient &c) { c.goOnline(); };
        f.start();
        if (!headless)
            QVERIFY(f.pools->connectAction());
        QTRY_VERIFY(f.fake(222)->loggedIn());
        const QString text = QStringLiteral("1234567: Не задан пароль номера. Укажите его в \"Настройки → Список номеров\" или в "
                                            "файле Resources/PoolList.dat; номер не подключается.");
        QCOMPARE(f.logged(text), 1);
        QCOMPARE(f.fake(1234567)->logins.size(), 0);
        QCOMPARE(f.logged(QStringLiteral("1234567: Подключение...")), 0);
        f.clock->advance(60 * 60 * 1000);
        QCOMPARE(f.fake(1234567)->logins.size(), 0);
        QCOMPARE(f.logged(text), 1);
        QCOMPARE(f.logged(QStringLiteral("1234567: Соединение разорвано")), 0);
    }

    // Two pools of one bot writing to each other would answer for ever.
    void ownAccountsAreIgnored()
    {
        PoolFixture f(twoPools());
        f.setProfile(QStringLiteral("sNeedReg"), QStringLiteral("Зарегистрируйтесь"));
        f.fake(111)->goOnline();
        f.fake(222)->goOnline();
        emit f.fake(222)->messageReceived(QStringLiteral("Зарегистрируйтесь"), 111);
        QVERIFY(f.fake(111)->sent.isEmpty());
        QVERIFY(f.fake(222)->sent.isEmpty());
        QVERIFY(f.pools->pendingPools().isEmpty());
        QCOMPARE(f.logged(QStringLiteral("Сообщение от собственного номера 111 пулу 222 пропущено")), 1);
        emit f.fake(222)->messageReceived(QStringLiteral("привет"), 6000);
        QCOMPARE(f.fake(222)->sent.size(), 1); // anyone else is answered

        // Nor do they answer each other's authorization requests with requests of their own.
        f.setProfile(QStringLiteral("Autorization"), true);
        emit f.fake(111)->authRequest(222, QStringLiteral("пусти"));
        QVERIFY(f.fake(111)->authRequests.isEmpty());
        QCOMPARE(f.logged(QStringLiteral("Запрос авторизации от собственного номера 222 пулу 111 пропущен")), 1);
        emit f.fake(111)->authRequest(6000, QStringLiteral("пусти"));
        QCOMPARE(f.fake(111)->authRequests.size(), 1);
    }

    // A large pool list gets the settings once, after the last line, and is announced once.
    void loadingAListAppliesTheSettingsOnce()
    {
        QByteArray file;
        for (int i = 0; i < 300; ++i)
            file += QByteArray::number(10000 + i) + "=pw\xC2\xA6" "25\r\n";
        PoolFixture f({{QStringLiteral("Resources/PoolList.dat"), file}});
        QCOMPARE(f.pools->poolCount(), 300);
        auto mostWrites = [&f] {
            int most = 0;
            for (const auto &c : std::as_const(f.made)) {
                if (c)
                    most = qMax(most, c->settingsWrites);
            }
            return most;
        };
        QVERIFY2(mostWrites() <= 3, qPrintable(QString::number(mostWrites())));
        QSignalSpy changed(f.pools, &PoolManager::poolsChanged);
        f.made.clear();
        f.pools->loadPools();
        QCOMPARE(f.pools->poolCount(), 300);
        QCOMPARE(changed.size(), 1);
        QVERIFY2(mostWrites() <= 3, qPrintable(QString::number(mostWrites())));
        QCOMPARE(f.pools->client(10299)->settings().secureLogin, f.engine->profileBool(mervok::store::Settings::SafeEnter));
        QCOMPARE(f.pools->indexOf(10150), 150);
    }

    // With real OSCAR clients against the loopback server: the login carries the chosen status and
    // X-status, and nothing sends them a second time.
    void statusIsSentOnceAtLogin()
    {
        using mervok::icq::testing::OscarServer;
        OscarServer server;
        QVERIFY(server.listen());
        server.setRateClasses(OscarServer::restedRateClasses());
        server.addAccount(111, QStringLiteral("one=pw"));
        server.addAccount(222, QStringLiteral("two"));
        server.addAccount(7000, QStringLiteral("user"));
        QList<quint32> routedFrom;
        connect(&server, &OscarServer::messageRouted, this,
                [&](quint32 from, quint32, const QString &, bool) { routedFrom.append(from); });
        PoolFixture f(twoPools(), false);
        f.clientFactory = [](QObject *parent) { return new mervok::icq::OscarClient(parent); };
        f.start();
        QVERIFY(f.pools->options().setServerAddress(QStringLiteral("127.0.0.1:%1").arg(server.port())));
        f.pools->statusChoice().status = 9;
        f.pools->statusChoice().xStatus = 5;
        QVERIFY(f.pools->connectAction());
        QTRY_VERIFY(server.isOnline(111) && server.isOnline(222));
        QTRY_VERIFY(f.pools->client(111)->loggedIn());
        QCOMPARE(f.logged(QStringLiteral("111: Вход выполнен с \"Безопасным входом\" (MD5)")), 1);
        // Something sent after the login arrives after anything the login sent.
        f.pools->client(111)->sendMessage(7000, QStringLiteral("после входа"));
        QTRY_VERIFY(routedFrom.contains(111u));
        QCOMPARE(server.snacLog(111).count(0x0001001E), 1);
        QCOMPARE(server.account(111)->status & 0xFFFF, StatusTable::statusCodeOf(9) & 0xFFFF);
        QCOMPARE(server.mood(111), QByteArray("icqmood4"));
        f.pools->disconnectAction();
    }

    // --- Other events ------------------------------------------------------------------------

    void contactEvents()
    {
        PoolFixture f(twoPools());
        f.setProfile(QStringLiteral("sBotAdded"), QStringLiteral("Спасибо!"));
        f.setProfile(QStringLiteral("sAutorize"), QStringLiteral("Добавь меня"));
        f.fake(111)->goOnline();

        emit f.fake(111)->addedYou(6000);
        QCOMPARE(f.logged(QStringLiteral("Вас добавил - 6000")), 1);
        QCOMPARE(f.fake(111)->sent.size(), 1);
        QVERIFY(f.fake(111)->sent.first().second.startsWith(QStringLiteral("Спасибо!")));

        f.setProfile(QStringLiteral("Autorization"), false);
        emit f.fake(111)->authRequest(6000, QStringLiteral("пусти"));
        QVERIFY(f.fake(111)->authRequests.isEmpty());
        f.setProfile(QStringLiteral("Autorization"), true);
        emit f.fake(111)->authRequest(6000, QStringLiteral("пусти"));
        QCOMPARE(f.fake(111)->authRequests, (QList<QPair<quint32, QString>>{{6000u, QStringLiteral("Добавь меня")}}));
    }

    void offlineMessagesAreOnlyLogged()
    {
        PoolFixture f(twoPools());
        f.setProfile(QStringLiteral("sNeedReg"), QStringLiteral("Зарегистрируйтесь"));
        f.fake(111)->goOnline();
        const QDateTime sent(QDate(2024, 3, 5), QTime(10, 0));
        f.setProfile(QStringLiteral("OfflineMsg"), false);
        emit f.fake(111)->offlineMessageReceived(sent, QStringLiteral("ты тут?"), 6000);
        f.setProfile(QStringLiteral("OfflineMsg"), true);
        emit f.fake(111)->offlineMessageReceived(sent, QStringLiteral("ты тут?"), 6000);
        QCOMPARE(f.logged(QStringLiteral("6000 (offline ") + QLocale::system().toString(sent.date(), QLocale::ShortFormat)
                          + QStringLiteral("): ты тут?")),
                 1);
        QVERIFY(f.fake(111)->sent.isEmpty()); // not processed
    }

    // --- Status --------------------------------------------------------------------------------

    void statusWindowApply()
    {
        PoolFixture f(twoPools());
        f.setProfile(QStringLiteral("Bot Name"), QStringLiteral("Чатик"));
        // Nobody online: OK connects.
        f.pools->applyStatus();
        QCOMPARE(f.fake(111)->logins.size(), 1);

        f.fake(111)->goOnline();
        f.fake(222)->goOnline();
        f.pools->statusChoice() = {9, 0, QStringLiteral("текст"), false};
        f.pools->applyStatus();
        QCOMPARE(f.pools->xStatusLabel(), QStringLiteral("Нет [текст]"));
        f.pools->statusChoice() = {9, 3, QStringLiteral("занят делом"), false};
        f.pools->applyStatus();
        for (quint32 uin : {111u, 222u}) {
            QCOMPARE(f.fake(uin)->status(), 0x10000010u);
            QCOMPARE(f.fake(uin)->xStatus(), 3);
            QCOMPARE(f.fake(uin)->moods.last(), qMakePair(3, QStringLiteral("занят делом")));
        }
        QCOMPARE(f.pools->title(), QStringLiteral("Чатик - Mervok [Занят]"));
        QCOMPARE(f.pools->xStatusLabel(), QStringLiteral("Устал [занят делом]"));

        // The choice of status and X-status outlives a restart.
        f.restart();
        QCOMPARE(f.pools->statusChoice().status, 9);
        QCOMPARE(f.pools->statusChoice().xStatus, 3);
        QVERIFY(f.read(QStringLiteral("Resources/Options.ini")).contains("[Bot]"));
    }

    void automaticStatusChange()
    {
        PoolFixture f(twoPools());
        auto &o = f.pools->options();
        o.autoChangeStatus = true;
        o.autoChangeMinutes = 5;
        o.changeDefStatus = true;
        o.changeXStatus = true;
        f.pools->autoStatus().update();
        f.clock->advance(5 * 60 * 1000); // nobody online: nothing changes
        QVERIFY(f.log.filter(QStringLiteral("Автосмена")).isEmpty());

        f.fake(111)->goOnline();
        f.clock->advance(5 * 60 * 1000);
        const QStringList lines = f.log.filter(QStringLiteral("Автосмена"));
        QCOMPARE(lines.size(), 2);
        const QString status = StatusTable::statusCaption(f.pools->statusChoice().status);
        const QString xStatus = StatusTable::xStatusCaption(f.pools->statusChoice().xStatus);
        QVERIFY(lines[0].endsWith(QStringLiteral("Автосмена статуса на \"") + status + u'"'));
        QVERIFY(lines[1].endsWith(QStringLiteral("Автосмена X-статуса на \"") + xStatus + u'"'));
        QCOMPARE(f.fake(111)->status(), StatusTable::statusCodeOf(f.pools->statusChoice().status));

        o.autoChangeStatus = false;
        f.pools->autoStatus().update();
        QVERIFY(!f.pools->autoStatus().isRunning());
    }

    void ownDetails()
    {
        PoolFixture f(twoPools());
        mervok::pools::OwnDetails page(*f.engine, *f.pools);
        QVERIFY(page.choosePool(111));
        QVERIFY(!page.request()); // offline
        QCOMPARE(page.statusText(), QStringLiteral("Не удалось получить данные"));
        QCOMPARE(f.errors.last().second, QStringLiteral("Не удалось получить личную информацию"));

        f.fake(111)->goOnline();
        QVERIFY(page.request());
        QCOMPARE(f.fake(111)->infoRequests, QList<quint32>{111});
        QCOMPARE(page.statusText(), QStringLiteral("Данные успешно получены"));
        QStringList filled;
        connect(&page, &mervok::pools::OwnDetails::generalReceived, this,
                [&](const mervok::icq::GeneralInfo &i) { filled.append(i.nickName); });
        mervok::icq::GeneralInfo mine;
        mine.nickName = QStringLiteral("Бот");
        mervok::icq::GeneralInfo other;
        other.nickName = QStringLiteral("Чужой");
        emit f.fake(111)->userGeneralInfo(6000, other); // someone else's details
        emit f.fake(111)->userGeneralInfo(111, mine);
        QCOMPARE(filled, QStringList{QStringLiteral("Бот")});

        QVERIFY(page.save(mine, {}, QStringLiteral("о себе")));
        QCOMPARE(page.statusText(), QStringLiteral("Информация сохранена"));
        QCOMPARE(f.fake(111)->selfInfoWrites, 3);
        QCOMPARE(f.fake(111)->about, QStringLiteral("о себе"));

        f.pools->deletePool(111);
        f.pools->deletePool(222);
        QVERIFY(!page.request());
        QCOMPARE(page.statusText(), mervok::pools::OwnDetails::noPoolText());
    }
};

QTEST_GUILESS_MAIN(TestPoolManager)
#include "tst_poolmanager.moc"
