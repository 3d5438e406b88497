// The real program without a window against the loopback OSCAR server: two pools serve the users
// who write to them, a full pool refuses, a dropped connection comes back, a wrong password is
// tried once, a pool without a password is not tried, the pools ignore each other, an outage of
// the server and a start while it is down are ridden out, libpurple is served like any user, and
// SIGTERM leaves the files as they should be.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "bot/store/database.h"
#include "bot/store/table.h"
#include "tests/support/oscar/oscarserver.h"
#include "tests/support/peerskip.h"

using mervok::icq::testing::OscarServer;

namespace {

constexpr quint32 kPoolA = 111001, kPoolB = 222002, kPoolWrong = 333003, kPoolNoPassword = 444004;
constexpr quint32 kUserInRoom = 9001, kUserOfFullPool = 9002, kPeer = 200001;
const QByteArray kPoolFile = "111001=pw=a\xC2\xA6" "25\r\n222002=pwb\xC2\xA6" "1\r\n333003=wrong\xC2\xA6" "25\r\n"
                             "444004=\xC2\xA6" "25\r\n";
// Reconnect delays of the tests: 0.2 s doubling to 0.8 s instead of 5 s to 5 minutes.
const QString kShortDelays = QStringLiteral("200,800");
const QString kNeedReg = QStringLiteral("Сначала зарегистрируйтесь");
const QString kPoolFull = QStringLiteral("Пул переполнен, зайдите позже");

struct Routed
{
    quint32 from, to;
    QString text;
};

} // namespace

class TestHeadlessPools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void eachPoolAnswersForItself();
    void fullPoolRefusesWithItsNotice();
    void droppedConnectionComesBack();
    void wrongPasswordIsTriedOnce();
    void poolWithoutPasswordIsNotTried();
    void ownAccountsIgnoreEachOther();
    void outageOfTheServerIsRiddenOut();
    void libpurpleIsServedByThePoolItWroteTo();
    void sigtermLeavesTheFiles();
    void startWhileTheServerIsDown();

private:
    bool waitForReply(quint32 from, quint32 to, const QString &startsWith, int ms = 15000);
    int logCount(const QString &text);

    QTemporaryDir m_dir;
    std::unique_ptr<OscarServer> m_server;
    QProcess m_bot;
    QByteArray m_botOut;
    QList<Routed> m_routed;
    int m_rejected = 0;
    QList<quint32> m_loginAttempts; // every account the server refused or let in
};

void TestHeadlessPools::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_server = std::make_unique<OscarServer>();
    QVERIFY(m_server->listen());
    // Rested rate classes: the test is about the pools, not about waiting for the server's rates.
    QList<mervok::icq::RateClass> rested = OscarServer::realRateClasses();
    for (auto &c : rested)
        c.current = c.max;
    m_server->setRateClasses(rested);
    m_server->addAccount(kPoolA, QStringLiteral("pw=a"));
    m_server->addAccount(kPoolB, QStringLiteral("pwb"));
    m_server->addAccount(kPoolWrong, QStringLiteral("right"));
    m_server->addAccount(kPeer, QStringLiteral("peerpass"));
    // The users who write from the server: offline, so the bot's replies are stored for them.
    for (quint32 uin : {5001u, 5002u, 5003u, kUserInRoom, kUserOfFullPool})
        m_server->addAccount(uin, QStringLiteral("user"));
    connect(m_server.get(), &OscarServer::messageRouted, this,
            [this](quint32 from, quint32 to, const QString &text, bool) { m_routed.append({from, to, text}); });
    connect(m_server.get(), &OscarServer::loginRejected, this, [this](quint32 uin) {
        m_loginAttempts.append(uin);
        if (uin == kPoolWrong)
            ++m_rejected;
    });
    connect(m_server.get(), &OscarServer::loggedIn, this, [this](quint32 uin) { m_loginAttempts.append(uin); });

    // The data folder: the pool file, the settings file and a database with two users of pool B.
    QDir data(m_dir.path());
    QVERIFY(data.mkpath(QStringLiteral("Resources")));
    QFile pools(data.filePath(QStringLiteral("Resources/PoolList.dat")));
    QVERIFY(pools.open(QIODevice::WriteOnly));
    pools.write(kPoolFile);
    pools.close();
    QFile ini(data.filePath(QStringLiteral("Settings.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(("[Settings]\r\nSaveLastUserRoom=1\r\n[Pools]\r\nSendMsgToIgnoredUserFromPool=1\r\nMsgPoolLimit="
               + kPoolFull + "\r\n")
                  .toUtf8());
    ini.close();
    {
        mervok::store::Database db;
        QString why;
        QVERIFY2(db.open(data.filePath(mervok::store::Database::fileName()), &why), qPrintable(why));
        db.openTables({});
        mervok::store::Table *users = db.table(QStringLiteral("Users"));
        QVERIFY(users && users->isOpen());
        // Every field filled, as registration leaves a row: the self-check reports empty fields.
        QVariantHash full;
        for (const mervok::store::ColumnInfo &c : users->columns()) {
            using mervok::store::ColumnType;
            if (c.type == ColumnType::AutoNumber)
                continue;
            full.insert(c.name, c.type == ColumnType::Text || c.type == ColumnType::Memo ? QVariant(QStringLiteral("-"))
                                : c.type == ColumnType::DateTime                        ? QVariant(QStringLiteral("2000-01-01"))
                                                                                         : QVariant(0));
        }
        for (auto [uin, id, room] : {std::tuple{kUserInRoom, 1, 1}, std::tuple{kUserOfFullPool, 2, -1}}) {
            QVariantHash row = full;
            const QVariantHash mine = {{"ID", id},       {"UIN", qlonglong(uin)}, {"Nick", QStringLiteral("u%1").arg(id)},
                                       {"Room", room},   {"Group", "Пользователи"}, {"step", "nil"},
                                       {"ParentICQ", qlonglong(kPoolB)}};
            for (auto it = mine.cbegin(); it != mine.cend(); ++it)
                row.insert(it.key(), it.value());
            QVERIFY(users->append(row));
        }
        mervok::store::Table *settings = db.table(QStringLiteral("Settings"));
        QVERIFY(settings->first());
        QVERIFY(settings->setValue(QStringLiteral("sNeedReg"), kNeedReg));
    }

    m_bot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MERVOK_TEST_RECONNECT_DELAYS_MS"), kShortDelays);
    m_bot.setProcessEnvironment(env);
    connect(&m_bot, &QProcess::readyReadStandardOutput, this, [this] { m_botOut += m_bot.readAllStandardOutput(); });
    m_bot.start(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok"),
                {QStringLiteral("--headless"), QStringLiteral("--data-dir"), m_dir.path(), QStringLiteral("--icq-server"),
                 QStringLiteral("127.0.0.1:%1").arg(m_server->port())});
    QVERIFY(m_bot.waitForStarted(10000));
    const bool online = QTest::qWaitFor([this] { return m_server->isOnline(kPoolA) && m_server->isOnline(kPoolB); }, 15000);
    QVERIFY2(online, m_botOut.constData());
}

void TestHeadlessPools::cleanupTestCase()
{
    if (m_bot.state() != QProcess::NotRunning) {
        m_bot.kill();
        m_bot.waitForFinished(5000);
    }
}

bool TestHeadlessPools::waitForReply(quint32 from, quint32 to, const QString &startsWith, int ms)
{
    return QTest::qWaitFor(
        [&] {
            for (const Routed &r : std::as_const(m_routed)) {
                if (r.from == from && r.to == to && r.text.startsWith(startsWith))
                    return true;
            }
            return false;
        },
        ms);
}

int TestHeadlessPools::logCount(const QString &text)
{
    return int(QString::fromUtf8(m_botOut).count(text));
}

void TestHeadlessPools::eachPoolAnswersForItself()
{
    m_server->injectMessage(5001, kPoolA, QStringLiteral("привет"));
    m_server->injectMessage(5002, kPoolB, QStringLiteral("привет"));
    QVERIFY(waitForReply(kPoolA, 5001, kNeedReg));
    QVERIFY(waitForReply(kPoolB, 5002, kNeedReg));
    for (const Routed &r : std::as_const(m_routed)) {
        QVERIFY2(!(r.from == kPoolB && r.to == 5001), "the reply left through the other pool");
        QVERIFY2(!(r.from == kPoolA && r.to == 5002), "the reply left through the other pool");
    }
}

void TestHeadlessPools::fullPoolRefusesWithItsNotice()
{
    // Pool B has the limit 1 and one user in a room; its other user is refused, with the notice.
    m_server->injectMessage(kUserOfFullPool, kPoolB, QStringLiteral("!помощь"));
    QVERIFY(waitForReply(kPoolB, kUserOfFullPool, kPoolFull));
    // The bot takes one message at a time and pool B sends in order: once the member's message
    // that follows is answered through pool B, the refused one has had all its answers.
    m_server->injectMessage(kUserInRoom, kPoolB, QStringLiteral("!помощь"));
    QVERIFY(waitForReply(kPoolB, kUserInRoom, QString()));
    int toHim = 0;
    for (const Routed &r : std::as_const(m_routed))
        toHim += r.to == kUserOfFullPool ? 1 : 0;
    QCOMPARE(toHim, 1); // nothing was processed
}

void TestHeadlessPools::droppedConnectionComesBack()
{
    const int logins = m_server->loginCount(kPoolA);
    m_server->dropConnections(kPoolA);
    QTRY_VERIFY_WITH_TIMEOUT(m_server->loginCount(kPoolA) > logins && m_server->isOnline(kPoolA), 15000);
    QTRY_VERIFY(logCount(QStringLiteral("%1: Соединение разорвано. Переподключение (1) через 1 с...").arg(kPoolA)) == 1);
    m_routed.clear();
    m_server->injectMessage(5003, kPoolA, QStringLiteral("снова"));
    QVERIFY(waitForReply(kPoolA, 5003, kNeedReg));
}

void TestHeadlessPools::wrongPasswordIsTriedOnce()
{
    // By now the other pools have logged in, dropped and come back; the rejected one stayed put.
    QCOMPARE(m_rejected, 1);
    QVERIFY(!m_server->isOnline(kPoolWrong));
    QCOMPARE(logCount(QStringLiteral("%1: Ошибка (Connection failed. Your ICQ number or password was rejected.)")
                          .arg(kPoolWrong)),
             1);
    QCOMPARE(logCount(QStringLiteral("wrong")), 0); // its password is in no log line
}

void TestHeadlessPools::poolWithoutPasswordIsNotTried()
{
    QCOMPARE(logCount(QStringLiteral("%1: Не задан пароль номера. Укажите его в \"Настройки → Список номеров\" или в "
                                     "файле Resources/PoolList.dat; номер не подключается.")
                          .arg(kPoolNoPassword)),
             1);
    QVERIFY(!m_loginAttempts.contains(kPoolNoPassword));
    QCOMPARE(logCount(QStringLiteral("%1: Подключение...").arg(kPoolNoPassword)), 0);
}

void TestHeadlessPools::ownAccountsIgnoreEachOther()
{
    m_routed.clear();
    m_server->injectMessage(kPoolA, kPoolB, QStringLiteral("Сначала зарегистрируйтесь"));
    const QString ignored = QStringLiteral("Сообщение от собственного номера %1 пулу %2 пропущено").arg(kPoolA).arg(kPoolB);
    QTRY_COMPARE(logCount(ignored), 1);
    // A message after it is answered, and nothing went between the two pools meanwhile.
    m_server->injectMessage(5001, kPoolB, QStringLiteral("ещё раз"));
    QVERIFY(waitForReply(kPoolB, 5001, kNeedReg));
    for (const Routed &r : std::as_const(m_routed))
        QVERIFY2(r.to != kPoolA && r.to != kPoolB, qPrintable(r.text));
    QCOMPARE(logCount(ignored), 1);
}

// The server goes away for longer than the window's eleven attempts last and comes back: the
// pools keep trying, each delay at least the one before, and serve again.
void TestHeadlessPools::outageOfTheServerIsRiddenOut()
{
    m_server->goDown();
    const QString thirteenth = QStringLiteral("%1: Соединение разорвано. Переподключение (13) через").arg(kPoolA);
    QTRY_VERIFY_WITH_TIMEOUT(logCount(thirteenth) == 1, 60000);
    QCOMPARE(logCount(QStringLiteral("Исчерпано кол-во попыток подключения.")), 0);
    QVERIFY(m_server->comeUp());
    QTRY_VERIFY_WITH_TIMEOUT(m_server->isOnline(kPoolA) && m_server->isOnline(kPoolB), 15000);
    m_routed.clear();
    m_server->injectMessage(5003, kPoolA, QStringLiteral("после перерыва"));
    QVERIFY(waitForReply(kPoolA, 5003, kNeedReg));
    QCOMPARE(m_rejected, 1); // the pool with the wrong password stayed stopped
}

void TestHeadlessPools::libpurpleIsServedByThePoolItWroteTo()
{
    const QString libDir = qEnvironmentVariable("MERVOK_SOURCE_DIR") + QStringLiteral("/.cache/libpurple-oscar/usr/lib/purple-2");
    const QString peerProgram = qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok-purple-peer");
    // CTest runs this one on its own, so that it can say when the peer could not run.
    if (qEnvironmentVariableIsSet("MERVOK_PEER_TESTS_APART"))
        QSKIP("run on its own as tst_headlesspools_libpurple");
    if (!QFile::exists(libDir + QStringLiteral("/libicq.so")) || !QFile::exists(peerProgram))
        MERVOK_SKIP_PEER("libpurple's ICQ plug-in or the peer program is missing");
    QTemporaryDir pluginDir, userDir;
    QVERIFY(QFile::link(libDir + QStringLiteral("/libicq.so"), pluginDir.filePath(QStringLiteral("libicq.so"))));
    QProcess peer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), libDir);
    peer.setProcessEnvironment(env);
    peer.start(peerProgram, {pluginDir.path(), userDir.path(), QString::number(kPeer), QStringLiteral("peerpass"),
                             QStringLiteral("127.0.0.1"), QString::number(m_server->port())});
    QVERIFY(peer.waitForStarted(5000));
    QByteArray out;
    auto seen = [&](const QByteArray &what) {
        out += peer.readAllStandardOutput();
        return out.contains(what);
    };
    QVERIFY2(QTest::qWaitFor([&] { return seen("SIGNED_ON"); }, 20000), out.constData());
    peer.write(QByteArray("send ") + QByteArray::number(kPoolB) + " привет от pidgin\n");
    const QByteArray expected = "IM " + QByteArray::number(kPoolB) + ' ' + kNeedReg.toUtf8();
    QVERIFY2(QTest::qWaitFor([&] { return seen(expected); }, 20000), out.constData());
    QVERIFY(!out.contains("IM " + QByteArray::number(kPoolA)));
    peer.write("quit\n");
    if (!peer.waitForFinished(5000))
        peer.kill();
}

void TestHeadlessPools::sigtermLeavesTheFiles()
{
    m_bot.terminate(); // SIGTERM
    QVERIFY(m_bot.waitForFinished(15000));
    QCOMPARE(m_bot.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_bot.exitCode(), 0);
    QDir data(m_dir.path());

    // The pool file as it was, readable by its owner only.
    const QString poolPath = data.filePath(QStringLiteral("Resources/PoolList.dat"));
    QFile pools(poolPath);
    QVERIFY(pools.open(QIODevice::ReadOnly));
    QCOMPARE(pools.readAll(), kPoolFile);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(poolPath) & others, QFileDevice::Permissions());
    const QString dbPath = data.filePath(mervok::store::Database::fileName());
    QCOMPARE(QFile::permissions(dbPath) & others, QFileDevice::Permissions());

    // The settings file keeps the pool options it was given.
    QFile ini(data.filePath(QStringLiteral("Settings.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QString iniText = QString::fromUtf8(ini.readAll());
    QVERIFY(iniText.contains(QStringLiteral("SendMsgToIgnoredUserFromPool=1")));
    QVERIFY(iniText.contains(kPoolFull));
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("Resources/Options.ini"))));

    // The database: sound, the refused user still belongs to his pool, nobody else was registered.
    mervok::store::Database db;
    QVERIFY(db.open(dbPath));
    QSqlQuery q(db.connection());
    QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(q.exec(QStringLiteral("SELECT \"UIN\", \"ParentICQ\" FROM \"Users\" ORDER BY \"ID\"")));
    QList<QPair<qlonglong, qlonglong>> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toLongLong()});
    const QList<QPair<qlonglong, qlonglong>> expected = {{kUserInRoom, kPoolB}, {kUserOfFullPool, kPoolB}};
    QCOMPARE(rows, expected);

    // No password of the pool file in anything the bot printed.
    for (const char *password : {"pw=a", "pwb", "wrong"})
        QVERIFY2(!m_botOut.contains(password), password);
}

// The server is down when the bot starts, and answers the MD5 login as an old server does once it
// is back: the bot keeps trying, then logs in with the roasted password and says so.
void TestHeadlessPools::startWhileTheServerIsDown()
{
    m_server->goDown();
    m_server->setMd5Login(OscarServer::Md5Login::NotSupported);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Resources")));
    QFile pools(QDir(dir.path()).filePath(QStringLiteral("Resources/PoolList.dat")));
    QVERIFY(pools.open(QIODevice::WriteOnly));
    pools.write("111001=pw=a\xC2\xA6" "25\r\n");
    pools.close();
    QProcess bot;
    QByteArray out;
    bot.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MERVOK_TEST_RECONNECT_DELAYS_MS"), kShortDelays);
    bot.setProcessEnvironment(env);
    connect(&bot, &QProcess::readyReadStandardOutput, this, [&] { out += bot.readAllStandardOutput(); });
    bot.start(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok"),
              {QStringLiteral("--headless"), QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--icq-server"),
               QStringLiteral("127.0.0.1:%1").arg(m_server->port())});
    QVERIFY(bot.waitForStarted(10000));
    const QByteArray third = QStringLiteral("%1: Соединение разорвано. Переподключение (3) через").arg(kPoolA).toUtf8();
    QVERIFY2(QTest::qWaitFor([&] { return out.contains(third); }, 30000), out.constData());
    QVERIFY(m_server->comeUp());
    QVERIFY2(QTest::qWaitFor([&] { return m_server->isOnline(kPoolA); }, 20000), out.constData());
    QTRY_VERIFY(out.contains(QStringLiteral("%1: Вход выполнен обычным способом (без MD5)").arg(kPoolA).toUtf8()));
    QCOMPARE(out.count(QStringLiteral("%1: Сервер не ответил на \"Безопасный вход\" (MD5)").arg(kPoolA).toUtf8()), 1);
    bot.terminate();
    QVERIFY(bot.waitForFinished(15000));
    QCOMPARE(bot.exitCode(), 0);
    QVERIFY(!out.contains("pw=a"));
}

MERVOK_QTEST_GUILESS_MAIN_WITH_PEER(TestHeadlessPools)
#include "tst_headlesspools.moc"
