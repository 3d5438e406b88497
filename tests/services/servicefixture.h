#pragma once
// A started engine on a fresh data folder with the services of bot/services (and whatever else a
// test adds before the start); what the bot sends and the errors it records are collected.

#include <functional>

#include <QDir>

#include "bot/services/services.h"
#include "bot/store/database.h"
#include "bot/store/table.h"
#include "support/enginefixturebase.h"

struct ServiceFixture : EngineFixtureBase
{
    QString root; // the data folder: dir, or one the test gave
    mervok::services::ChatServices services;

    // before: runs after the services are added and before the engine starts (files, more services).
    explicit ServiceFixture(std::function<void(ServiceFixture &)> before = {}, const QString &dataDir = {})
        : root(dataDir.isEmpty() ? dir.path() : dataDir)
    {
        createEngine(root);
        services = mervok::services::addChatServices(*engine);
        if (before)
            before(*this);
        startEngine();
    }

    ~ServiceFixture()
    {
        if (engine)
            engine->shutdown();
    }

    QString path(const QString &relative) const { return QDir(root).filePath(relative); }

    void addUser(quint32 uin, int id, const QString &nick, int room = 1)
    {
        mervok::store::Table *users = engine->database().table(QStringLiteral("Users"));
        QVERIFY(users->append({{"ID", id},
                               {"UIN", qlonglong(uin)},
                               {"Nick", nick},
                               {"Room", room},
                               {"Group", QStringLiteral("Пользователи")},
                               {"step", "nil"},
                               {"lastmsg", "-"},
                               {"Ban", 0},
                               {"Mute", 0}}));
        if (room > 0)
            engine->onlineList().append(uin);
    }
};
