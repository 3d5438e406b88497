#include "tests/support/oscar/oscarserver.h"

#include "bot/icq/bytereader.h"
#include "bot/icq/bytewriter.h"
#include "bot/icq/charsets.h"
#include "bot/icq/flap.h"
#include "bot/icq/logincrypto.h"
#include "bot/icq/serverpackets.h"
#include "bot/icq/snac.h"
#include "bot/icq/tlvchain.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace mervok::icq::testing {

namespace {

const QList<quint16> kFamilies = {0x0001, 0x0002, 0x0003, 0x0004, 0x0009, 0x000B, 0x0013, 0x0015};
constexpr quint32 kOffline = 0xFFFFFFFF;

QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

QByteArray rateClassBytes(const RateClass &c, quint32 current)
{
    ByteWriter w;
    w.u16(c.id).u32(c.window).u32(c.clear).u32(c.alert).u32(c.limit).u32(c.disconnect).u32(current).u32(c.max);
    w.u32(0).u8(0);
    return w.take();
}

QString readLnts(ByteReader &r)
{
    return Charsets::decodeLocal(Charsets::untilNul(r.view(r.u16le())));
}

} // namespace

struct OscarServer::Session
{
    QTcpSocket *socket = nullptr;
    FlapDecoder decoder;
    quint16 sequence = 0;
    quint32 uin = 0;
    bool bos = false;
    bool ready = false; // the client sent "client ready"
    bool ratesSent = false;
    bool closing = false;
    QByteArray md5Key;
    quint32 md5Uin = 0;
    QList<RateClass> classes;
    QSet<quint16> limited;
    QSet<quint32> watching; // buddies added through family 3
};

OscarServer::OscarServer(QObject *parent) : QObject(parent), m_clock(&m_ownClock)
{
    m_rateClasses = restedRateClasses();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &OscarServer::onNewConnection);
}

OscarServer::~OscarServer()
{
    for (Session *s : std::as_const(m_sessions)) {
        s->socket->disconnect(this);
        s->socket->abort();
        delete s;
    }
    m_sessions.clear();
}

bool OscarServer::listen()
{
    if (!m_server->listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

quint16 OscarServer::port() const
{
    return m_port;
}

void OscarServer::goDown()
{
    m_down = true;
    m_server->close();
    dropConnections(0);
}

bool OscarServer::comeUp()
{
    m_down = false;
    return m_server->isListening() || listen();
}

void OscarServer::sendHalfFrame(quint32 uin)
{
    for (Session *s : std::as_const(m_sessions)) {
        if (s->uin == uin)
            s->socket->write(Flap::encode(flapchannel::Snac, s->sequence++, QByteArray(100, '\0')).left(10));
    }
}

ServerAccount &OscarServer::addAccount(quint32 uin, const QString &password, bool requireAuth)
{
    ServerAccount &a = m_accounts[uin];
    a.uin = uin;
    a.password = password;
    a.requireAuth = requireAuth;
    return a;
}

ServerAccount *OscarServer::account(quint32 uin)
{
    auto it = m_accounts.find(uin);
    return it == m_accounts.end() ? nullptr : &*it;
}

bool OscarServer::isOnline(quint32 uin) const
{
    const Session *s = sessionOf(uin);
    return s && s->ready;
}

void OscarServer::setClock(Clock *clock)
{
    m_clock = clock ? clock : &m_ownClock;
}

qint64 OscarServer::now() const
{
    return m_clock->nowMs();
}

void OscarServer::setRateClasses(const QList<RateClass> &classes)
{
    m_rateClasses = classes;
}

QList<RateClass> OscarServer::realRateClasses()
{
    auto make = [](quint16 id, quint32 window, quint32 clear, quint32 alert, quint32 limit, quint32 disconnect,
                   quint32 max, quint32 current) {
        RateClass c;
        c.id = id;
        c.window = window;
        c.clear = clear;
        c.alert = alert;
        c.limit = limit;
        c.disconnect = disconnect;
        c.max = max;
        c.current = current;
        return c;
    };
    return {make(1, 80, 2500, 2000, 1500, 800, 6000, 6000), make(2, 80, 3000, 2000, 1500, 1000, 6000, 6000),
            make(3, 20, 5100, 5000, 4000, 3000, 6000, 4423), make(4, 20, 5500, 5300, 4200, 3000, 8000, 8000),
            make(5, 10, 5500, 5300, 4200, 3000, 8000, 8000)};
}

QByteArray OscarServer::mood(quint32 uin) const
{
    const auto it = m_accounts.constFind(uin);
    if (it == m_accounts.constEnd())
        return {};
    // Items of TLV 0x1D: type, flags, length, data.
    ByteReader r(it->statusExtras);
    while (r.remaining() >= 4) {
        const quint16 type = r.u16();
        r.u8();
        const QByteArray data = r.bytes(r.u8());
        if (!r.ok())
            return {};
        if (type == 0x000E)
            return data;
    }
    return {};
}

QList<RateClass> OscarServer::restedRateClasses()
{
    QList<RateClass> classes = realRateClasses();
    for (RateClass &c : classes)
        c.current = c.max;
    return classes;
}

quint16 OscarServer::rateClassOf(quint16 family, quint16 subtype)
{
    if ((family == 0x0003 && (subtype == 0x0004 || subtype == 0x0005)) ||
        (family == 0x0009 && subtype >= 0x0005 && subtype <= 0x0008))
        return 2;
    if ((family == 0x0004 && subtype == 0x0006) || (family == 0x0002 && subtype == 0x0005))
        return 3;
    if (family == 0x0002 && (subtype == 0x0009 || subtype == 0x000B))
        return 4;
    return 1;
}

OscarServer::Session *OscarServer::sessionOf(quint32 uin) const
{
    for (Session *s : m_sessions) {
        if (s->bos && s->uin == uin && !s->closing)
            return s;
    }
    return nullptr;
}

// --- faults -------------------------------------------------------------------------------------

void OscarServer::setRejectLogin(quint32 uin, bool reject)
{
    if (ServerAccount *a = account(uin))
        a->rejectLogin = reject;
}

void OscarServer::dropConnections(quint32 uin)
{
    const QList<Session *> sessions = m_sessions;
    for (Session *s : sessions) {
        if (uin == 0 || s->uin == uin || s->md5Uin == uin)
            closeSession(s);
    }
}

void OscarServer::setStalled(bool stalled)
{
    m_stalled = stalled;
    if (!stalled) {
        const QList<Session *> sessions = m_sessions;
        for (Session *s : sessions) {
            if (m_sessions.contains(s))
                onReadyRead(s);
        }
    }
}

void OscarServer::sendGarbage(quint32 uin)
{
    for (Session *s : std::as_const(m_sessions)) {
        if (s->uin == uin)
            s->socket->write(QByteArray::fromHex("2a02ffff0010000400070000") + QByteArray("\xff\xfe garbage", 10));
    }
}

void OscarServer::injectMessage(quint32 from, quint32 to, const QString &text)
{
    Session *s = sessionOf(to);
    if (!s)
        return;
    ByteWriter block;
    block.u8(0x05).u8(0x01).u16(1).u8(0x01);
    const QByteArray bytes = Charsets::encodeUcs2Be(text);
    block.u8(0x01).u8(0x01).u16(quint16(bytes.size() + 4)).u16(Charsets::Ucs2Be).u16(0).bytes(bytes);
    ByteWriter w;
    w.bytes(randomBytes(8)).u16(1).bytes(userInfoBlock(from)).tlv(0x0002, block.data());
    writeSnac(s, 0x0004, 0x0007, w.data());
}

void OscarServer::injectRelayMessage(quint32 from, quint32 to, const QString &text, const QByteArray &cookie,
                                     quint16 sequence)
{
    Session *s = sessionOf(to);
    if (!s)
        return;
    static const QByteArray relayCap = QByteArray::fromHex("094613494c7f11d18222444553540000");
    static const QByteArray utf8Guid = "{0946134E-4C7F-11D1-8222-444553540000}";
    const QByteArray bytes = text.toUtf8() + '\0';
    ByteWriter first;
    first.u16le(9).bytes(QByteArray(16, '\0')).u16(0).u32le(3).u8(0).u16le(sequence);
    ByteWriter ext;
    ext.u16le(quint16(first.size())).bytes(first.data());
    ext.u16le(14).u16le(sequence).bytes(QByteArray(12, '\0'));
    ext.u8(0x01).u8(0x00).u16le(0).u16le(1).u16le(quint16(bytes.size())).bytes(bytes);
    ext.u32le(0).u32le(0x00FFFFFF).u32le(quint32(utf8Guid.size())).bytes(utf8Guid);
    ByteWriter rv;
    rv.u16(0).bytes(cookie).bytes(relayCap).tlv16(0x000A, 1).tlv(0x000F, {}).tlv(0x2711, ext.data());
    ByteWriter w;
    w.bytes(cookie).u16(2).bytes(userInfoBlock(from)).tlv(0x0005, rv.data());
    writeSnac(s, 0x0004, 0x0007, w.data());
}

void OscarServer::injectAuthRequest(quint32 from, quint32 to, const QString &reason)
{
    if (Session *s = sessionOf(to)) {
        ByteWriter w;
        w.lpString8(QByteArray::number(from)).lpString16(reason.toUtf8()).u16(0);
        writeSnac(s, 0x0013, 0x0019, w.data());
    }
}

void OscarServer::injectAddedYou(quint32 from, quint32 to)
{
    if (Session *s = sessionOf(to))
        writeSnac(s, 0x0013, 0x001C, ByteWriter().lpString8(QByteArray::number(from)).take());
}

// --- connections --------------------------------------------------------------------------------

void OscarServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_accepted;
        auto *s = new Session;
        s->socket = socket;
        s->sequence = quint16(QRandomGenerator::global()->bounded(0x8000));
        m_sessions.append(s);
        connect(socket, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
        connect(socket, &QTcpSocket::disconnected, this, [this, s] { closeSession(s); });
        writeFlap(s, flapchannel::Login, ByteWriter().u32(1).take());
    }
}

void OscarServer::closeSession(Session *s)
{
    if (!m_sessions.contains(s) || s->closing)
        return;
    s->closing = true;
    const bool wasOnline = s->bos && s->ready;
    const quint32 uin = s->uin;
    s->socket->disconnect(this);
    s->socket->flush();
    s->socket->disconnectFromHost();
    s->socket->deleteLater();
    m_sessions.removeAll(s);
    delete s;
    if (wasOnline) {
        if (ServerAccount *a = account(uin))
            a->status = kOffline;
        notifyWatchers(uin, false);
        emit sessionClosed(uin);
    }
}

void OscarServer::onReadyRead(Session *s)
{
    if (m_stalled || s->closing)
        return;
    s->decoder.append(s->socket->readAll());
    Flap flap;
    for (;;) {
        const FlapDecoder::Status status = s->decoder.next(flap);
        if (status == FlapDecoder::Status::NeedMore)
            return;
        if (status == FlapDecoder::Status::Malformed || !handleFlap(s, flap.channel, flap.payload)) {
            closeSession(s);
            return;
        }
        if (!m_sessions.contains(s) || m_stalled)
            return;
    }
}

void OscarServer::writeFlap(Session *s, quint8 channel, const QByteArray &payload)
{
    if (s->closing)
        return;
    s->socket->write(Flap::encode(channel, s->sequence++, payload));
}

void OscarServer::writeSnac(Session *s, quint16 family, quint16 subtype, const QByteArray &body, quint32 requestId,
                            quint16 flags)
{
    writeFlap(s, flapchannel::Snac, Snac::encode(family, subtype, flags, requestId, body));
}

bool OscarServer::handleFlap(Session *s, quint8 channel, const QByteArray &payload)
{
    switch (channel) {
    case flapchannel::Login: {
        ByteReader r(payload);
        if (r.u32() != 1)
            return false;
        const auto tlvs = TlvChain::parse(r.rest());
        if (!r.ok() || !tlvs)
            return false;
        if (tlvs->has(0x0006)) {
            const quint32 uin = m_cookies.take(tlvs->value(0x0006));
            if (uin == 0)
                return false;
            s->bos = true;
            s->uin = uin;
            s->classes = m_rateClasses;
            for (RateClass &c : s->classes)
                c.lastSendMs = now();
            ByteWriter w;
            for (quint16 f : kFamilies)
                w.u16(f);
            writeSnac(s, 0x0001, 0x0003, w.data());
            return true;
        }
        if (tlvs->has(0x0001) && tlvs->has(0x0002)) {
            m_authLog.append(-1); // the roasted channel-1 login
            const quint32 uin = ServerPackets::uinOf(tlvs->value(0x0001));
            const QString password = Charsets::decodeLocal(LoginCrypto::roastPassword(tlvs->value(0x0002)));
            const ServerAccount *a = account(uin);
            finishLogin(s, uin, a && !a->rejectLogin && a->password == password, 0, false);
        }
        return true;
    }
    case flapchannel::Snac: {
        const auto snac = Snac::parse(payload);
        if (!snac)
            return false;
        if (!s->bos) {
            if (snac->family != 0x0017)
                return true;
            m_authLog.append(int(snac->subtype));
            return handleAuthSnac(s, snac->subtype, snac->body, snac->requestId);
        }
        if (s->ratesSent && !passRateCheck(s, snac->family, snac->subtype))
            return m_sessions.contains(s);
        m_snacLog[s->uin].append(snac->key());
        emit snacReceived(s->uin, snac->family, snac->subtype);
        return handleBosSnac(s, snac->family, snac->subtype, snac->body, snac->requestId);
    }
    case flapchannel::Close:
        closeSession(s);
        return true;
    default:
        return true;
    }
}

bool OscarServer::handleAuthSnac(Session *s, quint16 subtype, const QByteArray &body, quint32 requestId)
{
    const auto tlvs = TlvChain::parse(body);
    if (!tlvs)
        return false;
    if (subtype == 0x0006) {
        if (m_md5Login == Md5Login::Ignore)
            return true; // an old server logs the SNAC as unknown and says nothing
        if (m_md5Login == Md5Login::NotSupported) {
            writeSnac(s, 0x0017, 0x0001, ByteWriter().u16(0x0008).take(), requestId);
            return true;
        }
        s->md5Uin = ServerPackets::uinOf(tlvs->value(0x0001));
        s->md5Key = QByteArray::number(QRandomGenerator::global()->bounded(1000000000, 2000000000));
        writeSnac(s, 0x0017, 0x0007, ByteWriter().lpString16(s->md5Key).take(), requestId);
        return true;
    }
    if (subtype == 0x0002) {
        const quint32 uin = ServerPackets::uinOf(tlvs->value(0x0001));
        const ServerAccount *a = account(uin);
        bool ok = false;
        if (a && !a->rejectLogin && uin == s->md5Uin && !s->md5Key.isEmpty()) {
            const QByteArray password = Charsets::encodeLocal(a->password);
            const QByteArray expected = tlvs->has(0x004C) ? LoginCrypto::md5LoginHash(s->md5Key, password)
                                                          : LoginCrypto::md5LoginHashPlain(s->md5Key, password);
            ok = tlvs->value(0x0025) == expected;
        }
        finishLogin(s, uin, ok, requestId, true);
        return true;
    }
    return true;
}

void OscarServer::finishLogin(Session *s, quint32 uin, bool passwordOk, quint32 requestId, bool viaSnac)
{
    ByteWriter w;
    w.tlv(0x0001, QByteArray::number(uin));
    if (passwordOk) {
        QByteArray cookie = randomBytes(256);
        m_cookies.insert(cookie, uin);
        w.tlv(0x0005, QByteArray("127.0.0.1:") + QByteArray::number(port()));
        w.tlv(0x0006, cookie);
    } else {
        w.tlv(0x0004, "http://127.0.0.1/password");
        w.tlv16(0x0008, account(uin) ? 0x0004 : 0x0001);
        emit loginRejected(uin);
    }
    if (viaSnac)
        writeSnac(s, 0x0017, 0x0003, w.data(), requestId);
    else
        writeFlap(s, flapchannel::Close, w.data());
}

bool OscarServer::passRateCheck(Session *s, quint16 family, quint16 subtype)
{
    const quint16 id = rateClassOf(family, subtype);
    RateClass *c = nullptr;
    for (RateClass &rc : s->classes) {
        if (rc.id == id)
            c = &rc;
    }
    if (!c)
        return true;
    const qint64 t = now();
    const quint32 level = c->levelAt(t);
    c->current = level;
    c->lastSendMs = t;
    RateStats &stats = m_rateStats[s->uin];
    if (level < c->disconnect) {
        stats.disconnects++;
        closeSession(s);
        return false;
    }
    if (level < c->limit) {
        stats.dropped++;
        if (!s->limited.contains(id)) {
            s->limited.insert(id);
            writeSnac(s, 0x0001, 0x000A, ByteWriter().u16(3).bytes(rateClassBytes(*c, level)).take());
        }
        return false;
    }
    if (level < c->alert) {
        stats.warnings++;
        writeSnac(s, 0x0001, 0x000A, ByteWriter().u16(2).bytes(rateClassBytes(*c, level)).take());
    } else if (s->limited.contains(id) && level > c->clear) {
        s->limited.remove(id);
        writeSnac(s, 0x0001, 0x000A, ByteWriter().u16(4).bytes(rateClassBytes(*c, level)).take());
    }
    return true;
}

QByteArray OscarServer::userInfoBlock(quint32 uin) const
{
    const auto it = m_accounts.constFind(uin);
    const quint32 status = it == m_accounts.constEnd() || it->status == kOffline ? 0 : it->status;
    ByteWriter tlvs;
    int count = 3;
    tlvs.tlv16(0x0001, 0x0050);
    tlvs.tlv32(0x0006, status);
    tlvs.tlv32(0x0003, quint32(QDateTime::currentSecsSinceEpoch()));
    if (it != m_accounts.constEnd() && !it->statusExtras.isEmpty()) {
        tlvs.tlv(0x001D, it->statusExtras);
        count++;
    }
    ByteWriter w;
    w.lpString8(QByteArray::number(uin)).u16(0).u16(quint16(count)).bytes(tlvs.data());
    return w.take();
}

void OscarServer::sendOnlineInfo(Session *to, quint32 uin)
{
    writeSnac(to, 0x0003, 0x000B, userInfoBlock(uin));
}

void OscarServer::sendOffline(Session *to, quint32 uin)
{
    writeSnac(to, 0x0003, 0x000C, ByteWriter().lpString8(QByteArray::number(uin)).u16(0).u16(0).take());
}

void OscarServer::notifyWatchers(quint32 uin, bool online)
{
    const QByteArray name = QByteArray::number(uin);
    for (Session *s : std::as_const(m_sessions)) {
        if (!s->bos || !s->ready || s->uin == uin)
            continue;
        bool watches = s->watching.contains(uin);
        if (const ServerAccount *a = account(s->uin)) {
            for (const ServerAccount::SsiItem &item : a->ssi)
                watches = watches || (item.type == 0 && item.name == name);
        }
        if (watches) {
            if (online)
                sendOnlineInfo(s, uin);
            else
                sendOffline(s, uin);
        }
    }
}

bool OscarServer::handleBosSnac(Session *s, quint16 family, quint16 subtype, const QByteArray &body, quint32 requestId)
{
    ServerAccount *me = account(s->uin);
    if (!me)
        return false;
    switch (quint32(family) << 16 | subtype) {
    case 0x00010017:
        writeSnac(s, 0x0001, 0x0018, body, requestId);
        return true;
    case 0x00010006: {
        ByteWriter w;
        w.u16(quint16(s->classes.size()));
        for (const RateClass &c : std::as_const(s->classes))
            w.bytes(rateClassBytes(c, c.current));
        const QList<quint32> members = {0x00030004, 0x00030005, 0x00090005, 0x00090006, 0x00090007, 0x00090008,
                                        0x00040006, 0x00020005, 0x00020009, 0x0002000B};
        for (const RateClass &c : std::as_const(s->classes)) {
            QList<quint32> mine;
            for (quint32 m : members) {
                if (rateClassOf(quint16(m >> 16), quint16(m)) == c.id)
                    mine.append(m);
            }
            w.u16(c.id).u16(quint16(mine.size()));
            for (quint32 m : mine)
                w.u32(m);
        }
        writeSnac(s, 0x0001, 0x0007, w.data(), requestId);
        s->ratesSent = true;
        return true;
    }
    case 0x0001000E:
        writeSnac(s, 0x0001, 0x000F, userInfoBlock(s->uin), requestId);
        return true;
    case 0x0001001E: {
        const auto tlvs = TlvChain::parse(body);
        if (!tlvs)
            return false;
        if (const auto st = tlvs->value32(0x0006))
            me->status = *st;
        if (tlvs->has(0x001D))
            me->statusExtras = tlvs->value(0x001D);
        writeSnac(s, 0x0001, 0x000F, userInfoBlock(s->uin), requestId);
        if (s->ready) {
            notifyWatchers(s->uin, true);
            emit statusChanged(s->uin, me->status);
        }
        return true;
    }
    case 0x00010002: {
        if (s->ready)
            return true;
        s->ready = true;
        if (me->status == kOffline)
            me->status = 0;
        m_logins[s->uin]++;
        // Watchers learn that we are here; we learn who of our list is.
        notifyWatchers(s->uin, true);
        for (const ServerAccount::SsiItem &item : std::as_const(me->ssi)) {
            const quint32 buddy = ServerPackets::uinOf(item.name);
            if (item.type == 0 && isOnline(buddy))
                sendOnlineInfo(s, buddy);
        }
        emit loggedIn(s->uin);
        emit statusChanged(s->uin, me->status);
        return true;
    }
    case 0x00010004: // service redirects (chat, alerts): not offered here
        writeSnac(s, 0x0001, 0x0001, ByteWriter().u16(0x0006).take(), requestId);
        return true;
    case 0x00020002: {
        ByteWriter w;
        w.tlv16(1, 0x0400).tlv16(2, 0x0010).tlv16(3, 0x000A).tlv16(4, 0x1000).tlv16(5, 0x0080);
        writeSnac(s, 0x0002, 0x0003, w.data(), requestId);
        return true;
    }
    case 0x00020005:
    case 0x00020015: {
        ByteReader r(body);
        if (subtype == 0x0005)
            r.u16();
        else
            r.u32();
        const quint32 uin = ServerPackets::uinOf(r.view(r.u8()));
        if (!r.ok())
            return false;
        writeSnac(s, 0x0002, 0x0006, userInfoBlock(uin), requestId);
        return true;
    }
    case 0x00030002: {
        ByteWriter w;
        w.tlv16(1, 0x0258).tlv16(2, 0x02EE).tlv16(3, 0x0200);
        writeSnac(s, 0x0003, 0x0003, w.data(), requestId);
        return true;
    }
    case 0x00030004:
    case 0x00030005: {
        ByteReader r(body);
        while (r.ok() && !r.atEnd()) {
            const quint32 uin = ServerPackets::uinOf(r.view(r.u8()));
            if (!r.ok())
                return false;
            if (subtype == 0x0005) {
                s->watching.remove(uin);
            } else {
                s->watching.insert(uin);
                if (isOnline(uin))
                    sendOnlineInfo(s, uin);
            }
        }
        return true;
    }
    case 0x00040004: {
        ByteWriter w;
        w.u16(2).u32(3).u16(0x0200).u16(999).u16(999).u32(1000);
        writeSnac(s, 0x0004, 0x0005, w.data(), requestId);
        return true;
    }
    case 0x00040006:
        return handleMessage(s, body);
    case 0x0004000B: {
        // Passed on as a real server does, with the sender's name in place of the recipient's.
        ByteReader r(body);
        const QByteArray cookie = r.bytes(8);
        const quint16 channel = r.u16();
        const quint32 to = ServerPackets::uinOf(r.view(r.u8()));
        const QByteArray rest = r.bytes(r.remaining());
        if (!r.ok())
            return false;
        m_messageAcks.append({s->uin, to, body});
        if (Session *target = sessionOf(to)) {
            ByteWriter w;
            w.bytes(cookie).u16(channel).lpString8(QByteArray::number(s->uin)).bytes(rest);
            writeSnac(target, 0x0004, 0x000B, w.data());
        }
        return true;
    }
    case 0x00040014: {
        ByteReader r(body);
        const QByteArray cookie = r.bytes(8);
        const quint16 channel = r.u16();
        const quint32 to = ServerPackets::uinOf(r.view(r.u8()));
        const quint16 kind = r.u16();
        if (!r.ok())
            return false;
        if (Session *target = sessionOf(to)) {
            ByteWriter w;
            w.bytes(cookie).u16(channel).lpString8(QByteArray::number(s->uin)).u16(kind);
            writeSnac(target, 0x0004, 0x0014, w.data());
        }
        return true;
    }
    case 0x00090002: {
        ByteWriter w;
        w.tlv16(2, 0x00C8).tlv16(1, 0x00C8);
        writeSnac(s, 0x0009, 0x0003, w.data(), requestId);
        return true;
    }
    case 0x00130002: {
        ByteWriter limits;
        for (int i = 0; i < 20; ++i)
            limits.u16(i == 0 ? 1000 : 200);
        writeSnac(s, 0x0013, 0x0003, ByteWriter().tlv(0x0004, limits.data()).take(), requestId);
        return true;
    }
    case 0x00130004:
    case 0x00130005: {
        ByteWriter w;
        w.u8(0).u16(quint16(me->ssi.size()));
        for (const ServerAccount::SsiItem &item : std::as_const(me->ssi))
            w.lpString16(item.name).u16(item.groupId).u16(item.itemId).u16(item.type).lpString16(item.tlvs);
        w.u32(quint32(QDateTime::currentSecsSinceEpoch()));
        writeSnac(s, 0x0013, 0x0006, w.data(), requestId);
        return true;
    }
    case 0x00130008:
    case 0x00130009:
    case 0x0013000A:
        return handleSsiEdit(s, subtype, body, requestId);
    case 0x00130018: {
        ByteReader r(body);
        const quint32 to = ServerPackets::uinOf(r.view(r.u8()));
        const QString reason = r.remaining() >= 2 ? QString::fromUtf8(r.view(r.u16())) : QString();
        if (!r.ok())
            return false;
        emit authRequested(s->uin, to, reason);
        if (Session *target = sessionOf(to)) {
            ByteWriter w;
            w.lpString8(QByteArray::number(s->uin)).lpString16(reason.toUtf8()).u16(0);
            writeSnac(target, 0x0013, 0x0019, w.data());
        }
        return true;
    }
    case 0x00130014: // future authorization: granted in advance
    case 0x0013001A: {
        ByteReader r(body);
        const quint32 to = ServerPackets::uinOf(r.view(r.u8()));
        const bool granted = subtype == 0x0014 ? true : r.u8() != 0;
        const QString reason = r.remaining() >= 2 ? QString::fromUtf8(r.view(r.u16())) : QString();
        if (!r.ok())
            return false;
        if (ServerAccount *other = account(to)) {
            if (granted)
                other->authorizedBy.insert(s->uin);
        }
        if (subtype == 0x001A) {
            if (Session *target = sessionOf(to)) {
                ByteWriter w;
                w.lpString8(QByteArray::number(s->uin)).u8(granted ? 1 : 0).lpString16(reason.toUtf8());
                writeSnac(target, 0x0013, 0x001B, w.data());
            }
        }
        return true;
    }
    case 0x00150002:
        return handleMeta(s, body, requestId);
    default:
        return true;
    }
}

bool OscarServer::handleSsiEdit(Session *s, quint16 subtype, const QByteArray &body, quint32 requestId)
{
    ServerAccount *me = account(s->uin);
    ByteReader r(body);
    ByteWriter codes;
    QList<quint32> addedBuddies;
    while (r.ok() && !r.atEnd()) {
        ServerAccount::SsiItem item;
        item.name = r.bytes(r.u16());
        item.groupId = r.u16();
        item.itemId = r.u16();
        item.type = r.u16();
        item.tlvs = r.bytes(r.u16());
        if (!r.ok())
            return false;
        auto same = [&](const ServerAccount::SsiItem &i) {
            return i.groupId == item.groupId && i.itemId == item.itemId && i.type == item.type;
        };
        if (subtype == 0x000A) {
            me->ssi.removeIf(same);
            codes.u16(0);
            continue;
        }
        if (subtype == 0x0009) {
            me->ssi.removeIf(same);
            me->ssi.append(item);
            codes.u16(0);
            continue;
        }
        bool exists = false;
        for (const ServerAccount::SsiItem &i : std::as_const(me->ssi))
            exists = exists || same(i);
        if (exists) {
            codes.u16(0x000A);
            continue;
        }
        if (item.type == 0) {
            const quint32 buddy = ServerPackets::uinOf(item.name);
            const ServerAccount *target = account(buddy);
            const auto tlvs = TlvChain::parse(item.tlvs);
            const bool awaiting = tlvs && tlvs->has(0x0066);
            if (target && target->requireAuth && !me->authorizedBy.contains(buddy) && !awaiting) {
                codes.u16(0x000E);
                continue;
            }
            addedBuddies.append(buddy);
        }
        me->ssi.append(item);
        codes.u16(0);
    }
    writeSnac(s, 0x0013, 0x000E, codes.data(), requestId);
    for (quint32 buddy : std::as_const(addedBuddies)) {
        if (Session *target = sessionOf(buddy))
            writeSnac(target, 0x0013, 0x001C, ByteWriter().lpString8(QByteArray::number(s->uin)).take());
        if (isOnline(buddy))
            sendOnlineInfo(s, buddy);
    }
    return true;
}

bool OscarServer::handleMessage(Session *s, const QByteArray &body)
{
    ByteReader r(body);
    const QByteArray cookie = r.bytes(8);
    const quint16 channel = r.u16();
    const QByteArray toName = r.bytes(r.u8());
    const auto tlvs = TlvChain::parse(r.rest());
    if (!r.ok() || !tlvs)
        return false;
    const quint32 to = ServerPackets::uinOf(toName);
    ServerAccount *target = account(to);
    // The text, read the way a receiving client would.
    ByteWriter asReceived;
    asReceived.bytes(cookie).u16(channel).bytes(userInfoBlock(s->uin));
    TlvChain forwarded;
    for (const Tlv &t : tlvs->items()) {
        if (t.type != 0x0003 && t.type != 0x0006)
            forwarded.add(t.type, t.value);
    }
    asReceived.bytes(forwarded.encode());
    const auto decoded = ServerPackets::message(asReceived.data());
    if (!decoded)
        return false;
    if (Session *dest = sessionOf(to); dest && dest->ready) {
        writeSnac(dest, 0x0004, 0x0007, asReceived.data());
        emit messageRouted(s->uin, to, decoded->text, false);
    } else if (target && tlvs->has(0x0006) && decoded->kind == IncomingMessage::Kind::Text) {
        target->offline.append({s->uin, QDateTime::currentDateTimeUtc(), decoded->text});
        emit messageRouted(s->uin, to, decoded->text, true);
    }
    if (tlvs->has(0x0003)) {
        ByteWriter ack;
        ack.bytes(cookie).u16(channel).lpString8(toName);
        writeSnac(s, 0x0004, 0x000C, ack.data());
    }
    return true;
}

void OscarServer::sendMetaReply(Session *s, quint16 type, const QByteArray &data, quint32 requestId, quint16 flags)
{
    ByteWriter inner;
    inner.u32le(s->uin).u16le(type).u16le(quint16(requestId)).bytes(data);
    ByteWriter tlv;
    tlv.u16le(quint16(inner.size())).bytes(inner.data());
    writeSnac(s, 0x0015, 0x0003, ByteWriter().tlv(0x0001, tlv.data()).take(), requestId, flags);
}

bool OscarServer::handleMeta(Session *s, const QByteArray &body, quint32 requestId)
{
    ServerAccount *me = account(s->uin);
    const auto tlvs = TlvChain::parse(body);
    if (!tlvs)
        return false;
    const QByteArray data = tlvs->value(0x0001);
    ByteReader outer(data);
    ByteReader r(outer.view(outer.u16le()));
    r.u32le(); // owner
    const quint16 type = r.u16le();
    const quint16 sequence = r.u16le();
    if (!outer.ok() || !r.ok())
        return false;
    Q_UNUSED(sequence);
    if (type == 0x003C) {
        for (const ServerAccount::OfflineMessage &m : std::as_const(me->offline)) {
            const QDateTime t = m.sent.toUTC();
            ByteWriter w;
            w.u32le(m.from).u16le(quint16(t.date().year())).u8(quint8(t.date().month())).u8(quint8(t.date().day()));
            w.u8(quint8(t.time().hour())).u8(quint8(t.time().minute())).u8(0x01).u8(0x00);
            w.lnts(Charsets::encodeLocal(m.text));
            sendMetaReply(s, 0x0041, w.data(), requestId);
        }
        sendMetaReply(s, 0x0042, ByteWriter().u8(0).take(), requestId);
        return true;
    }
    if (type == 0x003E) {
        me->offline.clear();
        return true;
    }
    if (type != 0x07D0)
        return true;
    const quint16 subtype = r.u16le();
    if (!r.ok())
        return false;
    auto ack = [&](quint16 replySubtype) {
        sendMetaReply(s, 0x07DA, ByteWriter().u16le(replySubtype).u8(0x0A).take(), requestId);
    };
    switch (subtype) {
    case 0x04B2:
    case 0x04D0: {
        const quint32 uin = r.u32le();
        const ServerAccount *who = account(uin);
        if (!r.ok())
            return false;
        if (!who) {
            sendMetaReply(s, 0x07DA, ByteWriter().u16le(0x00C8).u8(0x14).take(), requestId);
            return true;
        }
        const GeneralInfo &g = who->general;
        ByteWriter gw;
        gw.u16le(0x00C8).u8(0x0A);
        for (const QString *f : {&g.nickName, &g.firstName, &g.lastName, &g.email, &g.city, &g.state, &g.phone,
                                 &g.fax, &g.street, &g.cellular, &g.zip})
            gw.lnts(Charsets::encodeLocal(*f));
        gw.u16le(g.country).u8(quint8(g.timeZone)).u8(who->requireAuth ? 0 : 1).u8(1).u8(0).u8(g.publishEmail ? 1 : 0);
        sendMetaReply(s, 0x07DA, gw.data(), requestId, 0x0001);
        const MoreInfo &m = who->more;
        ByteWriter mw;
        mw.u16le(0x00DC).u8(0x0A).u16le(m.age).u8(m.gender).lnts(Charsets::encodeLocal(m.homePage));
        mw.u16le(m.birthYear).u8(m.birthMonth).u8(m.birthDay).u8(m.language1).u8(m.language2).u8(m.language3);
        sendMetaReply(s, 0x07DA, mw.data(), requestId, 0x0001);
        ByteWriter aw;
        aw.u16le(0x00E6).u8(0x0A).lnts(Charsets::encodeLocal(who->about));
        sendMetaReply(s, 0x07DA, aw.data(), requestId);
        return true;
    }
    case 0x03EA: {
        GeneralInfo g;
        for (QString *f : {&g.nickName, &g.firstName, &g.lastName, &g.email, &g.city, &g.state, &g.phone, &g.fax,
                           &g.street, &g.cellular, &g.zip})
            *f = readLnts(r);
        g.country = r.u16le();
        g.timeZone = qint8(r.u8());
        g.publishEmail = r.u8() != 0;
        if (!r.ok())
            return false;
        me->general = g;
        ack(0x0064);
        return true;
    }
    case 0x03FD: {
        MoreInfo m;
        m.age = r.u16le();
        m.gender = r.u8();
        m.homePage = readLnts(r);
        m.birthYear = r.u16le();
        m.birthMonth = r.u8();
        m.birthDay = r.u8();
        m.language1 = r.u8();
        m.language2 = r.u8();
        m.language3 = r.u8();
        if (!r.ok())
            return false;
        me->more = m;
        ack(0x0078);
        return true;
    }
    case 0x0406: {
        const QString about = readLnts(r);
        if (!r.ok())
            return false;
        me->about = about;
        ack(0x0082);
        return true;
    }
    case 0x0C3A: // settings as TLVs (web aware and the like)
        ack(0x0C3F);
        return true;
    default:
        return true;
    }
}

} // namespace mervok::icq::testing
