#pragma once
// A data folder made by the bot's own store with three users outside the chat (Вася 1, Маша 2,
// Петя 3) and the one default room, for runs of the real program in --test-chat mode.

#include <QTemporaryDir>
#include <QtTest>

#include "bot/engine/engine.h"
#include "bot/engine/fakeclock.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "tests/support/testchat.h"
#include "support/chatusers.h"

namespace mailtests {

constexpr quint32 kVasya = 600001, kMasha = 600002, kPetya = 600003;

struct ChatFolder
{
    QTemporaryDir dir;

    ChatFolder()
    {
        using mervok::store::Users;
        mervok::engine::Engine engine(dir.path(), std::make_unique<mervok::engine::FakeClock>());
        QString why;
        if (!engine.start(&why))
            qFatal("%s", qPrintable(why));
        const struct
        {
            quint32 uin;
            int id;
            const char *nick;
        } users[] = {{kVasya, 1, "Вася"}, {kMasha, 2, "Маша"}, {kPetya, 3, "Петя"}};
        for (const auto &u : users) {
            engine.rows(mervok::store::TableId::Users)
                .append(mervok::tests::registeredUser(u.uin, u.id, QString::fromUtf8(u.nick)));
        }
        engine.shutdown();
    }

    QString path(const QString &relative) const { return dir.filePath(relative); }
};

inline QString line(quint32 uin, const QString &text)
{
    return QString::number(uin) + u'\t' + text;
}

// The answers of one run, without the "." after each input line; log, when given, gets the
// event log the program wrote on its standard error.
inline QStringList run(const ChatFolder &folder, const QStringList &input, QString *log = nullptr)
{
    mervok::tests::TestChatRun r = mervok::tests::runTestChat(folder.dir.path(), (input.join(u'\n') + u'\n').toUtf8());
    r.out.removeAll(QStringLiteral("."));
    if (r.exitCode != 0)
        qWarning("the program ended with %d: %s", r.exitCode, qPrintable(r.err));
    if (log)
        *log = r.err;
    return r.out;
}

// The answers to one user, in order.
inline QStringList to(const QStringList &out, quint32 uin)
{
    QStringList mine;
    const QString prefix = QString::number(uin) + u'\t';
    for (const QString &l : out) {
        if (l.startsWith(prefix))
            mine << l.mid(prefix.size());
    }
    return mine;
}

} // namespace mailtests
