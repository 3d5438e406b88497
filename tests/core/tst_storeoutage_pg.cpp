// The PostgreSQL server stops while the bot runs and comes back: the messages in between fail as a
// whole with their error entry, the store reconnects on the bot's clock, and what is written
// afterwards lands. The test has a cluster of its own, since it stops it.

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include "bot/app/wiring.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/diagnostics/errorlist.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/store/database.h"
#include "support/pgtestserver.h"

using mervok::tests::TestCluster;

namespace {

const QString kClusterName = QStringLiteral("pgcluster-outage");

bool cluster(const QString &action, QString *output = nullptr)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("MERVOK_PG_CLUSTER_SCRIPT"));
    p.setArguments({action, qEnvironmentVariable("MERVOK_BUILD_DIR"), kClusterName});
    p.start();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return true;
}

} // namespace

class TestStoreOutage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void serverStopsAndComesBack();

private:
    TestCluster m_cluster;
};

void TestStoreOutage::initTestCase()
{
    QString line;
    QVERIFY(cluster("start", &line));
    QVERIFY2(line.startsWith("MERVOK_TEST_PG="), qPrintable(line));
    const QStringList parts = line.mid(line.indexOf('=') + 1).split(',');
    QCOMPARE(parts.size(), 2);
    m_cluster.host = parts.at(0);
    m_cluster.database = parts.at(1);
}

void TestStoreOutage::cleanupTestCase()
{
    cluster("stop");
}

void TestStoreOutage::serverStopsAndComesBack()
{
    using namespace mervok;
    QTemporaryDir dir;
    QVERIFY(tests::pointAtCluster(dir.path(), m_cluster,
                                  "[Registration]\nShowRulesOnReg=0\nUseRef=0\nAntiBotProtect=0\nStepReg=0\n"));
    auto owned = std::make_unique<engine::FakeClock>();
    engine::FakeClock *clock = owned.get();
    engine::Engine bot(dir.path(), std::move(owned));
    engine::TestTransport transport;
    bot.setDefaultClient(&transport);
    QStringList sent;
    connect(&transport, &engine::TestTransport::textSent, this, [&](quint32, const QString &t) { sent.append(t); });
    QStringList events;
    connect(&bot.eventLog(), &engine::EventLog::lineAdded, this, [&](const QString &l) { events.append(l); });
    const app::Features features = app::wireFeatures(bot);
    QString why;
    QVERIFY2(bot.start(&why), qPrintable(why));
    const diagnostics::ErrorList &errors = features.diagnostics->errorList();
    auto lastMessage = [&] {
        QVariant value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "check");
            db.setHostName(m_cluster.host);
            db.setDatabaseName(m_cluster.database);
            db.setUserName(m_cluster.user);
            if (db.open()) {
                QSqlQuery q("SELECT \"lastmsg\" FROM \"Users\" WHERE \"UIN\" = 7001", db);
                if (q.next())
                    value = q.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("check");
        return value.toString();
    };

    bot.processMessage(nullptr, "!рег Вася", "7001");
    QVERIFY2(sent.join('|').contains("Регистрация завершена"), qPrintable(sent.join('|')));
    bot.processMessage(nullptr, "первое", "7001");
    QCOMPARE(lastMessage(), QString("первое"));
    const int errorsBefore = errors.lines().size();

    QVERIFY(cluster("stop"));
    sent.clear();
    // Neither message is answered as if the bot did not know its user: each fails as a whole.
    bot.processMessage(nullptr, "второе", "7001");
    bot.processMessage(nullptr, "третье", "7001");
    QVERIFY2(sent.isEmpty(), qPrintable(sent.join('|')));
    const QStringList outage = errors.lines().mid(errorsBefore);
    QCOMPARE(outage.filter("Сбой в обработке команд").size(), 2);
    QCOMPARE(outage.filter("[Критическая ошибка]").size(), 2);
    QCOMPARE(outage.filter("Потеряно соединение с базой данных PostgreSQL").size(), 1); // once per outage
    QVERIFY(!bot.database().isOpen());

    // An attempt while the server is still down fails and plans the next one.
    clock->advance(5000);
    QCOMPARE(events.filter("Нет соединения с базой данных").size(), 1);
    QVERIFY(events.filter("восстановлено").isEmpty());

    QVERIFY(cluster("resume"));
    clock->advance(10000);
    QCOMPARE(events.filter("Соединение с базой данных PostgreSQL").filter("восстановлено").size(), 1);
    QVERIFY(bot.database().isOpen());
    bot.processMessage(nullptr, "четвёртое", "7001");
    QCOMPARE(sent, QStringList{"Вы не в чате. Чтобы войти, отправьте !вход"});
    QCOMPARE(lastMessage(), QString("четвёртое"));
    QCOMPARE(errors.lines().mid(errorsBefore).size(), 3); // nothing failed after the return
    bot.shutdown();
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!mervok::tests::testCluster()) {
        std::puts("SKIP: MERVOK_TEST_PG is not set (./test.sh starts a PostgreSQL cluster for these)");
        return mervok::tests::kNoTestClusterExitCode;
    }
    TestStoreOutage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_storeoutage_pg.moc"
