#pragma once
// The poll list Resources/Polls.dat ("name.vt=68" per poll, 68 active, 69 inactive) and the poll
// files Services/Polls/<name>.vt: the question, an "option=count" line per option, the line
// "[VOTES]", then a "UIN=option" line per vote cast.

#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::polls {

inline constexpr int kActive = 68;
inline constexpr int kInactive = 69;

struct PollEntry
{
    QString file; // "name.vt"
    int state = kActive;
    bool active() const { return state == kActive; }
    // The name shown: the file name without its last three characters.
    QString title() const { return file.left(file.size() - 3); }
};

QList<PollEntry> parsePollList(const QStringList &lines);
QStringList formatPollList(const QList<PollEntry> &entries);

struct PollOption
{
    QString text;
    int votes = 0;
};

struct Poll
{
    QString question;
    QList<PollOption> options;
    QStringList voteLines; // "UIN=option", as they are in the file
    // Whether an option line used "|" between text and count (the form of earlier versions).
    bool hadBarSeparator = false;

    bool hasVoted(quint32 uin) const;
};

Poll parsePoll(const QStringList &lines);
QStringList formatPoll(const Poll &poll);

// A poll file name as the operator may give it: a plain file name, no folder.
bool isPlainFileName(const QString &name);

} // namespace mervok::polls
