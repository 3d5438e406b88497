#pragma once
// A started engine on a fresh data folder with the test transport as its account; what the bot
// sends is collected in order.

#include "bot/store/database.h"
#include "bot/store/table.h"
#include "support/enginefixturebase.h"
#ifdef MERVOK_ENGINE_ON_SERVER
#include "support/pgtestserver.h"
#endif

struct EngineFixture : EngineFixtureBase
{
    EngineFixture()
    {
#ifdef MERVOK_ENGINE_ON_SERVER
        // Built as a _pg program: the tables on the test run's PostgreSQL server, new for each fixture.
        QString why;
        if (!mervok::tests::emptyDatabase(mervok::tests::ownCluster(), &why)
            || !mervok::tests::pointAtCluster(dir.path(), mervok::tests::ownCluster()))
            qFatal("the test cluster's database could not be prepared: %s", qPrintable(why));
#endif
        start();
    }

    void start()
    {
        createEngine(dir.path());
        startEngine();
    }

    void restart()
    {
        engine->shutdown();
        engine.reset();
        start();
    }

    mervok::store::Table &users() { return *engine->database().table(QStringLiteral("Users")); }
    mervok::store::Table &settings() { return *engine->database().table(QStringLiteral("Settings")); }

    // A registered user; room -1 is outside the chat, a positive room is entered (online list too).
    void addUser(quint32 uin, int id, const QString &nick, int room = 1, const QVariantHash &more = {})
    {
        QVariantHash row = {{"ID", id},        {"UIN", qlonglong(uin)}, {"Nick", nick},     {"Room", room},
                            {"Group", "Пользователи"}, {"step", "nil"},  {"lastmsg", "-"}, {"MsgCount", 0},
                            {"Ban", 0},        {"Mute", 0},             {"BanReason", "Не указана"}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            row.insert(it.key(), it.value());
        QVERIFY(users().append(row));
        if (room > 0)
            engine->onlineList().append(uin);
    }

    void setProfile(const QString &column, const QVariant &value) { QVERIFY(settings().setValue(column, value)); }
};
