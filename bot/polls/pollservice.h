#pragma once
// The operator's polls: the list in Resources/Polls.dat, the poll files in Services/Polls, the
// poll dialog (browsepoll), the vote command (votepoll), and the editing the console's tab does.
//
// Depends on: the engine (users' steps, delivery, event log, list files, hooks), the step machine
// and, given by the application root, the command service (may be null).

#include <QHash>
#include <QString>

#include "bot/engine/service.h"
#include "bot/polls/pollfile.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}

namespace mervok::polls {

struct PollOptions
{
    bool simpleAnswer = true;   // chUseSimplePollAnswer: the poll asks for a bare option number
    bool sendResults = true;    // sCheckBox4: the results after a vote
    bool saveAfterVote = true;  // sCheckBox5: the poll file written after a vote
};

class PollService : public engine::Service
{
public:
    PollService(engine::Engine &engine, commands::CommandService *commands);

    QString name() const override { return QStringLiteral("polls"); }
    void start(engine::Engine &engine) override;
    PollOptions &options() { return m_options; }

    // --- The chat ------------------------------------------------------------------------------
    // The list; sets the step "browsepolls" when there is a poll to choose.
    QString showPollList(quint32 uin);
    // Poll b (0-based position in the list); sets the step "poll" + b.
    QString openPoll(quint32 uin, int b);
    // A vote in poll b; empty when the poll's file is missing (nothing happens then).
    QString castVote(quint32 uin, int b, const QString &answer);
    bool pollStep(quint32 uin, const QString &step, const QString &text);
    // The vote command: the poll the user has open, else the first of the list.
    void voteCommand(quint32 uin, const QString &parameter);

    // --- The console -----------------------------------------------------------------------------
    const QList<PollEntry> &polls() const { return m_list; }
    QString pollPath(const QString &file) const;
    QString listPath() const;
    // Each change rewrites Polls.dat; false (with nothing changed) for a name that is no plain
    // file name, a name taken, or a file that could not be written.
    bool addPoll(const QString &name, const QString &question);
    bool removePoll(int index);
    bool setActive(int index, bool active);
    bool renamePoll(int index, const QString &name);
    // The poll for the editor, read afresh; false when its file is missing. A file of the "|"
    // form is rewritten in the "=" form.
    bool openForEdit(int index, Poll *poll);
    // Writes the question and options; the vote lines on disk stay as they are.
    bool savePoll(int index, const Poll &poll);

private:
    bool loadList(const QString &path);
    bool saveList();
    // The poll as the chat sees it (kept in memory: a vote not saved still counts in this run);
    // null when its file is missing.
    Poll *poll(const QString &file);
    QString resultsText(const Poll &poll) const;
    void send(quint32 uin, const QString &text);

    engine::Engine &m_engine;
    PollOptions m_options;
    QList<PollEntry> m_list;
    QHash<QString, Poll> m_polls;
};

} // namespace mervok::polls
