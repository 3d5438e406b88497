#include "bot/commands/commandregistry.h"

namespace mervok::commands {

CommandRegistry::CommandRegistry()
    : m_handlers(CommandTable::kColumnCount)
{
}

void CommandRegistry::add(Command command, CommandHandler handler)
{
    CommandRegistration registration;
    registration.handler = std::move(handler);
    add(command, std::move(registration));
}

void CommandRegistry::add(Command command, CommandRegistration registration)
{
    const int number = static_cast<int>(command);
    if (number < 0 || number >= CommandTable::kColumnCount || number == CommandTable::kIdColumn)
        return;
    m_handlers[number] = std::move(registration);
}

const CommandRegistration *CommandRegistry::find(int number) const
{
    if (number < 0 || number >= int(m_handlers.size()) || !m_handlers[number].handler)
        return nullptr;
    return &m_handlers[number];
}

QList<int> CommandRegistry::numbersWithoutHandler() const
{
    QList<int> numbers;
    for (const CommandInfo &info : CommandTable::all()) {
        if (info.hasAction && !find(info.number))
            numbers.append(info.number);
    }
    return numbers;
}

} // namespace mervok::commands
