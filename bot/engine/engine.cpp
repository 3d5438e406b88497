#include "bot/engine/engine.h"

#include <exception>

#include <QDir>
#include <QMetaMethod>

#include "bot/engine/configfile.h"
#include "bot/engine/delivery.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/history.h"
#include "bot/engine/messagequeue.h"
#include "bot/engine/pipeline.h"
#include "bot/engine/records.h"
#include "bot/engine/shutdown.h"
#include "bot/engine/startup.h"
#include "bot/engine/statistics.h"
#include "bot/engine/systemclock.h"
#include "bot/engine/testusers.h"
#include "bot/engine/variablelist.h"
#include "bot/icq/icqclient.h"
#include "bot/store/database.h"
#include "bot/store/listfiles.h"
#include "bot/store/packfolder.h"
#include "bot/store/profiles.h"
#include "bot/store/rows.h"
#include "bot/store/schema.h"
#include "bot/store/textfile.h"

namespace mervok::engine {

namespace {
// A lone surrogate cannot be stored or sent as UTF-8; it becomes the replacement character so the
// database, the history and the relay all see the same text.
QString withValidSurrogates(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

const QString kProcessingFailure =
    QStringLiteral("Сбой в обработке команд. Отправьте файл с отчетом <b>errors.log</b> разработчику.");
}

Engine::Engine(const QString &dataDir, std::unique_ptr<Clock> clock, QObject *parent)
    : QObject(parent)
    , m_dataDir(QDir(dataDir).absolutePath())
    , m_clock(clock ? std::move(clock) : std::make_unique<SystemClock>())
    , m_database(std::make_unique<store::Database>())
    , m_profiles(std::make_unique<store::Profiles>(*m_database))
    , m_users(std::make_unique<users::UserDirectory>(*m_database, *m_profiles))
    , m_eventLog(std::make_unique<EventLog>(*m_clock))
    , m_statistics(std::make_unique<Statistics>())
    , m_records(std::make_unique<Records>(*m_clock))
    , m_listFiles(std::make_unique<store::ListFiles>(m_dataDir))
    , m_configFile(std::make_unique<ConfigFile>(dataPath(QStringLiteral("Settings.ini")), m_fileOptions, *m_eventLog,
                                                *m_records))
    , m_history(std::make_unique<History>(m_dataDir))
    , m_variables(std::make_unique<VariableList>())
    , m_testUsers(std::make_unique<TestUsers>())
    , m_incomingQueue(std::make_unique<MessageQueue>())
    , m_delivery(std::make_unique<Delivery>(*this))
    , m_pipeline(std::make_unique<Pipeline>(*this))
{
    m_onlineList.setChangeHandler([this] { emit onlineListChanged(); });
    connect(m_statistics.get(), &Statistics::chartPoint, this, [this](Statistics::Series series) {
        const Counters &c = m_statistics->counters();
        if (series == Statistics::Series::IncomingMessages)
            m_records->update(Records::IncomingMessages, c.incomingMessages);
        else if (series == Statistics::Series::OutgoingMessages)
            m_records->update(Records::OutgoingMessages, c.outgoingMessages);
    });
    connect(m_statistics.get(), &Statistics::countersChanged, this,
            [this] { m_records->update(Records::NewUsers, m_statistics->counters().newUsers); });
    m_database->setClock([this] { return m_clock->now(); });
    // A lost server connection: one error entry per outage, each attempt in the event log, and
    // the store tries again on the bot's clock.
    store::ConnectionGuard::Events connection;
    connection.lost = [this](const QString &text) {
        addError(errorKind::command, text);
        addEventLog(text);
    };
    connection.attempt = [this](const QString &text) { addEventLog(text); };
    connection.restored = [this](const QString &text) { addEventLog(text); };
    connection.schedule = [this](qint64 delayMs, std::function<void()> fn) { m_clock->schedule(delayMs, std::move(fn)); };
    m_database->setConnectionEvents(std::move(connection));
    m_eventLog->setDataDir(m_dataDir);
    m_eventLog->setPacker([this] { packFolder(QStringLiteral("Logs")); });
}

bool Engine::saveAll(QString *errorClass, QString *errorText)
{
    auto fail = [&](const QString &what, const QString &why) {
        if (errorClass)
            *errorClass = what;
        if (errorText)
            *errorText = why;
        return false;
    };
    const QString commandsName = QStringLiteral("Commands");
    // Rows are written as they change; what is left to check is that the table is there.
    if (!isOpen(store::TableId::Commands))
        return fail(commandsName, QStringLiteral("Таблица не открыта"));
    if (!m_configFile->save())
        return fail(QStringLiteral("Settings.ini"), QStringLiteral("Не удалось записать файл ") + m_configFile->path());
    if (!m_listFiles->saveListFiles())
        return fail(m_listFiles->failedFile(), QStringLiteral("Не удалось записать файл ") + m_listFiles->failedFile());
    return true;
}

bool Engine::packFolder(const QString &folder)
{
    QString why;
    const store::PackFolder::Result result = store::PackFolder::pack(m_dataDir, folder, &why);
    if (result == store::PackFolder::Result::Packed || result == store::PackFolder::Result::NoFolder)
        return result == store::PackFolder::Result::Packed;
    addEventLog(QStringLiteral("Не удалось упаковать папку ") + folder + QStringLiteral(": ") + why);
    return false;
}

void Engine::reportProgress(int percent, const QString &stage)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&Engine::progress)))
        emit progress(percent, stage);
    else
        addEventLog(stage + QStringLiteral(" (") + QString::number(percent) + QStringLiteral("%)"));
}

bool Engine::anyAccountOnline() const
{
    if (m_hooks.anyAccountOnline)
        return m_hooks.anyAccountOnline();
    return m_defaultClient && m_defaultClient->loggedIn();
}

Engine::~Engine()
{
    if (m_inboxTimer)
        m_clock->cancel(m_inboxTimer);
    m_delivery.reset(); // cancels its timer while the clock still exists
    m_services.clear();
}

bool Engine::start(QString *error)
{
    m_started = Startup::run(*this, error);
    if (m_started) {
        for (const auto &s : m_services)
            s->start(*this);
        // Files the start found but could not read are kept as they are; the operator learns why.
        for (const QString &text : store::takeUnreadableReports(dataDir()))
            addError(0, text, QString());
        m_delivery->updateIntervalTimer();
    }
    return m_started;
}

void Engine::shutdown()
{
    if (!m_started)
        return;
    for (auto it = m_services.rbegin(); it != m_services.rend(); ++it)
        (*it)->shutdown(*this);
    Shutdown::run(*this);
    m_started = false;
}

QString Engine::dataPath(const QString &relative) const
{
    return QDir(m_dataDir).filePath(relative);
}

store::Rows &Engine::rows(store::TableId table)
{
    return m_database->rows(table);
}

bool Engine::isOpen(store::TableId table)
{
    return m_database->rows(table).isOpen();
}

QVariant Engine::profileValue(const store::Column &column)
{
    return m_profiles->value(column);
}

QString Engine::profileText(const store::Column &column)
{
    return profileValue(column).toString();
}

qlonglong Engine::profileInt(const store::Column &column, qlonglong fallback)
{
    bool ok = false;
    const qlonglong n = profileValue(column).toLongLong(&ok);
    return ok ? n : fallback;
}

bool Engine::profileBool(const store::Column &column)
{
    const store::Row &row = m_profiles->row(column.table);
    return row.exists() && row.boolean(column);
}

bool Engine::setProfileValue(const store::Column &column, const QVariant &value)
{
    return m_profiles->setValue(column, value);
}

QString Engine::commandWord(const store::Column &column)
{
    return profileText(column);
}

QString Engine::commandWord(const QString &column)
{
    const store::Column c = store::Schema::column(store::TableId::Commands, column);
    return c.isValid() ? profileText(c) : QString();
}

void Engine::setWatch(int watchedId, quint32 watcherUin)
{
    m_watchedId = watchedId;
    m_watcherUin = watcherUin;
}

void Engine::receiveMessage(icq::IcqClient *account, const QString &text, quint32 fromUin)
{
    try {
        const quint32 accountUin = account ? account->uin() : 0;
        if (m_fileOptions.useInboxMsgList) {
            if (m_fileOptions.inboxMsgCountMode) {
                m_incomingQueue->append({fromUin, text, m_clock->timeText() + u' ' + m_clock->dateText(), accountUin});
                if (m_incomingQueue->size() >= std::max(1, m_fileOptions.inboxMsgCount)) {
                    const QList<QueuedMessage> rows = m_incomingQueue->rows();
                    m_incomingQueue->clear();
                    for (const QueuedMessage &row : rows)
                        processMessage(account, row.text, QString::number(row.uin));
                }
                return;
            }
            // Interval mode: the message waits in the queue; every InboxMsgInterval minutes the queue
            // is processed in order, so nothing that arrives is lost.
            m_incomingQueue->append({fromUin, text, m_clock->timeText() + u' ' + m_clock->dateText(), accountUin});
            if (!m_inboxTimer) {
                m_inboxTimer = m_clock->schedule(qint64(std::max(1, m_fileOptions.inboxMsgInterval)) * 60 * 1000, [this] {
                    m_inboxTimer = 0;
                    while (!m_incomingQueue->isEmpty()) {
                        const QueuedMessage row = m_incomingQueue->takeFirst();
                        processMessage(clientByUin(row.botUin), row.text, QString::number(row.uin));
                    }
                });
            }
            return;
        }
        if (m_hooks.acceptOnPool && !m_hooks.acceptOnPool(fromUin))
            return;
        if (m_hooks.setUserPool)
            m_hooks.setUserPool(fromUin, accountUin);
        processMessage(account, text, QString::number(fromUin));
    } catch (...) {
        addError(errorKind::processing, kProcessingFailure, account ? QString::number(account->uin()) : QString());
    }
}

void Engine::processTestMessage(quint32 testUin, const QString &text)
{
    if (m_hooks.setUserPool) {
        quint32 first = m_hooks.firstPoolUin ? m_hooks.firstPoolUin() : 0;
        if (first == 0) {
            icq::IcqClient *client = poolClient(testUin);
            first = client ? client->uin() : 0;
        }
        m_hooks.setUserPool(testUin, first);
    }
    processMessage(nullptr, text, QString::number(testUin));
}

void Engine::processQueuedRow(int row)
{
    if (row < 0 || row >= m_incomingQueue->size())
        return;
    const QueuedMessage queued = m_incomingQueue->rows().at(row);
    processMessage(clientByUin(queued.botUin), queued.text, QString::number(queued.uin));
    // The row is found again: processing may have changed the queue.
    const QList<QueuedMessage> &rows = m_incomingQueue->rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).uin == queued.uin && rows.at(i).text == queued.text && rows.at(i).date == queued.date) {
            m_incomingQueue->removeAt(i);
            break;
        }
    }
}

void Engine::processMessage(icq::IcqClient *account, const QString &text, const QString &uinText)
{
    m_pending.push_back({account, text, uinText});
    if (m_processing)
        return; // runs when the current message has ended
    drainPending();
}

void Engine::drainPending()
{
    m_processing = true;
    while (!m_pending.empty()) {
        PendingMessage next = std::move(m_pending.front());
        m_pending.pop_front();
        runGuarded(next.account, next.text, next.uinText);
    }
    m_processing = false;
}

void Engine::runGuarded(icq::IcqClient *account, const QString &text, const QString &uinText)
{
    Message message;
    message.account = account;
    message.text = withValidSurrogates(text);
    message.uinText = uinText;
    bool ok = false;
    const qulonglong uin = uinText.toULongLong(&ok);
    message.uin = ok && uin <= 0xFFFFFFFFull ? quint32(uin) : 0;
    try {
        if (!ok || uin > 0xFFFFFFFFull)
            throw std::invalid_argument("sender UIN is not a 32-bit number");
        // A message that meets a lost server connection ends as a whole, recorded below.
        const store::ConnectionGuard::StrictScope strict(m_database->connectionGuard());
        m_pipeline->process(message);
    } catch (...) {
        addError(errorKind::processing, kProcessingFailure, account ? QString::number(account->uin()) : QString());
    }
    m_consumed = false;
    emit messageProcessed(message.uin);
}

void Engine::delay(qint64 ms)
{
    m_clock->delay(ms);
}

void Engine::runStartupWork(int percent)
{
    const auto [first, last] = m_startupWork.equal_range(percent);
    for (auto it = first; it != last; ++it)
        it->second();
}

void Engine::addStageHandler(Stage stage, int order, const QString &name, StageHandler handler)
{
    auto &list = m_stages[stage];
    auto pos = std::upper_bound(list.begin(), list.end(), order,
                                [](int o, const RegisteredHandler &h) { return o < h.order; });
    list.insert(pos, RegisteredHandler{order, name, std::move(handler)});
}

bool Engine::hasStageHandlers(Stage stage) const
{
    const auto it = m_stages.find(stage);
    return it != m_stages.end() && !it->second.empty();
}

bool Engine::runStage(Stage stage, Message &message)
{
    const auto it = m_stages.find(stage);
    if (it == m_stages.end() || it->second.empty())
        return false; // an empty seam declines
    bool taken = false;
    for (const RegisteredHandler &h : it->second) {
        if (h.handler && h.handler(message)) {
            taken = true;
            break;
        }
    }
    return taken;
}

void Engine::sendToUser(quint32 uin, const QString &text, icq::IcqClient *account)
{
    m_delivery->sendToUser(uin, text, account);
}

void Engine::sendConfiguredText(const QString &configuredText, quint32 uin)
{
    m_delivery->sendConfiguredText(configuredText, uin);
}

void Engine::sendUserText(quint32 uin, const QString &text)
{
    m_delivery->sendUserText(uin, text);
}

icq::IcqClient *Engine::poolClient(quint32 uin)
{
    if (m_hooks.poolClient) {
        if (icq::IcqClient *c = m_hooks.poolClient(uin))
            return c;
    }
    return m_defaultClient;
}

icq::IcqClient *Engine::clientByUin(quint32 accountUin)
{
    if (m_hooks.clientByUin)
        return m_hooks.clientByUin(accountUin);
    if (m_defaultClient && (accountUin == 0 || m_defaultClient->uin() == accountUin))
        return m_defaultClient;
    return nullptr;
}

void Engine::addError(int kind, const QString &text, const QString &source)
{
    if (m_errorSink) {
        m_errorSink(kind, text, source);
        return;
    }
    addEventLog(QStringLiteral("Ошибка %1: %2%3")
                    .arg(kind)
                    .arg(text, source.isEmpty() ? QString() : QStringLiteral(" (") + source + u')'));
}

void Engine::addEventLog(const QString &text)
{
    m_eventLog->add(text);
}

} // namespace mervok::engine
