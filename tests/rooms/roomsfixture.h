#pragma once
// A started engine with every feature wired, on a fresh data folder and a fake clock, with the
// test transport as its account. Users and rooms are rows written through the store.

#include <QPair>
#include <QTemporaryDir>
#include <QTest>

#include "bot/app/wiring.h"

#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/rooms/roomservice.h"
#include "bot/store/rows.h"

struct RoomsFixture
{
    QTemporaryDir dir;
    mervok::engine::FakeClock *clock = nullptr;
    std::unique_ptr<mervok::engine::Engine> engine;
    mervok::engine::TestTransport transport;
    QList<QPair<quint32, QString>> sent;
    mervok::app::Features features;

    RoomsFixture() { start(); }

    void start()
    {
        sent.clear();
        auto c = std::make_unique<mervok::engine::FakeClock>();
        clock = c.get();
        engine = std::make_unique<mervok::engine::Engine>(dir.path(), std::move(c));
        engine->setDefaultClient(&transport);
        QObject::connect(&transport, &mervok::engine::TestTransport::textSent, engine.get(),
                         [this](quint32 uin, const QString &t) { sent.append({uin, t}); });
        features = mervok::app::wireFeatures(*engine);
        QString why;
        if (!engine->start(&why))
            qFatal("engine did not start: %s", qPrintable(why));
    }
    ~RoomsFixture() { engine->shutdown(); }

    void restart()
    {
        engine->shutdown();
        engine.reset();
        start();
    }

    mervok::rooms::RoomService &rooms() { return *features.rooms; }
    mervok::store::Rows &users() { return engine->rows(mervok::store::TableId::Users); }
    mervok::store::Rows &roomRows() { return engine->rows(mervok::store::TableId::Rooms); }

    // A registered user outside the chat unless a room is given (then in the online list too).
    // The defaults with the caller's values in place of the same columns.
    static mervok::store::Values merged(mervok::store::Values v, const mervok::store::Values &more)
    {
        for (const auto &[column, value] : more)
            mervok::store::setValue(v, column, value);
        return v;
    }

    void addUser(quint32 uin, int id, const QString &nick, int room = -1, const mervok::store::Values &more = {})
    {
        using mervok::store::Users;
        mervok::store::Values v = {{Users::ID, id},          {Users::UIN, qlonglong(uin)}, {Users::Nick, nick},
                                   {Users::Room, room},      {Users::Group, QStringLiteral("Пользователи")},
                                   {Users::step, "nil"},     {Users::lastmsg, "-"},        {Users::MsgCount, 0},
                                   {Users::Ban, false},      {Users::Mute, false},         {Users::Sex, QStringLiteral("Мужской")},
                                   {Users::level, 1},        {Users::points, 0},           {Users::HideMode, false},
                                   {Users::OnlineTime, 0},   {Users::BanReason, QStringLiteral("Не указана")}};
        v = merged(v, more);
        QVERIFY(users().append(v).isValid());
        if (room > 0)
            engine->onlineList().append(uin);
    }

    void addRoom(int id, const QString &name, const mervok::store::Values &more = {})
    {
        using mervok::store::Rooms;
        mervok::store::Values v = {{Rooms::ID, id},           {Rooms::roomName, name},    {Rooms::roomDiscreption, "-"},
                                   {Rooms::maxpeoples, 0},    {Rooms::access, 0},         {Rooms::asvip, false},
                                   {Rooms::enabled, true},    {Rooms::roompassword, "0"}, {Rooms::messages, "-"},
                                   {Rooms::icon, 0},          {Rooms::StartMsg, "-"},     {Rooms::roomType, 0},
                                   {Rooms::feedbackUIN, 0},   {Rooms::feedbackSaveHistory, false}};
        v = merged(v, more);
        QVERIFY(roomRows().append(v).isValid());
    }

    void say(quint32 uin, const QString &text) { engine->processMessage(nullptr, text, QString::number(uin)); }

    QList<QPair<quint32, QString>> take() { return std::exchange(sent, {}); }
    // The texts one user received, in order.
    static QStringList to(const QList<QPair<quint32, QString>> &sent, quint32 uin)
    {
        QStringList out;
        for (const auto &[u, t] : sent) {
            if (u == uin)
                out << t;
        }
        return out;
    }
    int roomOf(quint32 uin) { return int(users().value({mervok::store::Users::UIN, qlonglong(uin)}, mervok::store::Users::Room).toInt()); }
    QString stepOf(quint32 uin) { return users().value({mervok::store::Users::UIN, qlonglong(uin)}, mervok::store::Users::step).toString(); }
};
