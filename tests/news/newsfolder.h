#pragma once
// A data folder for the information services, made by the bot's own store before the program or
// an engine starts: three users (Vasya may add, edit and delete news; Masha pays for no adverts),
// and the files the services read, written as the operator would leave them.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"

namespace newstest {

using mervok::store::Jokes;
using mervok::store::Users;

inline constexpr quint32 kVasya = 600001, kMasha = 600002, kPetya = 600003, kGuest = 600077;

struct NewsFolder
{
    QTemporaryDir dir;

    // users: extra columns per user (in the order Vasya, Masha, Petya); jokes: text, category, rate.
    explicit NewsFolder(const QList<std::tuple<QString, QString, int>> &jokes = {},
                        const QList<std::pair<QString, QString>> &announce = {})
    {
        mervok::engine::Engine engine(dir.path(), std::make_unique<mervok::engine::FakeClock>());
        QString why;
        if (!engine.start(&why))
            qFatal("%s", qPrintable(why));
        const struct
        {
            quint32 uin;
            int id;
            const char *nick;
            const char *group;
            const char *city;
        } users[] = {{kVasya, 1, "Вася", "Админы", "Омск"},
                     {kMasha, 2, "Маша", "Пользователи", "Тверь"},
                     {kPetya, 3, "Петя", "Пользователи", "Омск"}};
        for (const auto &u : users) {
            engine.rows(mervok::store::TableId::Users)
                .append({{Users::ID, u.id}, {Users::UIN, qlonglong(u.uin)}, {Users::Nick, QString::fromUtf8(u.nick)},
                         {Users::Room, -1}, {Users::Group, QString::fromUtf8(u.group)}, {Users::step, "nil"},
                         {Users::lastmsg, "-"}, {Users::MsgCount, 0}, {Users::Ban, false}, {Users::Mute, false},
                         {Users::Sex, QStringLiteral("Мужской")}, {Users::level, 1}, {Users::points, 100},
                         {Users::HideMode, false}, {Users::OnlineTime, 0}, {Users::City, QString::fromUtf8(u.city)},
                         {Users::BanReason, QStringLiteral("Не указана")}, {Users::canNews, u.id == 1},
                         {Users::canDelNews, u.id == 1}, {Users::canEditNews, u.id == 1},
                         {Users::canAddJokes, u.id != 3}, {Users::canNoADS, u.id == 2}, {Users::lastJoke, 0},
                         {Users::jokeCategory, QStringLiteral("Без категории")}});
        }
        int id = 1;
        for (const auto &[text, category, rate] : jokes) {
            engine.rows(mervok::store::TableId::Jokes)
                .append({{Jokes::ID, id++}, {Jokes::JokeText, text}, {Jokes::Category, category},
                         {Jokes::Author, QStringLiteral("Admin")}, {Jokes::Rate, rate},
                         {Jokes::AddDate, QDate(2026, 1, 1)}});
        }
        for (const auto &[key, value] : announce)
            engine.configFile().settings().setValue(QStringLiteral("Announce"), key, value);
        engine.shutdown();
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    void write(const QString &relative, const QString &text) const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(p));
        f.write(text.toUtf8());
    }

    QString read(const QString &relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace newstest
