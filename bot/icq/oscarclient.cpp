#include "bot/icq/oscarclient.h"

#include "bot/icq/bytereader.h"
#include "bot/icq/bytewriter.h"
#include "bot/icq/charsets.h"
#include "bot/icq/clientpackets.h"
#include "bot/icq/plaintext.h"
#include "bot/icq/proxyhandshake.h"
#include "bot/icq/serverpackets.h"
#include "bot/icq/tlvchain.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <algorithm>
#include <iterator>
#include <limits>

namespace mervok::icq {

namespace {

constexpr quint16 kDefaultGroupId = 1;
const QList<quint16> kClientFamilies = {0x0001, 0x0013, 0x0002, 0x0003, 0x0004, 0x0015};

// SNAC error codes that say the request itself is not known or not offered here.
bool isNotSupportedError(quint16 code)
{
    switch (code) {
    case 0x0001: // invalid SNAC header
    case 0x0005: // requested service unavailable
    case 0x0006: // requested service not defined
    case 0x0007: // obsolete SNAC
    case 0x0008: // not supported by the server
    case 0x000E: // incorrect SNAC format
        return true;
    default:
        return false;
    }
}

QString serverKey(const ConnectionSettings &s)
{
    return s.icqServer + u':' + QString::number(s.icqPort);
}

quint16 ssiFreeId(const QSet<quint16> &used)
{
    for (;;) {
        const quint16 id = quint16(QRandomGenerator::global()->bounded(1, 0x7FFF));
        if (!used.contains(id))
            return id;
    }
}

} // namespace

OscarClient::OscarClient(QObject *parent) : IcqClient(parent), m_clock(&m_ownClock)
{
    m_queueTimer.setSingleShot(true);
    connect(&m_queueTimer, &QTimer::timeout, this, &OscarClient::flushQueue);
    m_deadlineTimer.setSingleShot(true);
    connect(&m_deadlineTimer, &QTimer::timeout, this, &OscarClient::checkDeadlines);
    connect(&m_ownClock, &Clock::advanced, this, &OscarClient::flushQueue);
    connect(&m_ownClock, &Clock::advanced, this, &OscarClient::checkDeadlines);
}

OscarClient::~OscarClient()
{
    m_generation++;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

void OscarClient::setSettings(const ConnectionSettings &settings)
{
    m_settings = settings;
}

void OscarClient::setClock(Clock *clock)
{
    if (m_clock) {
        QObject::disconnect(m_clock, &Clock::advanced, this, &OscarClient::flushQueue);
        QObject::disconnect(m_clock, &Clock::advanced, this, &OscarClient::checkDeadlines);
    }
    m_clock = clock ? clock : &m_ownClock;
    connect(m_clock, &Clock::advanced, this, &OscarClient::flushQueue);
    connect(m_clock, &Clock::advanced, this, &OscarClient::checkDeadlines);
}

// --- connection ---------------------------------------------------------------------------------

void OscarClient::login(quint32 statusCode, bool birthday)
{
    if (m_phase != Phase::Offline)
        return;
    m_status = statusCode;
    m_birthday = birthday;
    resetSession();
    m_fellBack = false;
    m_phase = Phase::Connecting;
    // A login always ends, answered or not; ConnectionTimeout, when set, chooses how soon.
    const qint64 limit = m_settings.connectionTimeoutSeconds > 0 ? qint64(m_settings.connectionTimeoutSeconds) * 1000
                                                                  : m_timings.loginTimeoutMs;
    m_loginDeadlineMs = m_clock->nowMs() + qMax<qint64>(limit, 1);
    connectTo(m_settings.icqServer, m_settings.icqPort);
    checkDeadlines();
}

void OscarClient::resetSession()
{
    m_queue.clear();
    m_queueTimer.stop();
    m_limiter = RateLimiter();
    m_cookie.clear();
    m_toBos = false;
    m_ssiSeen = false;
    m_groups.clear();
    m_contacts.clear();
    m_itemIds.clear();
    m_pendingSsi.clear();
    m_pendingInfo.clear();
    m_sequence = quint16(QRandomGenerator::global()->bounded(0x8000));
}

void OscarClient::connectTo(const QString &host, quint16 port)
{
    m_targetHost = host;
    m_targetPort = port;
    openSocket();
}

void OscarClient::openSocket()
{
    closeSocket();
    m_generation++;
    m_inbound.clear();
    m_decoder.clear();
    m_snacsSent = 0;
    m_bytesReceived = 0;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &OscarClient::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &OscarClient::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &OscarClient::onSocketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &OscarClient::onDisconnected);
    if (m_settings.proxyType != ProxyType::None) {
        m_proxy = std::make_unique<ProxyHandshake>(m_settings.proxyType, m_targetHost, m_targetPort,
                                                   m_settings.proxyAuth, m_settings.proxyUserId,
                                                   m_settings.proxyPass);
        m_socket->connectToHost(m_settings.proxyHost, m_settings.proxyPort);
    } else {
        m_proxy.reset();
        m_socket->connectToHost(m_targetHost, m_targetPort);
    }
}

void OscarClient::closeSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void OscarClient::onConnected()
{
    if (m_proxy) {
        m_phase = Phase::Proxy;
        m_socket->write(m_proxy->start());
        return;
    }
    startOscar();
}

void OscarClient::startOscar()
{
    m_phase = m_toBos ? Phase::Bos : Phase::Auth;
    if (m_toBos) {
        writeFlap(flapchannel::Login, ClientPackets::cookieLogin(m_cookie));
    } else if (m_settings.secureLogin && !m_fellBack && m_roastedOnlyServer != serverKey(m_settings)) {
        m_loginMethod = LoginMethod::Md5;
        writeFlap(flapchannel::Login, ClientPackets::hello());
        writeSnacNow(0x0017, 0x0006, ClientPackets::md5KeyRequest(m_settings.uin));
        m_md5KeyDeadlineMs = m_clock->nowMs() + qMax<qint64>(m_timings.md5KeyWaitMs, 1);
        checkDeadlines();
    } else {
        m_loginMethod = LoginMethod::Roasted;
        writeFlap(flapchannel::Login, ClientPackets::roastedLogin(m_settings.uin, Charsets::encodeLocal(m_settings.password)));
    }
}

bool OscarClient::fallBackToRoasted()
{
    if (m_fellBack || !awaitingMd5Key())
        return false;
    // Once per login, and only while the key is awaited: a rejected password is never tried in
    // the other form.
    m_fellBack = true;
    m_md5KeyDeadlineMs = 0;
    m_phase = Phase::Connecting;
    m_loginDeadlineMs = m_clock->nowMs() + qMax<qint64>(m_settings.connectionTimeoutSeconds > 0
                                                            ? qint64(m_settings.connectionTimeoutSeconds) * 1000
                                                            : m_timings.loginTimeoutMs,
                                                        1);
    connectTo(m_settings.icqServer, m_settings.icqPort);
    checkDeadlines();
    deliver([this] { emit md5LoginUnsupported(); });
    return true;
}

void OscarClient::noteServerData()
{
    m_lastDataMs = m_clock->nowMs();
    m_probeSent = false;
}

void OscarClient::checkDeadlines()
{
    if (m_phase == Phase::Offline) {
        m_deadlineTimer.stop();
        return;
    }
    const qint64 now = m_clock->nowMs();
    qint64 next = std::numeric_limits<qint64>::max();
    if (m_phase == Phase::Online) {
        const qint64 silent = now - m_lastDataMs;
        if (silent >= m_timings.silenceDropMs) {
            // A server that stopped answering, or sent half a frame and no more.
            dropped();
            return;
        }
        if (silent >= m_timings.silenceProbeMs && !m_probeSent) {
            m_probeSent = true;
            // Past the queue when its class allows: a long queue of messages must not make the
            // connection look dead.
            if (m_limiter.waitFor(0x0001, 0x000E, now) == 0)
                writeSnacNow(0x0001, 0x000E, {});
            else
                sendSnac(0x0001, 0x000E, {});
        }
        if (now >= m_nextKeepAliveMs) {
            writeFlap(flapchannel::KeepAlive, {});
            m_nextKeepAliveMs = now + qMax<qint64>(m_timings.keepAliveMs, 1);
        }
        next = qMin(next, m_nextKeepAliveMs);
        next = qMin(next, m_probeSent ? m_lastDataMs + m_timings.silenceDropMs : m_lastDataMs + m_timings.silenceProbeMs);
    } else {
        // A login deadline that comes while the key is awaited ends the MD5 attempt only.
        if (awaitingMd5Key() && (now >= m_md5KeyDeadlineMs || (m_loginDeadlineMs > 0 && now >= m_loginDeadlineMs))) {
            fallBackToRoasted();
            return;
        }
        if (m_loginDeadlineMs > 0 && now >= m_loginDeadlineMs) {
            failWith(ErrorTimeout, QStringLiteral("Connection timed out"));
            return;
        }
        if (awaitingMd5Key())
            next = qMin(next, m_md5KeyDeadlineMs);
        if (m_loginDeadlineMs > 0)
            next = qMin(next, m_loginDeadlineMs);
    }
    if (next == std::numeric_limits<qint64>::max()) {
        m_deadlineTimer.stop();
        return;
    }
    // A real timer for the steady clock; a fake clock calls this when it moves.
    m_deadlineTimer.start(int(std::clamp<qint64>(next - now, 1, 60 * 1000)));
}

void OscarClient::onReadyRead()
{
    // A handler that waits in a nested event loop gets no second readyRead for data that came
    // meanwhile, so read until the socket is empty.
    const quint64 generation = m_generation;
    while (m_socket && generation == m_generation && m_socket->bytesAvailable() > 0) {
        const QByteArray data = m_socket->readAll();
        m_bytesReceived += data.size();
        m_inbound.append(data);
        if (m_phase == Phase::Proxy) {
            QByteArray out;
            const ProxyHandshake::Step step = m_proxy->feed(m_inbound, out);
            if (step == ProxyHandshake::Step::NeedMore)
                return;
            if (step == ProxyHandshake::Step::Failed) {
                failWith(ErrorProxy, m_proxy->errorString());
                return;
            }
            if (step == ProxyHandshake::Step::Send) {
                m_socket->write(out);
                continue;
            }
            startOscar();
        }
        processBuffer();
    }
}

void OscarClient::processBuffer()
{
    const quint64 generation = m_generation;
    m_decoder.append(m_inbound);
    m_inbound.clear();
    Flap flap;
    for (;;) {
        const FlapDecoder::Status status = m_decoder.next(flap);
        if (status == FlapDecoder::Status::NeedMore)
            return;
        if (status == FlapDecoder::Status::Malformed) {
            failWith(ErrorProtocol, QStringLiteral("Malformed data from the server: %1").arg(m_decoder.errorString()));
            return;
        }
        if (!handleFlap(flap)) {
            if (generation == m_generation)
                failWith(ErrorProtocol, QStringLiteral("Malformed packet from the server (channel %1)").arg(flap.channel));
            return;
        }
        if (generation == m_generation)
            noteServerData();
        // A handler may have ended or replaced the connection.
        if (generation != m_generation)
            return;
    }
}

void OscarClient::onSocketError()
{
    if (!m_socket)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    if (m_phase == Phase::Online) {
        dropped();
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError && m_phase == Phase::Auth && m_toBos) {
        return; // the authorization server closing after its reply; the BOS connection is next
    }
    // A server that knows no MD5 login may hang up on the key request.
    if (error == QAbstractSocket::RemoteHostClosedError && fallBackToRoasted())
        return;
    if (error == QAbstractSocket::HostNotFoundError) {
        failWith(ErrorSocket, kErrorCannotResolve);
        return;
    }
    failWith(ErrorSocket, QStringLiteral("Connection failed: %1").arg(m_socket->errorString()));
}

void OscarClient::onDisconnected()
{
    if (m_phase == Phase::Online)
        dropped();
    else if (m_phase != Phase::Offline && !fallBackToRoasted())
        failWith(ErrorSocket, QStringLiteral("Connection closed by the server during login"));
}

void OscarClient::dropped()
{
    closeSocket();
    goOffline();
    deliver([this] { emit connectionFailed(); });
}

void OscarClient::failWith(int type, const QString &message)
{
    closeSocket();
    goOffline();
    deliver([this, type, message] { emit errorOccurred(type, message); });
}

void OscarClient::goOffline()
{
    m_generation++;
    m_phase = Phase::Offline;
    m_deadlineTimer.stop();
    m_loginDeadlineMs = 0;
    m_md5KeyDeadlineMs = 0;
    m_queue.clear();
    m_queueTimer.stop();
}

void OscarClient::logOff()
{
    if (m_socket && m_phase == Phase::Online) {
        // Everything still queued goes out before the goodbye, so no reply is lost.
        for (const Outgoing &o : std::as_const(m_queue))
            writeSnacNow(o.family, o.subtype, o.body);
        m_queue.clear();
        writeFlap(flapchannel::Close, {});
        m_socket->flush();
    }
}

void OscarClient::disconnect()
{
    const bool wasOnline = m_phase == Phase::Online;
    goOffline();
    if (m_socket) {
        // Detached first: closing may report "disconnected" at once, and that is no drop.
        QTcpSocket *socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
    }
    if (wasOnline)
        deliver([this] { emit logOffDone(); });
}

void OscarClient::deliver(std::function<void()> event)
{
    m_events.append(std::move(event));
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_events.isEmpty()) {
        const std::function<void()> next = m_events.takeFirst();
        next();
    }
    m_delivering = false;
}

// --- writing ------------------------------------------------------------------------------------

void OscarClient::writeFlap(quint8 channel, const QByteArray &payload)
{
    if (!m_socket)
        return;
    m_socket->write(Flap::encode(channel, m_sequence++, payload));
}

void OscarClient::writeSnacNow(quint16 family, quint16 subtype, const QByteArray &body)
{
    m_limiter.recordSent(family, subtype, m_clock->nowMs());
    m_snacsSent++;
    writeFlap(flapchannel::Snac, Snac::encode(family, subtype, 0, ++m_requestId, body));
}

void OscarClient::sendSnac(quint16 family, quint16 subtype, const QByteArray &body)
{
    if (!m_socket)
        return;
    m_queue.append({family, subtype, body});
    flushQueue();
}

void OscarClient::flushQueue()
{
    while (!m_queue.isEmpty() && m_socket) {
        const Outgoing &next = m_queue.first();
        const qint64 wait = m_limiter.waitFor(next.family, next.subtype, m_clock->nowMs());
        if (wait > 0) {
            // A real timer for the steady clock; a fake clock calls flushQueue when it moves.
            m_queueTimer.start(int(qMin<qint64>(wait, 60 * 1000)));
            return;
        }
        const Outgoing o = m_queue.takeFirst();
        writeSnacNow(o.family, o.subtype, o.body);
    }
}

qint64 OscarClient::msUntilNextSend() const
{
    if (m_queue.isEmpty())
        return -1;
    return m_limiter.waitFor(m_queue.first().family, m_queue.first().subtype, m_clock->nowMs());
}

// --- reading ------------------------------------------------------------------------------------

bool OscarClient::handleFlap(const Flap &flap)
{
    switch (flap.channel) {
    case flapchannel::Login:
        return true; // the server's hello
    case flapchannel::Snac: {
        const auto snac = Snac::parse(flap.payload);
        if (!snac)
            return false;
        return handleSnac(*snac);
    }
    case flapchannel::Close: {
        if (m_phase == Phase::Auth && !flap.payload.isEmpty()) {
            const auto reply = ServerPackets::loginReply(flap.payload);
            return reply && handleLoginReply(*reply);
        }
        // The server says goodbye; TLV 9 would name a second login elsewhere.
        if (m_phase == Phase::Online) {
            dropped();
        } else if (!fallBackToRoasted()) {
            failWith(ErrorLogin, QStringLiteral("The server closed the connection during login"));
        }
        return true;
    }
    default:
        return true; // errors and keep-alives carry nothing for us
    }
}

bool OscarClient::handleLoginReply(const LoginReply &reply)
{
    if (reply.errorCode) {
        const quint16 code = *reply.errorCode;
        // Unknown account, wrong password, mismatch: what the bot reports as rejected credentials.
        if (code == 0x0001 || code == 0x0004 || code == 0x0005 || code == 0x0006 || code == 0x0007)
            failWith(ErrorLogin, kErrorPasswordRejected);
        else if (code == 0x0018 || code == 0x001D)
            failWith(ErrorLogin, QStringLiteral("Connection failed. You are connecting too often, try again later."));
        else
            failWith(ErrorLogin, QStringLiteral("Connection failed. The server refused the login (error %1).").arg(code));
        return true;
    }
    if (reply.cookie.isEmpty() || reply.bosAddress.isEmpty())
        return false;
    QString host = reply.bosAddress;
    quint16 port = m_settings.icqPort;
    const qsizetype colon = host.lastIndexOf(u':');
    if (colon > 0) {
        bool ok = false;
        const uint p = host.sliced(colon + 1).toUInt(&ok);
        if (!ok || p == 0 || p > 0xFFFF)
            return false;
        port = quint16(p);
        host.truncate(colon);
    }
    m_cookie = reply.cookie;
    m_toBos = true;
    m_phase = Phase::Connecting;
    connectTo(host, port);
    return true;
}

bool OscarClient::handleSnac(const Snac &snac)
{
    if (m_phase == Phase::Auth) {
        if (snac.family != 0x0017)
            return true;
        if (snac.subtype == 0x0007) {
            m_md5KeyDeadlineMs = 0;
            const auto key = ServerPackets::md5Key(snac.body);
            if (!key)
                return false;
            writeSnacNow(0x0017, 0x0002,
                         ClientPackets::md5Login(m_settings.uin, *key, Charsets::encodeLocal(m_settings.password)));
            return true;
        }
        if (snac.subtype == 0x0003) {
            const auto reply = ServerPackets::loginReply(snac.body);
            return reply && handleLoginReply(*reply);
        }
        if (snac.subtype == 0x0001) {
            // A SNAC error: the server has no MD5 login, or (any other code) the account is
            // unknown to it.
            ByteReader r(snac.body);
            const quint16 code = r.remaining() >= 2 ? r.u16() : 0;
            if (isNotSupportedError(code) && fallBackToRoasted())
                return true;
            failWith(ErrorLogin, kErrorPasswordRejected);
            return true;
        }
        return true;
    }
    if (snac.family == 0x0001 && snac.subtype == 0x000A) {
        const auto change = ServerPackets::rateChange(snac.body);
        if (!change)
            return false;
        m_limiter.updateFromServer(change->rateClass, m_clock->nowMs());
        flushQueue();
        return true;
    }
    if (m_phase == Phase::Bos)
        return handleBos(snac);
    if (m_phase == Phase::Online)
        return handleOnline(snac);
    return true;
}

bool OscarClient::handleBos(const Snac &snac)
{
    const quint32 key = snac.key();
    switch (key) {
    case 0x00010003: {
        const auto families = ServerPackets::families(snac.body);
        if (!families)
            return false;
        m_serverFamilies = *families;
        writeSnacNow(0x0001, 0x0017, ClientPackets::familyVersions(sharedFamilies()));
        return true;
    }
    case 0x00010018:
        writeSnacNow(0x0001, 0x0006, {});
        return true;
    case 0x00010007: {
        const auto info = ServerPackets::rateInfo(snac.body);
        if (!info)
            return false;
        m_limiter.setClasses(info->classes, info->members, m_clock->nowMs());
        writeSnacNow(0x0001, 0x0008, ClientPackets::rateAck(m_limiter.classIds()));
        sendSnac(0x0001, 0x000E, {});
        sendSnac(0x0013, 0x0002, {});
        sendSnac(0x0013, 0x0004, {});
        sendSnac(0x0002, 0x0002, {});
        sendSnac(0x0003, 0x0002, {});
        sendSnac(0x0004, 0x0004, {});
        return true;
    }
    case 0x00130006: {
        const auto list = ServerPackets::ssiList(snac.body);
        if (!list)
            return false;
        for (const SsiItem &item : list->items) {
            m_itemIds.insert(item.itemId);
            if (item.type == 1)
                m_groups.insert(item.groupId, item.name);
            else if (item.type == 0)
                m_contacts.insert(ServerPackets::uinOf(item.name.toLatin1()));
        }
        // The list may come in several parts; the last has no "more follows" flag.
        if (!(snac.flags & 0x0001))
            goOnline();
        return true;
    }
    case 0x0013000F: // the list did not change since we asked
        goOnline();
        return true;
    default:
        return true;
    }
}

QList<quint16> OscarClient::sharedFamilies() const
{
    QList<quint16> families;
    for (quint16 f : kClientFamilies) {
        if (m_serverFamilies.contains(f))
            families.append(f);
    }
    return families;
}

void OscarClient::goOnline()
{
    if (m_ssiSeen)
        return;
    m_ssiSeen = true;
    // The order a real client keeps: activate the list, capabilities, status, message
    // parameters, offline messages, then "client ready".
    sendSnac(0x0013, 0x0007, {});
    sendSnac(0x0002, 0x0004, ClientPackets::locationInfo());
    sendStatus();
    sendSnac(0x0004, 0x0002, ClientPackets::setIcbmParams(m_settings.typingNotifications));
    sendMeta(ClientPackets::metaRequest(m_settings.uin, ClientPackets::MetaOfflineRequest, ++m_metaSequence, {}));
    sendSnac(0x0001, 0x0002, ClientPackets::clientReady(sharedFamilies()));
    m_phase = Phase::Online;
    m_loggedInOnce = true;
    // Went in with the roasted login after the MD5 one found no answer: this server gets the
    // roasted one straight away from now on.
    if (m_fellBack)
        m_roastedOnlyServer = serverKey(m_settings);
    m_loginDeadlineMs = 0;
    m_md5KeyDeadlineMs = 0;
    noteServerData();
    m_nextKeepAliveMs = m_clock->nowMs() + qMax<qint64>(m_timings.keepAliveMs, 1);
    checkDeadlines();
    deliver([this] { emit loginDone(); });
}

bool OscarClient::handleOnline(const Snac &snac)
{
    switch (snac.key()) {
    case 0x00040007: {
        const auto msg = ServerPackets::message(snac.body);
        if (!msg)
            return false;
        if (msg->senderUin == 0)
            return true;
        const quint32 from = msg->senderUin;
        // A server-relay sender keeps the message pending (and may resend it) until it hears
        // back; the acknowledgement goes out before the bot's own reply.
        if (msg->channel == 2 && msg->wantsAck)
            sendSnac(0x0004, 0x000B, ClientPackets::relayAck(from, msg->cookie, msg->relaySequence, msg->relayType,
                                                             msg->relayFlags, quint16(m_status & 0xFFFF)));
        if (msg->kind == IncomingMessage::Kind::Text) {
            // Some clients (libpurple among them) wrap their texts in HTML; the bot reads words.
            const bool html = msg->text.trimmed().startsWith(u"<html", Qt::CaseInsensitive);
            const QString text = html ? PlainText::convert(msg->text) : msg->text;
            deliver([this, text, from] { emit messageReceived(text, from); });
        } else if (msg->kind == IncomingMessage::Kind::AuthRequest) {
            const QString reason = msg->text;
            deliver([this, from, reason] { emit authRequest(from, reason); });
        } else if (msg->kind == IncomingMessage::Kind::AddedYou) {
            deliver([this, from] { emit addedYou(from); });
        }
        return true;
    }
    case 0x00130019: {
        const auto req = ServerPackets::ssiAuthRequest(snac.body);
        if (!req)
            return false;
        if (req->uin != 0) {
            const quint32 from = req->uin;
            const QString reason = req->reason;
            deliver([this, from, reason] { emit authRequest(from, reason); });
        }
        return true;
    }
    case 0x0013001C: {
        const auto uin = ServerPackets::ssiAddedYou(snac.body);
        if (!uin)
            return false;
        if (*uin != 0) {
            const quint32 from = *uin;
            deliver([this, from] { emit addedYou(from); });
        }
        return true;
    }
    case 0x0013001B:
        return ServerPackets::ssiAuthReply(snac.body).has_value();
    case 0x0013000E: {
        const auto codes = ServerPackets::ssiAck(snac.body);
        if (!codes)
            return false;
        for (quint16 code : *codes) {
            if (m_pendingSsi.isEmpty())
                break;
            const PendingSsiAdd add = m_pendingSsi.takeFirst();
            if (add.isGroup) {
                if (code == 0)
                    m_groups.insert(add.groupId, QStringLiteral("General"));
                continue;
            }
            if (code == 0x000E) {
                // The contact wants to authorize us first: keep it, marked as awaiting that.
                ByteWriter tlvs;
                tlvs.tlv(0x0066, {});
                m_pendingSsi.append({add.uin, add.groupId, add.itemId, false});
                sendSnac(0x0013, 0x0008, ClientPackets::ssiItem(QString::number(add.uin), add.groupId, add.itemId, 0,
                                                               tlvs.data()));
            } else if (code != 0 && code != 0x000A) {
                m_contacts.remove(add.uin);
            }
        }
        return true;
    }
    case 0x00150003:
        return handleMeta(snac.body);
    case 0x0001000F: // our own online info
    case 0x00010013: // message of the day
    default:
        return true;
    }
}

bool OscarClient::handleMeta(const QByteArray &body)
{
    const auto meta = ServerPackets::metaReply(body);
    if (!meta)
        return false;
    switch (meta->type) {
    case MetaReply::OfflineMessage:
        if (meta->senderUin != 0 && meta->messageType != 0x0C && meta->messageType != 0x06) {
            const QDateTime sent = meta->sent;
            const QString text = meta->text;
            const quint32 from = meta->senderUin;
            deliver([this, sent, text, from] { emit offlineMessageReceived(sent, text, from); });
        }
        return true;
    case MetaReply::OfflineDone:
        // Delivered: the server may forget them.
        sendMeta(ClientPackets::metaRequest(m_settings.uin, ClientPackets::MetaOfflineDelete, ++m_metaSequence, {}));
        return true;
    case MetaReply::MetaData:
        break;
    default:
        return true;
    }
    if (meta->result != MetaReply::Success)
        return true;
    // The info replies carry no UIN; the request was for the account itself or another one, and
    // the bot only asks for its own.
    const quint32 uin = m_pendingInfo.isEmpty() ? m_settings.uin : m_pendingInfo.first();
    switch (meta->subtype) {
    case MetaReply::GeneralInfo: {
        const GeneralInfo info = meta->general;
        deliver([this, uin, info] { emit userGeneralInfo(uin, info); });
        break;
    }
    case MetaReply::MoreInfo: {
        const MoreInfo info = meta->more;
        deliver([this, uin, info] { emit userInfoMore(uin, info); });
        break;
    }
    case MetaReply::AboutInfo: {
        const QString about = meta->about;
        if (!m_pendingInfo.isEmpty())
            m_pendingInfo.removeFirst();
        deliver([this, uin, about] { emit userInfoAbout(uin, about); });
        break;
    }
    default:
        break;
    }
    return true;
}

// --- operations ---------------------------------------------------------------------------------

void OscarClient::sendMeta(const QByteArray &body)
{
    sendSnac(0x0015, 0x0002, body);
}

void OscarClient::sendMessage(quint32 uin, const QString &text)
{
    if (m_phase != Phase::Online || uin == 0)
        return;
    const QString plain = m_settings.convertToPlaintext ? PlainText::convert(text) : text;
    QByteArray cookie(8, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(cookie.data()), 2);
    if (m_settings.typingNotifications)
        sendSnac(0x0004, 0x0014, ClientPackets::typing(uin, 0x0002));
    sendSnac(0x0004, 0x0006, ClientPackets::message(uin, plain, cookie));
    if (m_settings.typingNotifications)
        sendSnac(0x0004, 0x0014, ClientPackets::typing(uin, 0x0000));
}

void OscarClient::sendAuthRequest(quint32 uin, const QString &text)
{
    if (m_phase != Phase::Online || uin == 0)
        return;
    sendSnac(0x0013, 0x0018, ClientPackets::ssiAuthRequest(uin, text));
}

void OscarClient::addContact(quint32 uin)
{
    if (m_phase != Phase::Online || uin == 0 || m_contacts.contains(uin))
        return;
    m_contacts.insert(uin);
    sendSnac(0x0013, 0x0011, {});
    quint16 groupId = m_groups.isEmpty() ? 0 : m_groups.constBegin().key();
    for (auto it = m_groups.constBegin(); it != m_groups.constEnd(); ++it) {
        if (it.key() != 0) {
            groupId = it.key();
            break;
        }
    }
    if (groupId == 0) {
        groupId = kDefaultGroupId;
        m_groups.insert(groupId, QStringLiteral("General"));
        m_pendingSsi.append({0, groupId, 0, true});
        sendSnac(0x0013, 0x0008, ClientPackets::ssiItem(QStringLiteral("General"), groupId, 0, 1, {}));
    }
    const quint16 itemId = ssiFreeId(m_itemIds);
    m_itemIds.insert(itemId);
    m_pendingSsi.append({uin, groupId, itemId, false});
    sendSnac(0x0013, 0x0008, ClientPackets::ssiItem(QString::number(uin), groupId, itemId, 0, {}));
    sendSnac(0x0013, 0x0012, {});
}

void OscarClient::requestInfo(quint32 uin)
{
    if (m_phase != Phase::Online || uin == 0)
        return;
    m_pendingInfo.append(uin);
    sendMeta(ClientPackets::metaInfoRequest(m_settings.uin, ++m_metaSequence, uin));
}

void OscarClient::setSelfInfoGeneral(const GeneralInfo &info)
{
    if (m_phase == Phase::Online)
        sendMeta(ClientPackets::metaSetGeneral(m_settings.uin, ++m_metaSequence, info));
}

void OscarClient::setSelfInfoMore(const MoreInfo &info)
{
    if (m_phase == Phase::Online)
        sendMeta(ClientPackets::metaSetMore(m_settings.uin, ++m_metaSequence, info));
}

void OscarClient::setSelfInfoAbout(const QString &about)
{
    if (m_phase == Phase::Online)
        sendMeta(ClientPackets::metaSetAbout(m_settings.uin, ++m_metaSequence, about));
}

void OscarClient::sendStatus()
{
    const quint32 code = m_status | (m_birthday ? status::Birthday : 0);
    sendSnac(0x0001, 0x001E, ClientPackets::setStatus(code, m_xStatusText.toUtf8(), m_mood));
}

void OscarClient::setStatus(quint32 statusCode)
{
    m_status = statusCode;
    if (m_phase == Phase::Online)
        sendStatus();
}

QByteArray OscarClient::moodOfXStatus(int number)
{
    // ICQ moods by X-status number (0 is none). The moods are numbered in the server's own
    // order, which is not the X-status list's: angry is the last mood, shopping the first, and
    // the X-statuses after "typing" have no mood at all.
    static constexpr int kMoods[] = {-1, 23, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                     12, 13, 14, 15, 16, 0,  17, 18, 19, 20, 21, 22};
    if (number <= 0 || number >= int(std::size(kMoods)))
        return {};
    return "icqmood" + QByteArray::number(kMoods[number]);
}

void OscarClient::setXStatus(int number)
{
    setNewXStatus(number, m_xStatusText);
}

void OscarClient::setNewXStatus(int newStat, const QString &newStr)
{
    // Setting what is already set sends nothing: the bot sets the X-status again at every login.
    if (qMax(0, newStat) == m_xStatus && newStr == m_xStatusText)
        return;
    m_xStatus = qMax(0, newStat);
    m_mood = moodOfXStatus(m_xStatus);
    m_xStatusText = newStr;
    if (m_phase == Phase::Online)
        sendStatus();
}

void OscarClient::setNewXStatusByIcqMoodNum(int icqMoodNum, const QString &newStr)
{
    // The bot passes the number of its X-status list here, as it does to setXStatus.
    setNewXStatus(icqMoodNum, newStr);
}

} // namespace mervok::icq
