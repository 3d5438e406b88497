// libFuzzer target: one message from a stranger, a user and an administrator through the whole
// pipeline (commands, registration steps, auto-replies, chat) of an engine on a scratch data folder
// with the test transport. The first line of the input is the text; it must never crash the engine.

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/testtransport.h"
#include "bot/engine/wiring.h"
#include "bot/store/table.h"

using namespace mervok;

namespace {

struct Bot
{
    QTemporaryDir dir;
    engine::TestTransport transport;
    std::unique_ptr<engine::Engine> engine;

    Bot()
    {
        engine = std::make_unique<engine::Engine>(dir.path(), std::make_unique<engine::FakeClock>());
        engine->setDefaultClient(&transport);
        engine::wireServices(*engine); // commands, steps, auto-replies and the other features
        QString why;
        if (!engine->start(&why))
            std::abort();
        store::Table *users = engine->table(QStringLiteral("Users"));
        if (!users)
            std::abort();
        // A user and an administrator in the chat, so that chat lines and commands on others go out.
        const struct { int id; qlonglong uin; const char16_t *nick; const char16_t *group; } rows[] = {
            {1, 700001, u"Вася", u"Пользователи"}, {2, 700002, u"Админ", u"Администраторы"}};
        for (const auto &r : rows) {
            const bool added = users->append({{"ID", r.id},
                                              {"UIN", r.uin},
                                              {"Nick", QString::fromUtf16(r.nick)},
                                              {"Room", 1},
                                              {"Group", QString::fromUtf16(r.group)},
                                              {"step", QStringLiteral("nil")},
                                              {"lastmsg", QStringLiteral("-")},
                                              {"MsgCount", 0},
                                              {"Ban", 0},
                                              {"Mute", 0},
                                              {"BanReason", QStringLiteral("Не указана")}});
            if (!added)
                std::abort();
            engine->onlineList().append(quint32(r.uin));
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8 * 1024)
        return 0;
    static Bot bot;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // A stranger's UIN per input would grow the users table without end: a few are reused.
    const quint32 stranger = 800000 + (size ? data[0] % 8 : 0);
    bot.engine->processMessage(nullptr, text, QString::number(stranger));
    bot.engine->processMessage(nullptr, text, QStringLiteral("700001"));
    bot.engine->processMessage(nullptr, text, QStringLiteral("700002"));
    QCoreApplication::processEvents();
    // What the log and the transport keep would only grow over a long run.
    bot.engine->eventLog().clear();
    (void)bot.transport.takeSent();
    return 0;
}
