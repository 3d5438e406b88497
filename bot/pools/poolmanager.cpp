#include "bot/pools/poolmanager.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTimer>

#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/configfile.h"
#include "bot/icq/oscarclient.h"
#include "bot/pools/autostatuschanger.h"
#include "bot/pools/poolfile.h"
#include "bot/pools/statustable.h"
#include "bot/store/database.h"
#include "bot/store/settingsini.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"
#include "bot/users/userdirectory.h"

namespace mervok::pools {

namespace {

QString noPasswordText(quint32 uin)
{
    return QString::number(uin)
           + QStringLiteral(": Не задан пароль номера. Укажите его в \"Настройки → Список номеров\" или в файле "
                            "Resources/PoolList.dat; номер не подключается.");
}

QString passwordRejectedEntry(quint32 uin)
{
    return u'[' + QString::number(uin)
           + QStringLiteral("]: Не удалось подключиться. Неверный UIN или пароль, если же эти данные верны,")
           + QStringLiteral("<br>     то необходимо <a href=\"securelogin\">[отключить]</a> \"Безопасный вход\" в "
                            "настройках,")
           + QStringLiteral(" и <a href=\"securelogin_restart\">[перезапустить]</a> программу (не обязательно).");
}

} // namespace

PoolManager::PoolManager(engine::Engine &engine, ClientFactory factory, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_factory(std::move(factory))
    , m_retries(engine.clock())
    , m_autoStatus(std::make_unique<AutoStatusChanger>(engine, *this))
{
    if (!m_factory)
        m_factory = [](QObject *p) -> icq::IcqClient * { return new icq::OscarClient(p); };

    // A default client set before start (the test transport of --test-chat) serves everyone; the
    // pools then keep their list but stay off the line.
    engine::Hooks &hooks = engine.hooks();
    hooks.acceptOnPool = [this](quint32 uin) { return acceptOnPool(uin); };
    hooks.setUserPool = [this](quint32 uin, quint32 poolUin) { setUserPool(uin, poolUin); };
    hooks.poolClient = [this](quint32 uin) -> icq::IcqClient * {
        return m_engine.defaultClient() ? nullptr : getPoolClient(uin);
    };
    hooks.clientByUin = [this](quint32 poolUin) -> icq::IcqClient * {
        if (icq::IcqClient *d = m_engine.defaultClient())
            return d;
        return client(poolUin);
    };
    // The test window ties its users to the first pool.
    hooks.firstPoolUin = [this] { return m_pools.empty() ? 0u : m_pools.front()->row.uin; };
    // The uptime counts while an account is online: a pool, or the default client that replaces
    // the pools (the test transport).
    hooks.anyAccountOnline = [this] {
        if (const icq::IcqClient *d = m_engine.defaultClient())
            return d->loggedIn();
        return anyOnline();
    };
}

PoolManager::~PoolManager()
{
    engine::Hooks &hooks = m_engine.hooks();
    hooks.acceptOnPool = nullptr;
    hooks.setUserPool = nullptr;
    hooks.poolClient = nullptr;
    hooks.clientByUin = nullptr;
    hooks.firstPoolUin = nullptr;
    hooks.anyAccountOnline = nullptr;
    m_autoStatus.reset();
    removeAllPools();
}

void PoolManager::start(engine::Engine &engine)
{
    // The Pools section lives in the engine's one copy of Settings.ini and goes back into it
    // whenever that file is written.
    engine::ConfigFile &config = engine.configFile();
    m_options.loadPoolsSection(config.settings());
    connect(&config, &engine::ConfigFile::aboutToSave, this,
            [this, &config] { m_options.savePoolsSection(config.settings()); });
    // Without a window the server option cannot be edited; the program's --icq-server points the
    // bot at another login server.
    if (!engine.runOptions().icqServer.isEmpty())
        m_options.setServerAddress(engine.runOptions().icqServer);
    m_choice.load(engine.dataPath(StatusChoice::relativePath()));
    m_xStatusLabel = m_choice.xStatusLabel();

    loadPools();
    m_autoStatus->update();

    if (diagnostics::DiagnosticsService *diagnostics = m_diagnostics) {
        diagnostics->probes().accountPoolCount = [this] { return poolCount(); };
        diagnostics->probes().noIcqServer = [this] { return m_options.server.trimmed().isEmpty(); };
        if (!m_selfCheck)
            m_selfCheck = [diagnostics] { return diagnostics->startGate(); };
        // The automatic start and the repair of the secure login connect through here.
        connect(diagnostics, &diagnostics::DiagnosticsService::connectRequested, this, [this] { connectAction(); });
    }

    if (!engine.defaultClient() && engine.runOptions().headless) {
        // Nobody is there to connect again by hand.
        m_options.reconnect = true;
        m_options.reconnectOnError = true;
        m_options.reconnectForever = true;
        // Tests of the real program shorten the delays; they stay within the usual ones.
        const QString testDelays = qEnvironmentVariable("MERVOK_TEST_RECONNECT_DELAYS_MS");
        if (!testDelays.isEmpty())
            m_options.setReconnectDelays(testDelays);
        // Once the event loop runs, so every service has started first.
        QTimer::singleShot(0, this, [this] { connectAction(); });
    }
}

void PoolManager::shutdown(engine::Engine &engine)
{
    // No reconnect starts while the bot is going down.
    m_retries.cancelAll();
    savePools();
    QString error;
    if (!m_choice.save(engine.dataPath(StatusChoice::relativePath()), &error))
        engine.addError(engine::errorKind::command, QStringLiteral("Не удалось сохранить Options.ini: ") + error);
}

bool PoolManager::runSelfCheck()
{
    // Until the diagnostics register their check, the gate lets every connection through.
    return !m_selfCheck || m_selfCheck();
}

// --- The pool list -------------------------------------------------------------------------------

PoolManager::Row PoolManager::row(int index) const
{
    if (index < 0 || index >= poolCount())
        return {};
    return m_pools[size_t(index)]->row;
}

QList<PoolManager::Row> PoolManager::rows() const
{
    QList<Row> list;
    for (const auto &p : m_pools)
        list.append(p->row);
    return list;
}

int PoolManager::indexOf(quint32 poolUin) const
{
    return m_indexByUin.value(poolUin, -1);
}

void PoolManager::reindex()
{
    m_indexByUin.clear();
    m_indexByClient.clear();
    for (size_t i = 0; i < m_pools.size(); ++i) {
        m_indexByUin.insert(m_pools[i]->row.uin, int(i));
        if (m_pools[i]->client)
            m_indexByClient.insert(m_pools[i]->client.data(), int(i));
    }
}

icq::IcqClient *PoolManager::client(quint32 poolUin) const
{
    const int i = indexOf(poolUin);
    return i < 0 ? nullptr : m_pools[size_t(i)]->client.data();
}

QList<icq::IcqClient *> PoolManager::clients() const
{
    QList<icq::IcqClient *> list;
    for (const auto &p : m_pools) {
        if (p->client)
            list.append(p->client);
    }
    return list;
}

int PoolManager::indexOfClient(icq::IcqClient *client) const
{
    return m_indexByClient.value(client, -1);
}

PoolManager::Pool *PoolManager::poolOf(icq::IcqClient *client)
{
    const int i = indexOfClient(client);
    return i < 0 ? nullptr : m_pools[size_t(i)].get();
}

icq::IcqClient *PoolManager::createPoolClient(quint32 uin, const QString &password)
{
    icq::IcqClient *c = uin ? m_factory(this) : nullptr;
    if (!c) {
        log(QStringLiteral("Не удалось создать пул ") + QString::number(uin));
        return nullptr;
    }
    c->setObjectName(QStringLiteral("icq_") + QString::number(uin));
    icq::ConnectionSettings s = c->settings();
    s.uin = uin;
    s.password = password;
    c->setSettings(s);
    copyConnectionSettings(c);

    using icq::IcqClient;
    connect(c, &IcqClient::loginDone, this, [this, c] { onLogin(c); });
    connect(c, &IcqClient::logOffDone, this, [this, c] { onLogOff(c); });
    connect(c, &IcqClient::messageReceived, this,
            [this, c](const QString &text, quint32 from) { onMessage(c, text, from); });
    connect(c, &IcqClient::offlineMessageReceived, this,
            [this, c](const QDateTime &sent, const QString &text, quint32 from) { onOfflineMessage(c, sent, text, from); });
    connect(c, &IcqClient::errorOccurred, this, [this, c](int, const QString &msg) { onError(c, msg); });
    connect(c, &IcqClient::connectionFailed, this, [this, c] { onConnectionFailed(c); });
    connect(c, &IcqClient::addedYou, this, [this, c](quint32 uin) { onAddedYou(c, uin); });
    connect(c, &IcqClient::authRequest, this, [this, c](quint32 uin, const QString &) { onAuthRequest(c, uin); });
    connect(c, &IcqClient::md5LoginUnsupported, this, [this, uin] {
        log(QString::number(uin)
            + QStringLiteral(": Сервер не ответил на \"Безопасный вход\" (MD5), повторный вход обычным способом..."));
    });
    // The three info events are for the own-details page, which listens to the client itself.

    log(QStringLiteral("Пул ") + QString::number(uin) + QStringLiteral(" успешно создан"));
    return c;
}

PoolManager::AddResult PoolManager::addPool(quint32 uin, const QString &password, int limit)
{
    if (hasPool(uin)) {
        emit consoleMessage(QStringLiteral("Пул с таким UIN-ом уже создан."));
        return AddResult::AlreadyThere;
    }
    icq::IcqClient *c = createPoolClient(uin, password);
    if (!c)
        return AddResult::Failed;
    auto pool = std::make_unique<Pool>();
    pool->row = Row{uin, password, limit, 0, kPictureCreated};
    pool->client = c;
    m_indexByUin.insert(uin, int(m_pools.size()));
    m_indexByClient.insert(c, int(m_pools.size()));
    m_pools.push_back(std::move(pool));
    // A whole list being loaded gets its settings once, at the end.
    if (m_loading)
        return AddResult::Added;
    applyClientSettings();
    emit poolsChanged();
    return AddResult::Added;
}

bool PoolManager::editPool(quint32 oldUin, quint32 newUin, const QString &password, int limit)
{
    const int i = indexOf(oldUin);
    if (i < 0 || newUin == 0)
        return false;
    // Two rows with one UIN could never be told apart again.
    if (newUin != oldUin && hasPool(newUin)) {
        emit consoleMessage(QStringLiteral("Пул с таким UIN-ом уже создан."));
        return false;
    }
    Pool &pool = *m_pools[size_t(i)];
    pool.row.uin = newUin;
    pool.row.users = usersOnPool(newUin);
    pool.row.limit = limit;
    pool.row.password = password;
    if (pool.client) {
        icq::ConnectionSettings s = pool.client->settings();
        if (s.password != password)
            pool.row.picture = kPictureOffline;
        s.uin = newUin;
        s.password = password;
        pool.client->setSettings(s);
        pool.client->setObjectName(QStringLiteral("icq_") + QString::number(newUin));
    }
    if (newUin != oldUin)
        m_retries.reset(oldUin);
    reindex();
    emit poolsChanged();
    savePools();
    return true;
}

bool PoolManager::deletePool(quint32 uin)
{
    const int i = indexOf(uin);
    if (i < 0)
        return false;
    std::unique_ptr<Pool> pool = std::move(m_pools[size_t(i)]);
    m_pools.erase(m_pools.begin() + i);
    m_retries.reset(uin);
    reindex();
    if (icq::IcqClient *c = pool->client) {
        c->QObject::disconnect(this);
        c->disconnect();
        // Later: the client may be the one whose event is being handled right now.
        c->deleteLater();
    }
    emit poolsChanged();
    return true;
}

void PoolManager::removeAllPools()
{
    for (auto &pool : m_pools) {
        if (icq::IcqClient *c = pool->client) {
            c->QObject::disconnect(this);
            delete c;
        }
    }
    m_pools.clear();
    m_retries.cancelAll();
    reindex();
}

QString PoolManager::poolFilePath() const
{
    return m_engine.dataPath(PoolFile::relativePath());
}

void PoolManager::loadPools()
{
    bool exists = false;
    const QList<PoolEntry> entries = PoolFile::load(poolFilePath(), &exists);
    if (exists) {
        removeAllPools();
        m_loading = true;
        for (const PoolEntry &e : entries)
            addPool(e.uin, e.password, e.limit);
        m_loading = false;
        applyClientSettings();
    }
    createDefaultPool();
    emit poolsChanged();
}

bool PoolManager::savePools(QString *error)
{
    const QString path = poolFilePath();
    if (m_pools.empty() && !QFile::exists(path))
        return true;
    QList<PoolEntry> entries;
    for (const auto &p : m_pools)
        entries.append({p->row.uin, p->row.password, p->row.limit});
    QString why;
    if (!PoolFile::save(path, entries, &why)) {
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось сохранить список пулов: ") + why);
        if (error)
            *error = why;
        return false;
    }
    return true;
}

void PoolManager::createDefaultPool()
{
    if (!m_pools.empty() || !m_engine.isOpen(store::TableId::Settings))
        return;
    addPool(quint32(m_engine.profileInt(store::Settings::BotUIN)), m_engine.profileText(store::Settings::BotPassword),
            PoolFile::kDefaultLimit);
    log(QStringLiteral("Создание пула из учетной записи по умолчанию."));
}

QString PoolManager::importFromTextFile(const QString &path, int *added)
{
    int n = 0;
    const QStringList lines = store::readTextLines(path);
    // Like loading the list: the settings and the announcement once, after the last line.
    m_loading = true;
    for (const QString &line : lines) {
        const qsizetype semicolon = line.indexOf(u';');
        if (semicolon <= 0)
            continue;
        bool ok = false;
        const qulonglong uin = line.left(semicolon).trimmed().toULongLong(&ok);
        if (!ok || uin == 0 || uin > 0xFFFFFFFFull || hasPool(quint32(uin)))
            continue;
        if (addPool(quint32(uin), line.mid(semicolon + 1), PoolFile::kDefaultLimit) == AddResult::Added)
            ++n;
    }
    m_loading = false;
    if (n > 0) {
        applyClientSettings();
        emit poolsChanged();
    }
    if (added)
        *added = n;
    QString message;
    if (n > 0) {
        savePools();
        message = QStringLiteral("Импорт из текстового файла завершен! Добавлено %1 номеров.").arg(n);
    } else if (lines.isEmpty()) {
        message = QStringLiteral("Текстовый файл пуст.");
    }
    if (!message.isEmpty())
        emit consoleMessage(message);
    return message;
}

// --- Users and pools ------------------------------------------------------------------------------

std::optional<quint32> PoolManager::parentIcqOf(quint32 uin)
{
    const store::Row row = m_engine.users().row(uin, {store::Users::ParentICQ});
    if (!row)
        return std::nullopt;
    return quint32(row.integer(store::Users::ParentICQ));
}

icq::IcqClient *PoolManager::getPoolClient(quint32 uin)
{
    if (!m_engine.users().isOpen())
        return nullptr;
    if (const std::optional<quint32> parent = parentIcqOf(uin))
        return client(*parent);
    if (const std::optional<quint32> pending = m_pending.find(uin))
        return client(*pending);
    return m_pools.empty() ? nullptr : m_pools.front()->client.data();
}

void PoolManager::setUserPool(quint32 uin, quint32 poolUin)
{
    if (const std::optional<quint32> parent = parentIcqOf(uin)) {
        if (*parent != poolUin) {
            m_engine.users().update(uin, {{store::Users::ParentICQ, qlonglong(poolUin)}});
        }
        return;
    }
    // One entry per sender: the pool he wrote to last, and the map cannot grow without end.
    m_pending.set(uin, poolUin);
}

quint32 PoolManager::takePendingPool(quint32 uin)
{
    return m_pending.take(uin);
}

int PoolManager::usersOnPool(quint32 poolUin)
{
    using store::Condition;
    using store::Users;
    return m_engine.users().rows().count(Condition::equals(Users::ParentICQ, qlonglong(poolUin))
                                         && Condition::greaterThan(Users::Room, 0));
}

int PoolManager::poolLimit(quint32 poolUin) const
{
    const int i = indexOf(poolUin);
    return i < 0 ? 0 : m_pools[size_t(i)]->row.limit;
}

void PoolManager::refreshPoolCounts()
{
    if (m_pools.empty())
        return;
    // One pass over the users for all pools: this runs for every message.
    QHash<quint32, int> counts;
    const auto byPool = m_engine.users().rows().countBy(store::Users::ParentICQ,
                                                        store::Condition::greaterThan(store::Users::Room, 0));
    for (const auto &[pool, n] : byPool)
        counts.insert(quint32(pool.toLongLong()), n);
    for (size_t i = 0; i < m_pools.size(); ++i) {
        Row &r = m_pools[i]->row;
        const int n = counts.value(r.uin);
        if (r.users != n) {
            r.users = n;
            emit rowChanged(int(i));
        }
    }
}

bool PoolManager::acceptOnPool(quint32 uin)
{
    bool accepted = true;
    const std::optional<quint32> parent = parentIcqOf(uin);
    // A ParentICQ that names no pool any more (the pool was deleted) counts as none; otherwise its
    // limit of 0 would shut the user out for good.
    if (parent && *parent != 0 && hasPool(*parent) && usersOnPool(*parent) >= poolLimit(*parent)) {
        accepted = false;
        // The serving client is taken before ParentICQ is cleared, so the notice still has a way out.
        icq::IcqClient *serving = getPoolClient(uin);
        if (m_options.ignoreUserOnPoolLimit)
            setUserPool(uin, 0);
        if (m_options.sendMsgToIgnoredUserFromPool && serving)
            m_engine.sendToUser(uin, m_options.msgPoolLimit, serving);
    }
    refreshPoolCounts();
    return accepted;
}

// --- Connection ----------------------------------------------------------------------------------

quint32 PoolManager::loginStatusCode() const
{
    return StatusTable::statusCodeOf(m_choice.status)
           | (m_options.webAware ? StatusTable::kWebAwareOn : StatusTable::kWebAwareOff);
}

bool PoolManager::connectAction()
{
    if (!runSelfCheck())
        return false;
    applyClientSettings();
    connectAll(loginStatusCode(), m_choice.birthday);
    setStatusLabel(QStringLiteral("Подключение..."));
    return true;
}

void PoolManager::toggleFromToolbar(quint32 poolUin)
{
    icq::IcqClient *c = client(poolUin);
    if (!c)
        return;
    if (c->loggedIn()) {
        disconnectOne(poolUin);
    } else if (runSelfCheck()) {
        connectOne(poolUin, 0, m_choice.birthday);
    }
}

void PoolManager::connectAll(quint32 statusCode, bool birthday)
{
    for (const auto &p : m_pools) {
        icq::IcqClient *c = p->client;
        if (!c || c->loggedIn())
            continue;
        loginPool(*p, statusCode, birthday);
    }
}

void PoolManager::loginPool(Pool &pool, quint32 statusCode, bool birthday)
{
    icq::IcqClient *c = pool.client;
    if (!c)
        return;
    const quint32 uin = pool.row.uin;
    // The operator's own attempt replaces one still planned.
    m_retries.cancel(uin);
    if (pool.row.password.isEmpty()) {
        // No server would take it: said once per attempt of the operator, never tried.
        const QString text = noPasswordText(uin);
        log(text);
        setStatusLabel(text);
        return;
    }
    log(QString::number(uin) + QStringLiteral(": Подключение..."));
    copyConnectionSettings(c);
    // The X-status goes with the login's own status; setting it again once online sends nothing.
    c->setXStatus(m_choice.xStatus);
    c->login(statusCode, birthday);
}

void PoolManager::connectOne(quint32 poolUin, quint32 statusCode, bool birthday)
{
    const int i = indexOf(poolUin);
    if (i < 0 || !m_pools[size_t(i)]->client)
        return;
    Pool &pool = *m_pools[size_t(i)];
    if (!pool.row.password.isEmpty())
        setStatusLabel(QString::number(poolUin) + QStringLiteral(": Подключение..."));
    loginPool(pool, statusCode ? statusCode : StatusTable::statusCodeOf(m_choice.status), birthday);
}

void PoolManager::disconnectAction()
{
    // Marked first: the log-off events of the clients must not look like a lost connection.
    m_manualDisconnect = true;
    m_retries.cancelAll();
    disconnectAll();
    m_loggedInMark = false;
    emit disconnectedByOperator();
}

void PoolManager::disconnectAll()
{
    for (const auto &p : m_pools) {
        const quint32 uin = p->row.uin;
        if (QPointer<icq::IcqClient> c = p->client) {
            c->logOff();
            if (c)
                c->disconnect();
        }
        log(QString::number(uin) + QStringLiteral(": Отключен."));
    }
}

void PoolManager::disconnectOne(quint32 poolUin)
{
    QPointer<icq::IcqClient> c = client(poolUin);
    if (!c)
        return;
    log(QString::number(poolUin) + QStringLiteral(": Отключение..."));
    c->logOff();
    if (c)
        c->disconnect();
}

void PoolManager::applyClientSettings()
{
    const bool typing = m_engine.profileBool(store::Settings::SendTyping);
    const bool plain = m_engine.profileBool(store::Settings::PlainText);
    const bool secure = m_engine.profileBool(store::Settings::SafeEnter);
    for (icq::IcqClient *c : clients()) {
        icq::ConnectionSettings s = c->settings();
        s.typingNotifications = typing;
        s.connectionTimeoutSeconds = m_options.timeoutSeconds;
        s.convertToPlaintext = plain;
        s.secureLogin = secure;
        c->setSettings(s);
    }
}

void PoolManager::applyProxyType()
{
    const icq::ProxyType type = PoolOptions::proxyTypeOf(m_options.proxyType);
    for (icq::IcqClient *c : clients()) {
        icq::ConnectionSettings s = c->settings();
        s.proxyType = type;
        c->setSettings(s);
    }
}

void PoolManager::copyConnectionSettings(icq::IcqClient *client)
{
    icq::ConnectionSettings s = client->settings();
    s.icqServer = m_options.server;
    s.icqPort = m_options.port;
    s.proxyType = PoolOptions::proxyTypeOf(m_options.proxyType);
    s.proxyHost = m_options.proxyHost;
    s.proxyPort = m_options.proxyPort;
    s.proxyAuth = m_options.proxyAuth;
    s.proxyUserId = m_options.proxyLogin;
    s.proxyPass = m_options.proxyPassword;
    client->setSettings(s);
}

bool PoolManager::anyOnline() const
{
    for (const auto &p : m_pools) {
        if (p->client && p->client->loggedIn())
            return true;
    }
    return false;
}

void PoolManager::reconnect(icq::IcqClient *client)
{
    QPointer<icq::IcqClient> c = client;
    copyConnectionSettings(c);
    c->disconnect();
    m_engine.delay(kReconnectWaitMs);
    // The operator may have disconnected, or deleted the pool, during the wait.
    if (!c || m_manualDisconnect || c->loggedIn())
        return;
    c->setXStatus(m_choice.xStatus);
    c->login(StatusTable::statusCodeOf(m_choice.status) | StatusTable::kWebAwareOff, false);
}

void PoolManager::planRetry(Pool &pool)
{
    if (m_manualDisconnect || !pool.client)
        return;
    const quint32 uin = pool.row.uin;
    const RetrySchedule::Attempt a = m_retries.schedule(uin, m_options.reconnectFirstDelayMs,
                                                        m_options.reconnectLongestDelayMs, [this, uin] { retryNow(uin); });
    const qint64 seconds = (a.delayMs + 999) / 1000;
    log(QString::number(uin) + QStringLiteral(": Соединение разорвано. Переподключение (%1) через %2 с...")
                                   .arg(a.number)
                                   .arg(seconds));
}

void PoolManager::retryNow(quint32 poolUin)
{
    const int i = indexOf(poolUin);
    if (i < 0 || m_manualDisconnect)
        return;
    QPointer<icq::IcqClient> c = m_pools[size_t(i)]->client;
    if (!c || c->loggedIn() || m_pools[size_t(i)]->row.password.isEmpty())
        return;
    copyConnectionSettings(c);
    c->disconnect();
    if (!c || m_manualDisconnect)
        return;
    c->setXStatus(m_choice.xStatus);
    c->login(StatusTable::statusCodeOf(m_choice.status) | StatusTable::kWebAwareOff, false);
}

// --- Status ---------------------------------------------------------------------------------------

void PoolManager::applyStatus()
{
    if (!anyOnline()) {
        connectAction();
        return;
    }
    const quint32 code = StatusTable::statusCodeOf(m_choice.status);
    for (icq::IcqClient *c : clients()) {
        c->setStatus(code);
        c->setXStatus(m_choice.xStatus);
        c->setNewXStatusByIcqMoodNum(m_choice.xStatus, m_choice.xStatusText);
    }
    setTitle(m_engine.profileText(store::Settings::BotName) + QStringLiteral(" - Mervok [")
             + StatusTable::statusCaption(m_choice.status) + u']');
    setXStatusLabel(m_choice.xStatusLabel());
}

void PoolManager::setPicture(icq::IcqClient *client, int picture)
{
    const int i = indexOfClient(client);
    if (i < 0 || m_pools[size_t(i)]->row.picture == picture)
        return;
    m_pools[size_t(i)]->row.picture = picture;
    emit rowChanged(i);
}

void PoolManager::setStatusLabel(const QString &text)
{
    m_statusLabel = text;
    emit statusLabelChanged(text);
}

void PoolManager::setXStatusLabel(const QString &text)
{
    m_xStatusLabel = text;
    emit xStatusLabelChanged(text);
}

void PoolManager::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged(title);
}

void PoolManager::log(const QString &text)
{
    m_engine.addEventLog(text);
}

void PoolManager::playSound(const QString &file)
{
    if (m_options.playSounds && !m_manualDisconnect && m_engine.hooks().playSound)
        m_engine.hooks().playSound(file);
}

// --- Events of the clients -----------------------------------------------------------------------

void PoolManager::onLogin(icq::IcqClient *client)
{
    Pool *pool = poolOf(client);
    if (!pool)
        return;
    pool->failedAttached = true;
    m_reconnectCounter = 0;
    m_manualDisconnect = false;
    const quint32 uin = pool->row.uin;
    m_retries.reset(uin);
    log(QStringLiteral("ICQ ") + QString::number(uin) + QStringLiteral(": Подключено"));
    log(QString::number(uin) + (client->loginMethod() == icq::LoginMethod::Md5
                                    ? QStringLiteral(": Вход выполнен с \"Безопасным входом\" (MD5)")
                                    : QStringLiteral(": Вход выполнен обычным способом (без MD5)")));
    setPicture(client, kPictureOnline);
    setStatusLabel(StatusTable::statusCaption(m_choice.status));
    client->setXStatus(m_choice.xStatus);
    setXStatusLabel(m_choice.xStatusLabel());
    m_loggedInMark = true;
    emit onlineChanged(true);
    setTitle(m_engine.profileText(store::Settings::BotName) + QStringLiteral(" - Mervok"));
    emit poolLoggedIn(uin);
}

void PoolManager::onLogOff(icq::IcqClient *client)
{
    Pool *pool = poolOf(client);
    if (!pool)
        return;
    const quint32 uin = pool->row.uin;
    log(QStringLiteral("ICQ ") + QString::number(uin) + QStringLiteral(": Отключено"));
    setPicture(client, kPictureOffline);
    setStatusLabel(QStringLiteral("Отключен"));
    setXStatusLabel(QStringLiteral("Без X-статуса"));
    emit onlineChanged(anyOnline());
    setTitle(defaultTitle());
    emit poolLoggedOff(uin);
}

void PoolManager::onMessage(icq::IcqClient *client, const QString &text, quint32 fromUin)
{
    // Two accounts of one bot would answer each other for ever.
    if (hasPool(fromUin)) {
        const Pool *pool = poolOf(client);
        log(QStringLiteral("Сообщение от собственного номера ") + QString::number(fromUin) + QStringLiteral(" пулу ")
            + QString::number(pool ? pool->row.uin : client->uin()) + QStringLiteral(" пропущено"));
        return;
    }
    m_engine.receiveMessage(client, text, fromUin);
}

void PoolManager::onOfflineMessage(icq::IcqClient *, const QDateTime &sent, const QString &text, quint32 fromUin)
{
    if (!m_engine.profileBool(store::Settings::OfflineMsg))
        return;
    log(QString::number(fromUin) + QStringLiteral(" (offline ")
        + QLocale::system().toString(sent.toLocalTime().date(), QLocale::ShortFormat) + QStringLiteral("): ") + text);
}

void PoolManager::onError(icq::IcqClient *client, const QString &errorMsg)
{
    Pool *pool = poolOf(client);
    if (!pool)
        return;
    const quint32 uin = pool->row.uin;
    log(QString::number(uin) + QStringLiteral(": Ошибка (") + errorMsg + u')');
    setStatusLabel(QStringLiteral("Ошибка (") + errorMsg + u')');
    setPicture(client, kPictureOffline);
    pool->failedAttached = false;
    playSound(QStringLiteral("Error.wav"));

    if (errorMsg == icq::kErrorPasswordRejected) {
        setStatusLabel(QStringLiteral("Ошибка (Не удалось подключиться. Неверный UIN или пароль / Включен "
                                      "\"Безопасный вход\")"));
        m_engine.addError(engine::errorKind::command, passwordRejectedEntry(uin), QString::number(uin));
        return; // the same password would be rejected again
    }
    if (m_options.reconnectForever) {
        // Every other error, before the first login or after it, is tried again.
        planRetry(*pool);
        return;
    }
    if (errorMsg == icq::kErrorCannotResolve)
        m_loggedInMark = true; // so that the reconnect applies even before a first login

    if (!m_options.reconnectOnError || !m_loggedInMark)
        return;
    QPointer<icq::IcqClient> c = client;
    m_engine.delay(kErrorWaitMs);
    if (!c || m_manualDisconnect)
        return;
    if (m_reconnectCounter > m_options.reconnectCount) {
        log(QStringLiteral("Соединение разорвано. Исчерпано кол-во попыток подключения."));
        return;
    }
    ++m_reconnectCounter;
    log(QStringLiteral("Соединение разорвано. Переподключение (%1)...").arg(m_reconnectCounter));
    reconnect(c);
}

void PoolManager::onConnectionFailed(icq::IcqClient *client)
{
    Pool *pool = poolOf(client);
    if (!pool || !pool->failedAttached)
        return;
    const quint32 uin = pool->row.uin;
    const QString uinText = QString::number(uin);
    // The row shows the pool offline whether or not a reconnect follows.
    setPicture(client, kPictureOffline);
    if (m_options.reconnectForever) {
        planRetry(*pool);
    } else if (m_options.reconnect && m_loggedInMark) {
        if (m_reconnectCounter > m_options.reconnectCount) {
            log(uinText + QStringLiteral(": Соединение разорвано. Исчерпано кол-во попыток подключения."));
        } else {
            ++m_reconnectCounter;
            log(uinText + QStringLiteral(": Соединение разорвано. Переподключение (%1)...").arg(m_reconnectCounter));
            reconnect(client);
        }
    }
    playSound(QStringLiteral("Failed.wav"));
    setStatusLabel(uinText + QStringLiteral(": Соединение разорвано"));
    emit onlineChanged(anyOnline());
    setTitle(defaultTitle());
}

void PoolManager::onAddedYou(icq::IcqClient *, quint32 uin)
{
    m_engine.sendConfiguredText(m_engine.profileText(store::Settings::sBotAdded), uin);
    log(QStringLiteral("Вас добавил - ") + QString::number(uin));
}

void PoolManager::onAuthRequest(icq::IcqClient *client, quint32 uin)
{
    // Answered with a request of the bot's own, two of its accounts would ask each other for ever.
    if (hasPool(uin)) {
        const Pool *pool = poolOf(client);
        log(QStringLiteral("Запрос авторизации от собственного номера ") + QString::number(uin)
            + QStringLiteral(" пулу ") + QString::number(pool ? pool->row.uin : client->uin())
            + QStringLiteral(" пропущен"));
        return;
    }
    if (m_engine.profileBool(store::Settings::Autorization))
        client->sendAuthRequest(uin, m_engine.profileText(store::Settings::sAutorize));
}

} // namespace mervok::pools
