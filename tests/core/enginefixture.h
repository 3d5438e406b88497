#pragma once
// A started engine on a fresh data folder with the test transport as its account; what the bot
// sends is collected in order.

#include <QPair>
#include <QTemporaryDir>
#include <QTest>

#include "bot/store/database.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/engine/testusers.h"
#include "bot/store/table.h"

struct EngineFixture
{
    QTemporaryDir dir;
    mervok::engine::FakeClock *clock = nullptr;
    std::unique_ptr<mervok::engine::Engine> engine;
    mervok::engine::TestTransport transport;
    QList<QPair<quint32, QString>> sent; // to ICQ and to connected test tabs alike
    QList<QPair<int, QString>> errors;

    EngineFixture() { start(); }

    void start()
    {
        auto c = std::make_unique<mervok::engine::FakeClock>();
        clock = c.get();
        engine = std::make_unique<mervok::engine::Engine>(dir.path(), std::move(c));
        engine->setDefaultClient(&transport);
        QObject::connect(&transport, &mervok::engine::TestTransport::textSent, engine.get(),
                         [this](quint32 uin, const QString &t) { sent.append({uin, t}); });
        QObject::connect(&engine->testUsers(), &mervok::engine::TestUsers::textDelivered, engine.get(),
                         [this](quint32 uin, const QString &t) { sent.append({uin, t}); });
        QString why;
        QVERIFY2(engine->start(&why), qPrintable(why));
        engine->setErrorSink([this](int kind, const QString &text, const QString &) { errors.append({kind, text}); });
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

    QList<QPair<quint32, QString>> take() { return std::exchange(sent, {}); }
};
