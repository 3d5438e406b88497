#pragma once
// A started engine on a fresh data folder with the pool manager whose clients are fakes; the
// event log, the error list and the sounds are collected.

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "bot/store/database.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/savetimers.h"
#include "bot/pools/poolmanager.h"
#include "bot/store/table.h"
#include "pools/fakeicqclient.h"

struct PoolFixture
{
    QTemporaryDir dir;
    mervok::engine::FakeClock *clock = nullptr;
    std::unique_ptr<mervok::engine::Engine> engine;
    mervok::pools::PoolManager *pools = nullptr;
    QList<QPointer<FakeIcqClient>> made;
    QStringList log;
    QList<QPair<int, QString>> errors;
    QStringList errorSources;
    QStringList sounds;
    std::function<void(FakeIcqClient &)> onLogin; // given to every client made from now on
    bool headless = false;                        // runs as mervok --headless does
    // Makes the pools' clients instead of the fakes (real OSCAR clients, for instance).
    mervok::pools::PoolManager::ClientFactory clientFactory;

    // Files to place in the data folder before the start, relative path -> content.
    explicit PoolFixture(const QHash<QString, QByteArray> &files = {}, bool startNow = true)
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            write(it.key(), it.value());
        if (startNow)
            start();
    }

    ~PoolFixture()
    {
        if (engine)
            engine->shutdown();
    }

    void write(const QString &relative, const QByteArray &bytes)
    {
        QDir(dir.path()).mkpath(QFileInfo(relative).path());
        QFile f(dir.filePath(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray read(const QString &relative) const
    {
        QFile f(dir.filePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void start()
    {
        auto c = std::make_unique<mervok::engine::FakeClock>();
        clock = c.get();
        engine = std::make_unique<mervok::engine::Engine>(dir.path(), std::move(c));
        engine->runOptions().headless = headless;
        QObject::connect(&engine->eventLog(), &mervok::engine::EventLog::lineAdded, engine.get(),
                         [this](const QString &line) { log.append(line); });
        engine->setErrorSink([this](int kind, const QString &text, const QString &source) {
            errors.append({kind, text});
            errorSources.append(source);
        });
        engine->hooks().playSound = [this](const QString &file) { sounds.append(file); };
        // The uptime counter runs on the engine's timers, as the application root sets them up.
        engine->addService(std::make_unique<mervok::engine::SaveTimers>(*engine, engine->configFile(), engine->records()));
        pools = engine->addService(std::make_unique<mervok::pools::PoolManager>(
            *engine, [this](QObject *parent) -> mervok::icq::IcqClient * {
                if (clientFactory)
                    return clientFactory(parent);
                auto *c = new FakeIcqClient(parent);
                c->onLogin = onLogin;
                made.append(c);
                return c;
            }));
        QString why;
        QVERIFY2(engine->start(&why), qPrintable(why));
    }

    void restart()
    {
        engine->shutdown();
        pools = nullptr;
        engine.reset();
        made.clear();
        log.clear();
        start();
    }

    FakeIcqClient *fake(quint32 poolUin) { return qobject_cast<FakeIcqClient *>(pools->client(poolUin)); }

    // Log lines carry a time stamp in front; the text is what follows it.
    int logged(const QString &text) const
    {
        int n = 0;
        for (const QString &line : log)
            n += line.endsWith(text) ? 1 : 0;
        return n;
    }

    mervok::store::Table &users() { return *engine->database().table(QStringLiteral("Users")); }
    void setProfile(const QString &column, const QVariant &value)
    {
        QVERIFY(engine->database().table(QStringLiteral("Settings"))->setValue(column, value));
    }

    void addUser(quint32 uin, int id, int room, quint32 parentIcq)
    {
        QVariantHash row = {{"ID", id},          {"UIN", qlonglong(uin)}, {"Nick", QStringLiteral("user%1").arg(id)},
                            {"Room", room},      {"Group", "Пользователи"}, {"step", "nil"},
                            {"lastmsg", "-"},    {"MsgCount", 0},          {"Ban", 0},
                            {"Mute", 0},         {"ParentICQ", qlonglong(parentIcq)}};
        QVERIFY(users().append(row));
        if (room > 0)
            engine->onlineList().append(uin);
    }

    qlonglong parentIcq(quint32 uin)
    {
        return users().lookup(QStringLiteral("UIN"), qlonglong(uin), QStringLiteral("ParentICQ")).toLongLong();
    }
};
