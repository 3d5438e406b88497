#pragma once
// A started engine with every feature wired, on a fresh data folder and a fake clock, with the
// test transport as its account; users are rows written through the store, in the chat's room 1
// unless told otherwise.

#include <QPair>
#include <QTemporaryDir>
#include <QTest>

#include "bot/app/wiring.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/engine/testusers.h"
#include "bot/store/rows.h"
#include "bot/usercommands/usercommandservice.h"

struct UserCommandsFixture
{
    QTemporaryDir dir;
    mervok::engine::FakeClock *clock = nullptr;
    std::unique_ptr<mervok::engine::Engine> engine;
    mervok::engine::TestTransport transport;
    QList<QPair<quint32, QString>> sent;
    QList<QString> errors;
    mervok::app::Features features;

    UserCommandsFixture()
    {
        auto c = std::make_unique<mervok::engine::FakeClock>();
        clock = c.get();
        engine = std::make_unique<mervok::engine::Engine>(dir.path(), std::move(c));
        engine->setDefaultClient(&transport);
        QObject::connect(&transport, &mervok::engine::TestTransport::textSent, engine.get(),
                         [this](quint32 uin, const QString &t) { sent.append({uin, t}); });
        QObject::connect(&engine->testUsers(), &mervok::engine::TestUsers::textDelivered, engine.get(),
                         [this](quint32 uin, const QString &t) { sent.append({uin, t}); });
        features = mervok::app::wireFeatures(*engine);
        QString why;
        if (!engine->start(&why))
            qFatal("engine did not start: %s", qPrintable(why));
        engine->setErrorSink([this](int, const QString &text, const QString &) { errors.append(text); });
    }
    ~UserCommandsFixture() { engine->shutdown(); }

    mervok::usercommands::UserCommandService &service() { return *features.userCommands; }
    mervok::store::Rows &users() { return engine->rows(mervok::store::TableId::Users); }

    void addUser(quint32 uin, int id, const QString &nick, const mervok::store::Values &more = {}, int room = 1)
    {
        using mervok::store::Users;
        mervok::store::Values v = {{Users::ID, id},          {Users::UIN, qlonglong(uin)}, {Users::Nick, nick},
                                   {Users::Room, room},      {Users::Group, QStringLiteral("Пользователи")},
                                   {Users::step, "nil"},     {Users::lastmsg, "-"},        {Users::MsgCount, 0},
                                   {Users::Ban, false},      {Users::Mute, false},         {Users::Sex, QStringLiteral("Мужской")},
                                   {Users::level, 1},        {Users::points, 100},         {Users::HideMode, false},
                                   {Users::OnlineTime, 0},   {Users::nickhistory, "nil"},
                                   {Users::BanReason, QStringLiteral("Не указана")}};
        for (const auto &[column, value] : more)
            mervok::store::setValue(v, column, value);
        QVERIFY(users().append(v).isValid());
        if (room > 0)
            engine->onlineList().append(uin);
    }

    void say(quint32 uin, const QString &text) { engine->processMessage(nullptr, text, QString::number(uin)); }
    // What uin was sent while saying text, in order.
    QStringList answer(quint32 uin, const QString &text)
    {
        sent.clear();
        say(uin, text);
        return to(uin);
    }
    QStringList to(quint32 uin) const
    {
        QStringList out;
        for (const auto &[u, t] : sent) {
            if (u == uin)
                out << t;
        }
        return out;
    }
    QVariant cell(quint32 uin, const mervok::store::Column &column)
    {
        return users().value({mervok::store::Users::UIN, qlonglong(uin)}, column);
    }
    qlonglong points(quint32 uin) { return cell(uin, mervok::store::Users::points).toLongLong(); }
    QString step(quint32 uin) { return cell(uin, mervok::store::Users::step).toString(); }
};
