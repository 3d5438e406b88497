#pragma once
// The user search: by the beginning of the nickname, or by one profile field chosen in a short
// dialog. The searched text is always matched literally, whatever characters it holds.

#include <QString>

#include "bot/store/columns.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::usercommands {

struct UserCommandOptions;

class UserSearch
{
public:
    UserSearch(engine::Engine &engine, const UserCommandOptions &options);

    // StartSearch: the search command's work for the sender.
    void start(quint32 uin, const QString &text);
    // The dialog's steps; true when the step was one of them.
    bool step(quint32 uin, const QString &step, const QString &text);

private:
    void send(quint32 uin, const QString &text);
    // The result lines, at most the configured number; empty when none matched.
    QString results(const store::Column &column, const QString &text, bool withValue);

    engine::Engine &m_engine;
    const UserCommandOptions &m_options;
};

} // namespace mervok::usercommands
