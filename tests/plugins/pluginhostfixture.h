#pragma once
// A bot engine with every feature wired, on a fresh data folder laid out like the bot's, with
// chosen plug-in libraries installed in Plugins/, Games/ and Modules/ before it starts. What the
// bot sends, records as errors and logs is collected in order.

#include <QDir>
#include <QFile>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/engine/testusers.h"
#include "bot/app/wiring.h"
#include "bot/plugins/pluginhost.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"

struct PluginHostFixture
{
    QTemporaryDir dir;
    mervok::engine::FakeClock *clock = nullptr;
    std::unique_ptr<mervok::engine::Engine> engine;
    mervok::app::Features features;
    mervok::engine::TestTransport transport;
    QList<QPair<quint32, QString>> sent;
    QList<QPair<int, QString>> errors;
    QStringList log;

    // A built library: one of the real plug-ins (lib/NAME.so) or a test plug-in
    // (lib/testplugins/NAME.so), copied into FOLDER of the data folder as FILE (its own name when
    // not given).
    static QString built(const QString &name)
    {
        const QDir lib(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/../lib"));
        const QString real = lib.absoluteFilePath(name + QStringLiteral(".so"));
        return QFile::exists(real)
                   ? real
                   : lib.absoluteFilePath(QStringLiteral("testplugins/") + name + QStringLiteral(".so"));
    }
    bool install(const QString &name, const QString &folder, const QString &file = {})
    {
        QDir().mkpath(dir.filePath(folder));
        const QString target = dir.filePath(folder + u'/' + (file.isEmpty() ? name + QStringLiteral(".so") : file));
        QFile::remove(target);
        return QFile::copy(built(name), target);
    }

    void start()
    {
        auto c = std::make_unique<mervok::engine::FakeClock>();
        clock = c.get();
        engine = std::make_unique<mervok::engine::Engine>(dir.path(), std::move(c));
        engine->setDefaultClient(&transport);
        QObject::connect(&transport, &mervok::engine::TestTransport::textSent, engine.get(),
                         [this](quint32 uin, const QString &t) {
                             sent.append({uin, t});
                         });
        QObject::connect(&engine->testUsers(), &mervok::engine::TestUsers::textDelivered, engine.get(),
                         [this](quint32 uin, const QString &t) {
                             sent.append({uin, t});
                         });
        QObject::connect(&engine->eventLog(), &mervok::engine::EventLog::lineAdded, engine.get(),
                         [this](const QString &line) { log.append(line); });
        features = mervok::app::wireFeatures(*engine);
        QString why;
        QVERIFY2(engine->start(&why), qPrintable(why));
        engine->setErrorSink([this](int kind, const QString &text, const QString &) { errors.append({kind, text}); });
    }

    void stop()
    {
        if (engine)
            engine->shutdown();
        engine.reset();
        features = {};
    }

    ~PluginHostFixture() { stop(); }

    mervok::plugins::PluginHost &host() { return *features.plugins; }
    mervok::store::Rows &users() { return engine->rows(mervok::store::TableId::Users); }

    // A registered user in room 1 (in the chat), of the given group and sex.
    void addUser(quint32 uin, int id, const QString &nick, const QString &group = QStringLiteral("Пользователи"),
                 const QString &sex = QStringLiteral("Мужской"))
    {
        using mervok::store::Users;
        const mervok::store::Values row = {{Users::ID, id},
                                           {Users::UIN, qlonglong(uin)},
                                           {Users::Nick, nick},
                                           {Users::Room, 1},
                                           {Users::Group, group},
                                           {Users::Sex, sex},
                                           {Users::step, QStringLiteral("nil")},
                                           {Users::lastmsg, QStringLiteral("-")},
                                           {Users::MsgCount, 0},
                                           {Users::Ban, false},
                                           {Users::Mute, false},
                                           {Users::BanReason, QStringLiteral("-")}};
        QVERIFY(users().append(row).isValid());
        engine->onlineList().append(uin);
    }

    void say(quint32 uin, const QString &text) { engine->processMessage(nullptr, text, QString::number(uin)); }
    QList<QPair<quint32, QString>> take() { return std::exchange(sent, {}); }
};
