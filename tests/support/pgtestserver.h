#pragma once
// The PostgreSQL cluster a test run started for itself (./test.sh, tools/pg-test-cluster.sh):
// MERVOK_TEST_PG names it as "socket folder or host,database". Test programs run side by side, so
// each works in a database of its own on that cluster, made once per program and emptied per test.

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <optional>

namespace mervok::tests {

// Programs that need the cluster end with this code when there is none, which CTest counts as
// "Not Run" (mervok_add_qtest's PEER option).
inline constexpr int kNoTestClusterExitCode = 77;

struct TestCluster
{
    QString host; // the socket folder
    int port = 5432;
    QString user = QStringLiteral("mervok");
    QString database; // the run's shared database; programs make their own beside it
};

inline std::optional<TestCluster> testCluster()
{
    const QStringList parts = qEnvironmentVariable("MERVOK_TEST_PG").split(u',');
    if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return std::nullopt;
    TestCluster c;
    c.host = parts.at(0);
    c.database = parts.at(1);
    return c;
}

// Runs statements on one database of the cluster through a connection of its own.
inline bool onCluster(const TestCluster &c, const QString &database, const QStringList &statements,
                      QString *why = nullptr)
{
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("mervok-test-admin-%1").arg(++counter);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(c.host);
        db.setPort(c.port);
        db.setDatabaseName(database);
        db.setUserName(c.user);
        if (!db.open()) {
            ok = false;
            if (why)
                *why = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET client_min_messages = warning"));
            for (const QString &sql : statements) {
                if (!q.exec(sql)) {
                    ok = false;
                    if (why)
                        *why = sql + QStringLiteral(": ") + q.lastError().text();
                    break;
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A database of the calling program's own on the cluster (named after it), new and empty.
inline bool makeOwnDatabase(TestCluster &c, const QString &program, QString *why = nullptr)
{
    const QString own = QStringLiteral("mervok_") + program.toLower();
    if (!onCluster(c, QStringLiteral("postgres"),
                   {QStringLiteral("DROP DATABASE IF EXISTS %1").arg(own), QStringLiteral("CREATE DATABASE %1").arg(own)},
                   why))
        return false;
    c.database = own;
    return true;
}

// Every table of the database dropped, so the next bot finds an empty server database.
inline bool emptyDatabase(const TestCluster &c, QString *why = nullptr)
{
    return onCluster(c, c.database, {QStringLiteral("DROP SCHEMA public CASCADE"), QStringLiteral("CREATE SCHEMA public")},
                     why);
}

// The [Database] section that points a data folder's bot at the cluster.
inline QByteArray settingsSection(const TestCluster &c)
{
    return QStringLiteral("[Database]\nEngine=postgresql\nHost=%1\nPort=%2\nName=%3\nUser=%4\n")
        .arg(c.host)
        .arg(c.port)
        .arg(c.database, c.user)
        .toUtf8();
}

// Writes Settings.ini of a data folder with that section and the other lines given.
inline bool pointAtCluster(const QString &dataDir, const TestCluster &c, const QByteArray &otherSections = {})
{
    QDir().mkpath(dataDir);
    QFile file(QDir(dataDir).filePath(QStringLiteral("Settings.ini")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(otherSections + '\n' + settingsSection(c)) > 0;
}

// The cluster and database of the running program (set by the main below).
inline TestCluster &ownCluster()
{
    static TestCluster c;
    return c;
}

// Before the tests: the cluster from the environment and a database of the program's own; without
// a cluster the program ends as not run.
inline int prepareOwnCluster(const char *program)
{
    auto c = testCluster();
    if (!c) {
        std::puts("SKIP: MERVOK_TEST_PG is not set (./test.sh starts a PostgreSQL cluster for these)");
        return kNoTestClusterExitCode;
    }
    QString why;
    if (!makeOwnDatabase(*c, QString::fromLatin1(program), &why)) {
        std::fprintf(stderr, "the test cluster has no database for this program: %s\n", qPrintable(why));
        return 1;
    }
    ownCluster() = *c;
    return 0;
}

} // namespace mervok::tests

// QTEST_GUILESS_MAIN for a program that runs on the test cluster, in a database of its own.
#define MERVOK_QTEST_MAIN_ON_TEST_CLUSTER(TestObject, program)                                                         \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        if (const int code = mervok::tests::prepareOwnCluster(program))                                               \
            return code;                                                                                               \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
