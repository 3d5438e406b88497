#pragma once
// What the engine fixtures share: a bot engine on the fake clock, with the test transport as its
// account, on a fresh data folder (or one the fixture names); what the bot sends, to ICQ and to
// connected test tabs alike, and the errors it records are collected in order. A fixture creates
// the engine, adds its features, then starts it.

#include <utility>

#include <QPair>
#include <QTemporaryDir>
#include <QTest>

#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/engine/testusers.h"

struct EngineFixtureBase
{
    QTemporaryDir dir;
    mervok::engine::FakeClock *clock = nullptr;
    std::unique_ptr<mervok::engine::Engine> engine;
    mervok::engine::TestTransport transport;
    QList<QPair<quint32, QString>> sent;
    QList<QPair<int, QString>> errors;

    void createEngine(const QString &root)
    {
        auto c = std::make_unique<mervok::engine::FakeClock>();
        clock = c.get();
        engine = std::make_unique<mervok::engine::Engine>(root, std::move(c));
        engine->setDefaultClient(&transport);
        QObject::connect(&transport, &mervok::engine::TestTransport::textSent, engine.get(),
                         [this](quint32 uin, const QString &t) { sent.append({uin, t}); });
        QObject::connect(&engine->testUsers(), &mervok::engine::TestUsers::textDelivered, engine.get(),
                         [this](quint32 uin, const QString &t) { sent.append({uin, t}); });
    }

    void startEngine()
    {
        QString why;
        QVERIFY2(engine->start(&why), qPrintable(why));
        engine->setErrorSink([this](int kind, const QString &text, const QString &) { errors.append({kind, text}); });
    }

    QList<QPair<quint32, QString>> take() { return std::exchange(sent, {}); }
};
