#include "bot/engine/pipeline.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/history.h"
#include "bot/engine/records.h"
#include "bot/engine/message.h"
#include "bot/engine/statistics.h"
#include "bot/engine/testusers.h"
#include "bot/icq/icqclient.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

namespace mervok::engine {

using store::Users;

namespace {

// The characters before the first blank; a text without a blank gives the empty word.
QString firstWord(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? QString() : text.left(blank);
}

// Everything after the first blank; a text without a blank stays whole.
QString afterFirstBlank(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.mid(blank + 1);
}

} // namespace

Pipeline::Pipeline(Engine &engine)
    : m_engine(engine)
{
}

void Pipeline::process(Message &m)
{
    requestAuthorization(m);
    if (forwardCall(m))
        return;
    loadSender(m);
    pauseIn();
    countCharacters(m);
    if (filterByLists(m))
        return;
    if (checkSender(m))
        return;
    watch(m);
    if (antiFlood(m))
        return;
    countAndLog(m);
    writeHistory(m);
    pickAdvert(m);
    if (dialogSteps(m))
        return;
    if (autoReplies(m))
        return;
    if (commands(m))
        return;
    if (laterCommands(m))
        return;
    if (unregisteredSender(m))
        return;
    chatLine(m);
}

const store::Row &Pipeline::sender(const Message &m)
{
    // Read again only when the Users table was written since (a stage, a timer, the window).
    store::Rows &users = m_engine.users().rows();
    if (!m_sender || m_sender.integer(Users::UIN) != qlonglong(m.uin) || m_senderWrites != users.writeCount()) {
        m_sender = m_engine.users().row(m.uin);
        m_senderWrites = users.writeCount();
    }
    return m_sender;
}

bool Pipeline::writeSender(const Message &m, const store::Values &values)
{
    store::Rows &users = m_engine.users().rows();
    const quint64 before = users.writeCount();
    if (!m_engine.users().update(m.uin, values))
        return false;
    // Our own write alone: the copy is patched rather than read again.
    if (m_sender && m_senderWrites == before && users.writeCount() == before + 1) {
        for (const auto &[column, value] : values)
            m_sender.set(column, store::storableValue(value, store::ColumnType::Text));
        m_senderWrites = users.writeCount();
    }
    return true;
}

void Pipeline::requestAuthorization(Message &m)
{
    const ConsoleOptions &console = m_engine.consoleOptions();
    if (!console.sendAutorize || TestUsers::isTestUser(m.uin))
        return;
    if (m_engine.users().exists(m.uin))
        return;
    icq::IcqClient *account = m.account ? m.account.data() : m_engine.poolClient(m.uin);
    if (account)
        account->sendAuthRequest(m.uin, console.autorizeText);
}

bool Pipeline::forwardCall(Message &m)
{
    if (!m_engine.consoleOptions().useCalls)
        return false;
    const QString word = firstWord(m.text);
    for (const CallEntry &entry : m_engine.callList()) {
        if (entry.codeWord != word)
            continue;
        if (!entry.enabled) {
            m_engine.sendToUser(m.uin, commandNotAvailableText());
            return true;
        }
        const QString target = QString::number(entry.target);
        m_engine.sendToUser(entry.target, afterFirstBlank(m.text), m.account);
        m_engine.forwardBackList().append({entry.target, m.uin});
        m_engine.addEventLog(m.uinText + QStringLiteral(": Переадресация на ") + target);
        return true;
    }
    QList<ForwardBack> &back = m_engine.forwardBackList();
    for (qsizetype i = 0; i < back.size(); ++i) {
        if (back.at(i).target != m.uin)
            continue;
        const quint32 source = back.takeAt(i).source;
        m_engine.sendToUser(source, m.text, m.account);
        m_engine.addEventLog(m.uinText + QStringLiteral(": Переадресация на ") + QString::number(source));
        return true;
    }
    return false;
}

void Pipeline::loadSender(Message &m)
{
    users::UserInfo &info = m_engine.userInfo();
    m_sender = m_engine.users().loadCurrentUser(m.uin, info);
    m_senderWrites = m_engine.users().rows().writeCount();
    m.registered = info.exists;
}

void Pipeline::pauseIn()
{
    const QVariant pause = m_engine.profileValue(store::Settings::PauseIn);
    if (!pause.isNull() && !pause.toString().isEmpty())
        m_engine.delay(pause.toLongLong());
}

void Pipeline::countCharacters(const Message &m)
{
    if (TestUsers::isTestUser(m.uin))
        m_engine.statistics().addTestChars(m.text.size());
    else
        m_engine.statistics().addIncomingChars(m.text.size());
    // The longest message so far (a record only while records are on).
    m_engine.records().update(Records::MessageLength, m.text.size());
}

bool Pipeline::filterByLists(const Message &m)
{
    const Hooks &hooks = m_engine.hooks();
    if (m_engine.fileOptions().processFromAll) {
        if (!hooks.isBlackListed || !hooks.isBlackListed(m.uin))
            return false;
        if (m_engine.profileBool(store::Settings::SendMsgBL) && m_engine.fileOptions().blSendMsg)
            m_engine.sendConfiguredText(m_engine.profileText(store::Settings::sBlackList), m.uin);
        return true;
    }
    if (hooks.isWhiteListed && hooks.isWhiteListed(m.uin))
        return false;
    if (m_engine.fileOptions().sendNotifyToNoWL)
        m_engine.sendToUser(m.uin, notWhiteListedText());
    return true;
}

bool Pipeline::checkSender(Message &m)
{
    if (!m.registered) {
        const QString registration = m_engine.commandWord(store::Commands::registration);
        const Qt::CaseSensitivity cs =
            m_engine.consoleOptions().commandCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (m.text.left(registration.size()).compare(registration, cs) == 0)
            return false;
        // The help command answers senders without a row too (the guest help): its word goes on.
        const QStringList helpWords =
            m_engine.commandWord(store::Commands::help).split(u',', Qt::SkipEmptyParts);
        for (const QString &word : helpWords) {
            const QString w = word.trimmed();
            if (!w.isEmpty() && m.text.left(w.size()).compare(w, cs) == 0)
                return false;
        }
        m_engine.sendConfiguredText(m_engine.profileText(store::Settings::sNeedReg), m.uin);
        return true;
    }
    store::Row row = sender(m);
    if (!row)
        return false;
    if (row.boolean(Users::Mute))
        return true;
    const Hooks &hooks = m_engine.hooks();
    if (hooks.temporaryBan) {
        if (const std::optional<TemporaryBan> ban = hooks.temporaryBan(m.uin)) {
            m_engine.sendToUser(m.uin, ban->text);
            return true;
        }
        // The hook may have lifted a ban that ran out.
        row = sender(m);
        if (!row)
            return false;
    }
    if (row.boolean(Users::Ban)) {
        if (qlonglong(m.uin) == m_engine.profileInt(store::Settings::AdminUIN, -1))
            return false; // the owner is never locked out
        QString text = m_engine.profileText(store::Settings::sBan);
        if (m_engine.profileBool(store::Settings::ShowBanReason))
            text += QStringLiteral(" Причина: ") + row.text(Users::BanReason);
        m_engine.sendUserText(m.uin, text);
        return true;
    }
    if (m_engine.consoleOptions().repeatLastMessage
        && m.text == m_engine.profileText(store::Settings::TextForRepeatMsg))
        m.text = row.text(Users::lastmsg);
    if (m.text.size() < 256)
        writeSender(m, {{Users::lastmsg, m.text}});
    else if (m_engine.fileOptions().fixMsgLength)
        writeSender(m, {{Users::lastmsg, m.text.left(255)}});
    return false;
}

void Pipeline::watch(const Message &m)
{
    const users::UserInfo &info = m_engine.userInfo();
    if (!m_engine.consoleOptions().watchUser || m_engine.watchedUserId() == 0 || !m.registered
        || info.id != m_engine.watchedUserId())
        return;
    m_engine.sendToUser(m_engine.watcherUin(),
                        info.nick + QStringLiteral(" [") + QString::number(info.id) + QStringLiteral("]:\r\n") + m.text);
}

bool Pipeline::antiFlood(Message &m)
{
    const Hooks &hooks = m_engine.hooks();
    return hooks.floodCheck && hooks.floodCheck(m);
}

void Pipeline::countAndLog(const Message &m)
{
    m_engine.statistics().addIncomingMessage();
    if (m_engine.eventLog().htmlView()) {
        // The sender's text is shown as text: mark-up in it must not turn into links or actions.
        m_engine.addEventLog(QStringLiteral("Сообщение от <a href=\"u") + m.uinText + QStringLiteral("\">") + m.uinText
                             + QStringLiteral("</a>: ") + m.text.toHtmlEscaped());
    } else {
        m_engine.addEventLog(QStringLiteral("Сообщение [ ") + m.uinText + QStringLiteral("> ") + m.text
                             + QStringLiteral(" ]"));
    }
}

void Pipeline::writeHistory(const Message &m)
{
    m_engine.history().appendIncoming(QString::number(m.uin), m_engine.clock().timeText(), m.text,
                                      m_engine.consoleOptions().saveHistory);
}

void Pipeline::pickAdvert(const Message &m)
{
    if (!m_engine.consoleOptions().useAds || !m.registered)
        return;
    const store::Row &row = sender(m);
    if (!row)
        return;
    if (row.boolean(Users::canNoADS)) {
        m_engine.setCurrentAdvert(QString());
        return;
    }
    const Hooks &hooks = m_engine.hooks();
    if (hooks.advertAppendMode && hooks.advertAppendMode() && hooks.pickAdvert)
        m_engine.setCurrentAdvert(hooks.pickAdvert());
}

bool Pipeline::dialogSteps(Message &m)
{
    if (!m.registered)
        return false;
    if (!sender(m))
        return false;
    const QString step = m_sender.text(Users::step);
    writeSender(m, {{Users::OnlineTime, 1}});
    if (step == u"nil")
        return false;
    m_engine.runStage(Stage::RegistrationStep, m);
    return m_engine.runStage(Stage::DialogStep, m);
}

bool Pipeline::autoReplies(Message &m)
{
    if (!m_engine.fileOptions().autoReplyActive || m_engine.autoReplies().isEmpty())
        return false;
    const Hooks &hooks = m_engine.hooks();
    const QList<AutoReply> entries = m_engine.autoReplies(); // a handler may edit the list
    for (const AutoReply &entry : entries) {
        const QString match = hooks.matchCommandWord ? hooks.matchCommandWord(entry.commandWords, m.text) : QString();
        if (match.isEmpty() || !entry.enabled)
            continue;
        if (entry.registeredOnly() && !m_engine.users().isInChat(m.uin)) {
            m_engine.sendToUser(m.uin, registeredOnlyText());
            return true;
        }
        if (m_engine.fileOptions().usePopCmdList && hooks.countCommandUse)
            hooks.countCommandUse(entry.commandWords, QStringLiteral("Автоответчик"));
        m_engine.addEventLog(m.uinText + QStringLiteral(" воспользовался автоответчиком"));

        QString answer = entry.answer;
        const QString kind = firstWord(answer);
        if (kind == u"random" || kind == u"script") {
            const QString rest = afterFirstBlank(answer);
            const QString path = QDir(m_engine.dataDir()).filePath(rest);
            if (!QFileInfo(path).isFile()) {
                m_engine.sendToUser(m.uin, answerNotFoundText());
                return true;
            }
            try {
                if (kind == u"random") {
                    const QStringList lines = store::readTextLines(path);
                    if (!lines.isEmpty()) {
                        const QString line = lines.at(QRandomGenerator::global()->bounded(int(lines.size())));
                        m_engine.sendToUser(m.uin, line + u'\n' + m_engine.currentAdvert() + u'\n');
                        m_engine.setConsumed();
                        return true;
                    }
                } else if (hooks.runChatScript) {
                    QString remaining = m.text.mid(match.size());
                    if (remaining.startsWith(u' '))
                        remaining.remove(0, 1);
                    hooks.runChatScript(m.uin, remaining, path);
                    m_engine.setConsumed();
                    return true;
                }
            } catch (...) {
                // Swallowed: the answer goes on as a plain one below.
            }
            // An empty file or a script that could not run: the rest goes out as a plain answer.
            answer = rest;
        }
        try {
            m_engine.sendToUser(m.uin, answer + u'\n' + m_engine.currentAdvert() + u'\n');
        } catch (...) {
        }
        m_engine.setConsumed();
    }
    return false;
}

bool Pipeline::commands(Message &m)
{
    return m_engine.runStage(Stage::Command, m);
}

bool Pipeline::laterCommands(Message &m)
{
    if (m_engine.runStage(Stage::SiteParse, m))
        m_engine.setConsumed();
    if (m_engine.runStage(Stage::Shop, m))
        m_engine.setConsumed();
    if (m_engine.consoleOptions().enabledEditFields && m_engine.runStage(Stage::FieldEdit, m))
        m_engine.setConsumed();
    return m_engine.consumed();
}

bool Pipeline::unregisteredSender(const Message &m)
{
    if (m.registered)
        return false;
    if (!m_engine.justRegistered())
        m_engine.sendConfiguredText(m_engine.profileText(store::Settings::sNeedReg), m.uin);
    m_engine.setJustRegistered(false);
    m_engine.statistics().redraw();
    return true;
}

void Pipeline::chatLine(Message &m)
{
    const ConsoleOptions &console = m_engine.consoleOptions();
    auto endHere = [&] { m_engine.statistics().redraw(); };

    if (console.setRoomNull && !m_engine.isInOnlineList(m.uin) && writeSender(m, {{Users::Room, -1}}))
        m_engine.userInfo().room.id = -1;
    if (!sender(m) || m_sender.integer(Users::Room, -1) == -1) {
        m_engine.sendUserText(m.uin, m_engine.profileText(store::Settings::sNeedEnter));
        return endHere();
    }
    const Hooks &hooks = m_engine.hooks();
    if (console.pluginCommands && hooks.pluginsLoaded && hooks.pluginsLoaded())
        m_engine.runStage(Stage::PluginCommand, m);
    if (!m_engine.fileOptions().chatEnabled)
        return endHere();
    m_engine.statistics().addChatLineIn();

    const qlonglong limit = m_engine.profileInt(store::Settings::MaxLengthMsg);
    if (limit > 0 && m.text.size() > limit) {
        if (m_engine.profileBool(store::Settings::SetLengthMsg)) {
            m.text.truncate(limit);
        } else {
            QString notice = console.maxLengthMsgNotify;
            notice = notice.isEmpty() ? QStringLiteral("Максимальная длина сообщения равна ") + QString::number(limit)
                                            + QStringLiteral(" символов.")
                                      : notice.replace(QStringLiteral("%s"), QString::number(limit));
            m_engine.sendToUser(m.uin, notice);
            return endHere();
        }
    }

    if (hooks.applyWordFilter)
        m.text = hooks.applyWordFilter(m.text, m.uin);
    if (hooks.filterModuleExists && hooks.filterModuleExists() && hooks.runFilterModule) {
        try {
            m.text = hooks.runFilterModule(m.text);
        } catch (...) {
            // A failing module leaves the line as the word filter made it.
        }
    }

    int room = 0;
    if (sender(m)) {
        room = int(m_sender.integer(Users::Room));
        writeSender(m, {{Users::MsgCount, m_sender.integer(Users::MsgCount) + 1}});
    }

    if (m_engine.profileBool(store::Settings::ReplaceIDtoNickinMsg) && m.text.contains(u'%')) {
        try {
            replaceIdsWithNicks(m);
        } catch (...) {
        }
    }

    const store::Row roomRow = m_engine.rows(store::TableId::Rooms).read({store::Rooms::ID, room}, {store::Rooms::roomType});
    if (roomRow) {
        const QVariant type = roomRow.value(store::Rooms::roomType);
        switch (type.toInt()) {
        case 0: {
            const QVariant pause = m_engine.profileValue(store::Settings::PauseOut);
            if (!pause.isNull() && !pause.toString().isEmpty())
                m_engine.delay(pause.toLongLong());
            m_engine.runStage(Stage::ChatRelay, m);
            break;
        }
        case 1: m_engine.runStage(Stage::FeedbackRoom, m); break;
        case 2: m_engine.runStage(Stage::QuizRoom, m); break;
        default: break;
        }
    }
    if (console.chatLineSound && hooks.playSound)
        hooks.playSound(QStringLiteral("Msg.mp3"));
    endHere();
}

void Pipeline::replaceIdsWithNicks(Message &m)
{
    const QString s = m.text.mid(m.text.indexOf(u'%') + 1);
    bool whole = false;
    const int asWhole = s.toInt(&whole);
    QString id;
    if (whole) {
        id = QString::number(asWhole);
    } else {
        qsizetype n = 0;
        while (n < s.size() && s.at(n) >= u'0' && s.at(n) <= u'9')
            ++n;
        id = s.left(n);
    }
    bool ok = false;
    const int userId = id.toInt(&ok);
    if (!ok)
        return;
    const store::Row user = m_engine.users().rows().read(users::UserDirectory::byId(userId), {Users::Nick});
    if (!user)
        return;
    m.text.replace(u'%' + id, user.text(Users::Nick) + QStringLiteral(" [") + id + u']');
}

} // namespace mervok::engine
