#include "bot/engine/delivery.h"

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/messagequeue.h"
#include "bot/engine/smileys.h"
#include "bot/engine/statistics.h"
#include "bot/engine/testusers.h"
#include "bot/engine/variablelist.h"
#include "bot/icq/icqclient.h"
#include "bot/store/rows.h"

namespace mervok::engine {

Delivery::Delivery(Engine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_queue(new MessageQueue(this))
{
}

Delivery::~Delivery()
{
    if (m_intervalTimer)
        m_engine.clock().cancel(m_intervalTimer);
}

QStringList Delivery::splitIntoBlocks(const QString &text, int blockLength)
{
    if (blockLength <= 0 || text.size() <= blockLength)
        return {text};
    QStringList blocks;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype length = std::min<qsizetype>(blockLength, text.size() - start);
        // Never cut a surrogate pair in two: the piece keeps the whole character.
        if (length > 1 && start + length < text.size() && text.at(start + length - 1).isHighSurrogate()
            && text.at(start + length).isLowSurrogate())
            --length;
        blocks.append(text.mid(start, length));
        start += length;
    }
    return blocks;
}

void Delivery::sendNow(icq::IcqClient *account, quint32 uin, const QString &text)
{
    if (account)
        account->sendMessage(uin, text);
}

void Delivery::sendToUser(quint32 uin, const QString &text, icq::IcqClient *account)
{
    send(uin, text, account, false);
}

void Delivery::sendChatLine(quint32 uin, const QString &text, icq::IcqClient *account)
{
    send(uin, text, account, true);
}

void Delivery::send(quint32 uin, const QString &text, icq::IcqClient *account, bool chat)
{
    const FileOptions &file = m_engine.fileOptions();
    if (!account || m_engine.consoleOptions().alwaysUsePool)
        account = m_engine.poolClient(uin);

    QString out = m_engine.variables().apply(text);
    const Hooks &hooks = m_engine.hooks();
    if (hooks.advertVariableMode && hooks.advertVariableMode() && hooks.applyAdvertVariable)
        out = hooks.applyAdvertVariable(out, uin);

    if (TestUsers::isTestUser(uin)) {
        QString shown = out;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        shown.replace(u'\n', QStringLiteral("<br>"));
        const Clock &clock = m_engine.clock();
        const QString line = QStringLiteral("<img src=\"idx:44\"><font color=\"clRed\"><b> Mervok (") + clock.timeText()
                             + u' ' + clock.dateText() + QStringLiteral(")</b></font><br>") + Smileys::convert(shown)
                             + QStringLiteral("<hr>");
        m_engine.testUsers().deliver(uin, out, line);
    } else if (account && account->loggedIn()) {
        if (chat && hooks.queueChatLine && !file.useMsgList) {
            hooks.queueChatLine(account, uin, out);
        } else if (file.useMsgList) {
            addToOutgoingQueue(uin, out, account->uin());
            if (file.msgCountMode && m_queue->size() >= std::max(1, file.msgCountEdit))
                flushOutgoingQueue();
        } else if (file.cutMsgToBlocks && file.blockMsgLength > 0) {
            for (const QString &block : splitIntoBlocks(out, std::min(file.blockMsgLength, 1000)))
                sendNow(account, uin, block);
        } else {
            sendNow(account, uin, out);
        }
    } else if (account) {
        if (file.addMsgToListOnOffline)
            addToOutgoingQueue(uin, out, account->uin());
        else if (hooks.askToConnect)
            hooks.askToConnect(account->uin());
    } else {
        // No account serves this user: the text cannot leave, and the operator should know.
        m_engine.addEventLog(QStringLiteral("Нет подключения для отправки сообщения пользователю ")
                             + QString::number(uin));
    }

    m_engine.statistics().addOutgoingMessage();
    m_engine.statistics().redraw();
}

void Delivery::sendConfiguredText(const QString &configuredText, quint32 uin)
{
    QString text = configuredText;
    text.replace(QStringLiteral("%bot%"), m_engine.profileText(store::Settings::BotName));
    text.replace(QStringLiteral("%uin%"), QString::number(uin));
    text.replace(QStringLiteral("%reg%"), m_engine.commandWord(store::Commands::registration));
    text.replace(QStringLiteral("%enter%"), m_engine.commandWord(store::Commands::enter));
    users::UserDirectory &users = m_engine.users();
    if (text.contains(QStringLiteral("%name%"))) {
        if (const store::Row row = users.row(uin, {store::Users::username}))
            text.replace(QStringLiteral("%name%"), row.text(store::Users::username));
    }
    if (text.contains(QStringLiteral("%user%")))
        text.replace(QStringLiteral("%user%"), users.formatUserName(uin));
    sendToUser(uin, text, nullptr);
}

void Delivery::sendUserText(quint32 uin, const QString &text)
{
    QString expanded = text;
    try {
        if (m_engine.hooks().expandUserCard)
            expanded = m_engine.hooks().expandUserCard(uin, text);
        sendToUser(uin, expanded, nullptr);
    } catch (...) {
        m_engine.addError(errorKind::command,
                          QStringLiteral("Ошибка в команде (") + QString::number(uin) + u'/' + expanded + u')');
    }
}

void Delivery::addToOutgoingQueue(quint32 uin, const QString &text, quint32 accountUin)
{
    const Clock &clock = m_engine.clock();
    m_queue->append({uin, text, clock.timeText() + u' ' + clock.dateText(), accountUin});
}

bool Delivery::sendRow(int index)
{
    if (index < 0 || index >= m_queue->size())
        return false;
    const QueuedMessage row = m_queue->rows().at(index);
    m_queue->removeAt(index);
    icq::IcqClient *account = m_engine.clientByUin(row.botUin);
    if (!account) {
        // The account it was queued for is gone: the text is dropped, and the operator told.
        m_engine.addError(errorKind::command, QStringLiteral("Не найден аккаунт ") + QString::number(row.botUin)
                                                  + QStringLiteral(" для сообщения пользователю ")
                                                  + QString::number(row.uin));
        return true;
    }
    sendNow(account, row.uin, row.text);
    return true;
}

void Delivery::sendQueuedRow(int row)
{
    sendRow(row);
}

void Delivery::flushOutgoingQueue()
{
    const FileOptions &file = m_engine.fileOptions();
    if (file.msgCountMode) {
        for (int i = 0; i < std::max(1, file.msgCountEdit) && !m_queue->isEmpty(); ++i)
            sendRow(0);
        return;
    }
    if (file.onlyCustomMsgCount) {
        const int n = std::max(1, file.onlyCustomMsgCountValue);
        if (m_queue->size() >= n) {
            for (int i = 0; i < n; ++i)
                sendRow(0);
        }
    } else {
        while (!m_queue->isEmpty())
            sendRow(0);
    }
}

void Delivery::updateIntervalTimer()
{
    if (m_intervalTimer) {
        m_engine.clock().cancel(m_intervalTimer);
        m_intervalTimer = 0;
    }
    const FileOptions &file = m_engine.fileOptions();
    if (file.useMsgList && !file.msgCountMode) {
        // The timer stands in for the wait after each interval flush.
        m_intervalTimer = m_engine.clock().schedule(qint64(std::max(1, file.intervalForMsgList)) * 1000,
                                                    [this] { flushOutgoingQueue(); }, true);
    }
}

} // namespace mervok::engine
