#include "bot/polls/pollservice.h"

#include <QDir>
#include <QFile>

#include "bot/commands/commandservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/stepvalue.h"
#include "bot/store/columns.h"
#include "bot/store/listfiles.h"
#include "bot/store/textfile.h"

namespace mervok::polls {

namespace {

const QString kNil = QStringLiteral("nil");
const QString kBrowse = QStringLiteral("browsepolls");
const QString kPoll = QStringLiteral("poll");
const QString kListName = QStringLiteral("Polls.dat");
const QString kNoPolls = QStringLiteral("Опросов нет.");
const QString kBadNumber = QStringLiteral("Укажите правильно номер.");

} // namespace

PollService::PollService(engine::Engine &engine, commands::CommandService *commands)
    : m_engine(engine)
{
    engine::StepMachine::addHandler(engine, engine::StepOwner::Polls, name(),
                                    [this](quint32 uin, const QString &step, const QString &text) {
                                        return pollStep(uin, step, text);
                                    });
    // The bot information counts the polls.
    engine.hooks().pollCount.set(QStringLiteral("polls"), [this] { return int(m_list.size()); });
    if (!commands)
        return;
    using commands::Command;
    using commands::CommandRequest;
    commands::CommandRegistry &r = commands->registry();
    r.add(Command::BrowsePoll, [this](engine::Engine &, const CommandRequest &q) { send(q.uin, showPollList(q.uin)); });
    r.add(Command::VotePoll, [this](engine::Engine &, const CommandRequest &q) { voteCommand(q.uin, q.parameter); });
}

void PollService::start(engine::Engine &engine)
{
    store::ListFiles &files = engine.listFiles();
    files.add({kListName, QStringLiteral("Resources"), [this](const QString &path) { return loadList(path); },
               [this](const QString &) { return saveList(); }, [this] { m_list.clear(); }});
    files.loadFile(kListName);
}

QString PollService::listPath() const
{
    return m_engine.dataPath(QStringLiteral("Resources/") + kListName);
}

QString PollService::pollPath(const QString &file) const
{
    return m_engine.dataPath(QStringLiteral("Services/Polls/") + file);
}

bool PollService::loadList(const QString &path)
{
    m_list = parsePollList(store::readTextLines(path));
    m_polls.clear();
    return true;
}

bool PollService::saveList()
{
    return store::writeTextLinesAtomic(listPath(), formatPollList(m_list));
}

void PollService::send(quint32 uin, const QString &text)
{
    if (!text.isEmpty())
        m_engine.sendToUser(uin, text);
}

Poll *PollService::poll(const QString &file)
{
    if (auto it = m_polls.find(file); it != m_polls.end())
        return &*it;
    const QString path = pollPath(file);
    if (!isPlainFileName(file) || !QFile::exists(path))
        return nullptr;
    return &*m_polls.insert(file, parsePoll(store::readTextLines(path)));
}

// --- The chat -----------------------------------------------------------------------------------

QString PollService::showPollList(quint32 uin)
{
    QStringList lines{QStringLiteral("Выберите опрос:")};
    for (int i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i).active())
            lines << QString::number(i + 1) + QStringLiteral(". ") + m_list.at(i).title();
    }
    if (lines.size() == 1)
        return kNoPolls;
    lines << QStringLiteral("\n[0] - Выйти");
    m_engine.users().setStep(uin, kBrowse);
    return lines.join(u'\n');
}

QString PollService::openPoll(quint32 uin, int b)
{
    if (b < 0 || b >= m_list.size())
        return QStringLiteral("Опрос не найден");
    // A poll without its file has nothing to vote on: it is not offered.
    const Poll *p = poll(m_list.at(b).file);
    if (!p)
        return QStringLiteral("Опрос не найден");
    if (p->hasVoted(uin))
        return QStringLiteral("Вы уже голосовали в этом опросе.");
    QStringList lines{p->question};
    for (int n = 0; n < p->options.size(); ++n)
        lines << QString::number(n + 1) + QStringLiteral(". ") + p->options.at(n).text;
    lines << QString();
    if (m_options.simpleAnswer) {
        lines << QStringLiteral("Отправьте только номер варианта.");
    } else {
        const QString word = m_engine.commandWord(store::Commands::votepoll);
        lines << QStringLiteral("Для того чтобы проголосовать, используйте команду \"") + word
                     + QStringLiteral(" № варианта\" (без кавычек, пример \"") + word + QStringLiteral(" 3\").");
    }
    m_engine.users().setStep(uin, kPoll + QString::number(b));
    return lines.join(u'\n');
}

QString PollService::resultsText(const Poll &p) const
{
    QString out = QStringLiteral("Ваш голос зачтен.\n\nРезультаты голосования:");
    for (const PollOption &o : p.options)
        out += u'\n' + o.text + QStringLiteral(": ") + QString::number(o.votes);
    return out;
}

QString PollService::castVote(quint32 uin, int b, const QString &answer)
{
    if (b < 0 || b >= m_list.size())
        return QStringLiteral("Опрос не найден");
    const QString file = m_list.at(b).file;
    Poll *p = poll(file);
    if (!p)
        return {};
    // One vote per user, whichever way it comes.
    if (p->hasVoted(uin))
        return QStringLiteral("Вы уже голосовали в этом опросе.");
    const std::optional<int> n = engine::StepValue::answerInt(answer);
    if (!n)
        return QStringLiteral("Неверно введен вариант опроса");
    if (*n < 1 || *n > p->options.size())
        return QStringLiteral("Такого варианта нет");
    PollOption &option = p->options[*n - 1];
    ++option.votes;
    p->voteLines.append(QString::number(uin) + u'=' + QString::number(*n));
    m_engine.addEventLog(m_engine.users().formatUserName(uin) + QStringLiteral(" проголосовал за ") + QString::number(*n)
                         + QStringLiteral(" вариант (") + option.text + u')');
    if (m_options.saveAfterVote) {
        QString why;
        if (!store::writeTextLinesAtomic(pollPath(file), formatPoll(*p), &why))
            m_engine.addError(engine::errorKind::processing, QStringLiteral("Не удалось сохранить опрос ") + file + QStringLiteral(": ") + why,
                              QStringLiteral("polls"));
    }
    if (m_options.sendResults) {
        m_engine.users().setStep(uin, kNil);
        return resultsText(*p);
    }
    return QStringLiteral("Ваш голос зачтен.\n\n") + showPollList(uin);
}

void PollService::voteCommand(quint32 uin, const QString &parameter)
{
    // The poll the user has open when there is one, so that the poll text's own instruction
    // votes in that poll; otherwise the first poll of the list.
    int b = 0;
    const QString step = m_engine.users().stepOf(uin);
    if (step.startsWith(kPoll)) {
        if (const std::optional<int> open = engine::StepValue::answerInt(step.mid(kPoll.size())))
            b = *open;
    }
    const QString reply = castVote(uin, b, parameter);
    send(uin, reply);
}

bool PollService::pollStep(quint32 uin, const QString &step, const QString &text)
{
    const QString a = text.trimmed();
    if (step == kBrowse) {
        if (text.isEmpty())
            return false;
        if (a == u"0") {
            m_engine.users().setStep(uin, kNil);
            send(uin, QStringLiteral("Вы вышли из списка опросов."));
        } else if (const std::optional<int> n = engine::StepValue::answerInt(a)) {
            send(uin, openPoll(uin, *n - 1));
        } else {
            send(uin, kBadNumber);
        }
        return true;
    }
    if (!step.startsWith(kPoll))
        return false;
    const std::optional<int> b = engine::StepValue::answerInt(step.mid(kPoll.size()));
    if (!b)
        return false;
    if (a == u"0") {
        send(uin, showPollList(uin));
        return true;
    }
    if (!engine::StepValue::answerInt(a)) {
        // The poll text may name the vote command: that goes on to the command.
        const engine::Hooks &hooks = m_engine.hooks();
        if (hooks.matchCommandWord && !hooks.matchCommandWord(m_engine.commandWord(store::Commands::votepoll), a).isEmpty())
            return false;
        send(uin, kBadNumber);
        return true;
    }
    const QString reply = castVote(uin, *b, a);
    send(uin, reply);
    // A vote ends the dialog, unless its reply is the list, which is answered next; an option
    // that does not exist is asked for again.
    if (reply != QStringLiteral("Такого варианта нет") && m_engine.users().stepOf(uin) != kBrowse)
        m_engine.users().setStep(uin, kNil);
    return true;
}

// --- The console --------------------------------------------------------------------------------

bool PollService::addPoll(const QString &name, const QString &question)
{
    const QString file = name.trimmed() + QStringLiteral(".vt");
    if (name.trimmed().isEmpty() || !isPlainFileName(file))
        return false;
    for (const PollEntry &e : m_list) {
        if (e.file.compare(file, Qt::CaseInsensitive) == 0)
            return false;
    }
    Poll p;
    p.question = question;
    QDir().mkpath(pollPath(QString()));
    if (!store::writeTextLinesAtomic(pollPath(file), formatPoll(p)))
        return false;
    m_list.append({file, kActive});
    m_polls.remove(file);
    return saveList();
}

bool PollService::removePoll(int index)
{
    if (index < 0 || index >= m_list.size())
        return false;
    const QString file = m_list.takeAt(index).file;
    m_polls.remove(file);
    if (isPlainFileName(file))
        QFile::remove(pollPath(file));
    return saveList();
}

bool PollService::setActive(int index, bool active)
{
    if (index < 0 || index >= m_list.size())
        return false;
    m_list[index].state = active ? kActive : kInactive;
    return saveList();
}

bool PollService::renamePoll(int index, const QString &name)
{
    if (index < 0 || index >= m_list.size())
        return false;
    QString file = name.trimmed();
    if (!file.endsWith(QStringLiteral(".vt"), Qt::CaseInsensitive))
        file += QStringLiteral(".vt");
    const QString old = m_list.at(index).file;
    if (file == old)
        return true;
    if (!isPlainFileName(file) || QFile::exists(pollPath(file)))
        return false;
    if (QFile::exists(pollPath(old)) && !QFile::rename(pollPath(old), pollPath(file)))
        return false;
    if (auto it = m_polls.find(old); it != m_polls.end()) {
        const Poll p = *it;
        m_polls.erase(it);
        m_polls.insert(file, p);
    }
    m_list[index].file = file;
    return saveList();
}

bool PollService::openForEdit(int index, Poll *out)
{
    if (index < 0 || index >= m_list.size())
        return false;
    const QString file = m_list.at(index).file;
    const QString path = pollPath(file);
    if (!isPlainFileName(file) || !QFile::exists(path))
        return false;
    Poll p = parsePoll(store::readTextLines(path));
    if (p.hadBarSeparator) {
        p.hadBarSeparator = false;
        store::writeTextLinesAtomic(path, formatPoll(p));
    }
    m_polls.insert(file, p);
    *out = p;
    return true;
}

bool PollService::savePoll(int index, const Poll &edited)
{
    if (index < 0 || index >= m_list.size())
        return false;
    const QString file = m_list.at(index).file;
    if (!isPlainFileName(file))
        return false;
    const QString path = pollPath(file);
    Poll p = edited;
    // The vote lines are the file's: the editor does not touch who voted.
    const Poll *current = poll(file);
    p.voteLines = current ? current->voteLines : QStringList();
    if (!store::writeTextLinesAtomic(path, formatPoll(p)))
        return false;
    m_polls.insert(file, p);
    return true;
}

} // namespace mervok::polls
