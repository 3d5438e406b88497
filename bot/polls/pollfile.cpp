#include "bot/polls/pollfile.h"

namespace mervok::polls {

namespace {
const QString kVotes = QStringLiteral("[VOTES]");
}

QList<PollEntry> parsePollList(const QStringList &lines)
{
    QList<PollEntry> out;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype eq = line.lastIndexOf(u'=');
        PollEntry e;
        e.file = eq < 0 ? line : line.left(eq);
        e.state = eq < 0 ? kActive : (line.mid(eq + 1).trimmed().toInt() == kInactive ? kInactive : kActive);
        out.append(e);
    }
    return out;
}

QStringList formatPollList(const QList<PollEntry> &entries)
{
    QStringList out;
    for (const PollEntry &e : entries)
        out.append(e.file + u'=' + QString::number(e.state));
    return out;
}

bool Poll::hasVoted(quint32 uin) const
{
    const QString name = QString::number(uin);
    for (const QString &line : voteLines) {
        if (line.section(u'=', 0, 0).trimmed() == name)
            return true;
    }
    return false;
}

Poll parsePoll(const QStringList &lines)
{
    Poll poll;
    poll.question = lines.value(0);
    bool votes = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (votes) {
            if (!line.trimmed().isEmpty())
                poll.voteLines.append(line);
            continue;
        }
        if (line == kVotes) {
            votes = true;
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        qsizetype at = line.lastIndexOf(u'=');
        if (at < 0 && (at = line.lastIndexOf(u'|')) >= 0)
            poll.hadBarSeparator = true;
        PollOption o;
        o.text = at < 0 ? line : line.left(at);
        o.votes = at < 0 ? 0 : std::max(0, line.mid(at + 1).trimmed().toInt());
        poll.options.append(o);
    }
    return poll;
}

QStringList formatPoll(const Poll &poll)
{
    QStringList out{poll.question};
    for (const PollOption &o : poll.options)
        out.append(o.text + u'=' + QString::number(o.votes));
    out.append(kVotes);
    out.append(poll.voteLines);
    return out;
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u".."
           && !name.contains(u'\n') && !name.contains(u'\r') && !name.contains(QChar(0));
}

} // namespace mervok::polls
