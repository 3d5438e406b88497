#pragma once
// The handlers of the built-in commands, registered by number by the feature that owns each
// command, with what the dispatcher checks before it calls them.

#include <functional>
#include <vector>

#include <QList>
#include <QString>

#include "bot/commands/commandtable.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::commands {

struct CommandRequest
{
    int number = -1;
    quint32 uin = 0;    // the sender
    QString parameter;  // the rest of the message after the word, untrimmed
};

using CommandHandler = std::function<void(engine::Engine &engine, const CommandRequest &request)>;

struct CommandRegistration
{
    CommandHandler handler;
    // The dispatcher answers a switched-off command (WarnCommandNotAvailable) and a missing right
    // before the handler runs. A command whose own text differs turns these off and checks itself.
    bool checkSwitch = true;
    bool checkRight = true;
    QString refusalText; // for a missing right; empty: the common text
};

class CommandRegistry
{
public:
    static QString commonRefusalText() { return QStringLiteral("У Вас нет прав для выполнения этого действия"); }

    CommandRegistry();

    // A later registration of the same number replaces the earlier one.
    void add(Command command, CommandHandler handler);
    void add(Command command, CommandRegistration registration);

    // Null when no feature has registered the number.
    const CommandRegistration *find(int number) const;
    // Commands with an action whose handler is not registered yet.
    QList<int> numbersWithoutHandler() const;

private:
    std::vector<CommandRegistration> m_handlers; // by command number; an empty handler is none
};

} // namespace mervok::commands
