#pragma once
// A started engine on a fresh data folder with the services of bot/services (and whatever else a
// test adds before the start); what the bot sends and the errors it records are collected.

#include <functional>

#include <QDir>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>

#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/engine/testusers.h"
#include "bot/services/services.h"
#include "bot/store/database.h"
#include "bot/store/table.h"

struct ServiceFixture
{
    QTemporaryDir dir;
    QString root; // the data folder: dir, or one the test gave
    mervok::engine::FakeClock *clock = nullptr;
    std::unique_ptr<mervok::engine::Engine> engine;
    mervok::engine::TestTransport transport;
    mervok::services::ChatServices services;
    QList<QPair<quint32, QString>> sent;
    QList<QPair<int, QString>> errors;

    // before: runs after the services are added and before the engine starts (files, more services).
    explicit ServiceFixture(std::function<void(ServiceFixture &)> before = {}, const QString &dataDir = {})
        : root(dataDir.isEmpty() ? dir.path() : dataDir)
    {
        auto c = std::make_unique<mervok::engine::FakeClock>();
        clock = c.get();
        engine = std::make_unique<mervok::engine::Engine>(root, std::move(c));
        engine->setDefaultClient(&transport);
        QObject::connect(&transport, &mervok::engine::TestTransport::textSent, engine.get(),
                         [this](quint32 uin, const QString &t) {
                             sent.append({uin, t});
                         });
        QObject::connect(&engine->testUsers(), &mervok::engine::TestUsers::textDelivered, engine.get(),
                         [this](quint32 uin, const QString &t) {
                             sent.append({uin, t});
                         });
        services = mervok::services::addChatServices(*engine);
        if (before)
            before(*this);
        QString why;
        QVERIFY2(engine->start(&why), qPrintable(why));
        engine->setErrorSink([this](int kind, const QString &text, const QString &) { errors.append({kind, text}); });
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

    QList<QPair<quint32, QString>> take() { return std::exchange(sent, {}); }
};
