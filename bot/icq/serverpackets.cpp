#include "bot/icq/serverpackets.h"

#include "bot/icq/bytereader.h"
#include "bot/icq/charsets.h"

#include <utility>

namespace mervok::icq {

namespace {

constexpr int kRateClassSize = 35;
// Capability of ICQ messages carried in a channel-2 rendezvous.
constexpr quint8 kServerRelayCap[16] = {0x09, 0x46, 0x13, 0x49, 0x4C, 0x7F, 0x11, 0xD1,
                                        0x82, 0x22, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00};
constexpr QByteArrayView kUtf8Guid = "{0946134E-4C7F-11D1-8222-444553540000}";

RateClass readRateClass(ByteReader &r)
{
    RateClass c;
    c.id = r.u16();
    c.window = r.u32();
    c.clear = r.u32();
    c.alert = r.u32();
    c.limit = r.u32();
    c.disconnect = r.u32();
    c.current = r.u32();
    c.max = r.u32();
    c.lastTime = r.u32();
    c.state = r.u8();
    if (c.window == 0)
        r.fail();
    return c;
}

// The value once the packet read well so far; nothing when it ran past its data.
template <typename T>
std::optional<T> whenRead(const ByteReader &r, T value)
{
    if (!r.ok())
        return std::nullopt;
    return value;
}

// A text with a little-endian length, ended by a NUL within it.
QByteArrayView readLntsBytes(ByteReader &r)
{
    const quint16 len = r.u16le();
    return Charsets::untilNul(r.view(len));
}

QString readLnts(ByteReader &r)
{
    return Charsets::decodeLocal(readLntsBytes(r));
}

// A screen name with a one-byte length, as a UIN.
quint32 readUin(ByteReader &r)
{
    return ServerPackets::uinOf(r.view(r.u8()));
}

// The reason is optional: some clients end the packet after the screen name.
QString readOptionalReason(ByteReader &r)
{
    if (r.ok() && r.remaining() >= 2)
        return QString::fromUtf8(r.view(r.u16()));
    return {};
}

// A URL message: the description and the address separated by 0xFE.
QString urlText(QByteArrayView text)
{
    return Charsets::decodeLocal(ServerPackets::splitFe(text).join(' '));
}

// Fragments of a channel-1 message block: 0x05 capabilities, 0x01 text with its charset.
std::optional<QString> channel1Text(QByteArrayView block)
{
    ByteReader r(block);
    QString text;
    bool sawText = false;
    while (!r.atEnd()) {
        const quint8 id = r.u8();
        r.u8(); // version
        const quint16 len = r.u16();
        ByteReader fragment(r.view(len));
        if (!r.ok())
            return std::nullopt;
        if (id == 0x01) {
            const quint16 charset = fragment.u16();
            fragment.u16(); // subset
            if (!fragment.ok())
                return std::nullopt;
            text += Charsets::decode(charset, fragment.rest());
            sawText = true;
        }
    }
    if (!sawText)
        return std::nullopt;
    return text;
}

std::optional<IncomingMessage> channel2(const TlvChain &tlvs, IncomingMessage msg)
{
    const QByteArray rendezvous = tlvs.value(0x0005);
    ByteReader r(rendezvous);
    const quint16 type = r.u16();
    r.skip(8);
    const QByteArrayView cap = r.view(16);
    if (!r.ok())
        return std::nullopt;
    if (type != 0 || cap != QByteArrayView(kServerRelayCap, 16))
        return msg; // a file transfer, a cancel or an accept: nothing for us
    const auto inner = TlvChain::parse(r.rest());
    if (!inner)
        return std::nullopt;
    if (!inner->has(0x2711))
        return msg;
    const QByteArray ext = inner->value(0x2711);
    ByteReader e(ext);
    // Protocol version, plug-in, client flags and the sequence the acknowledgement echoes.
    ByteReader header(e.view(e.u16le()));
    header.u16le(); // protocol version
    const QByteArrayView plugin = header.view(16);
    header.skip(2 + 4 + 1);
    const quint16 sequence = header.u16le();
    e.skip(e.u16le()); // second sequence block
    const quint8 msgType = e.u8();
    const quint8 msgFlags = e.u8();
    e.u16le();         // status
    e.u16le();         // priority
    const QByteArrayView text = readLntsBytes(e);
    if (!e.ok())
        return std::nullopt;
    const bool pluginMessage = header.ok() && plugin != QByteArrayView(QByteArray(16, '\0'));
    if (header.ok() && !pluginMessage) {
        msg.wantsAck = true;
        msg.relaySequence = sequence;
        msg.relayType = msgType;
        msg.relayFlags = msgFlags;
    }
    if (msgType != 0x01 || pluginMessage)
        return msg;
    bool utf8 = false;
    if (e.remaining() >= 12) {
        e.u32le(); // foreground colour
        e.u32le(); // background colour
        const quint32 guidLen = e.u32le();
        if (guidLen <= quint32(e.remaining()) && e.view(qsizetype(guidLen)) == kUtf8Guid)
            utf8 = true;
    }
    msg.kind = IncomingMessage::Kind::Text;
    msg.text = utf8 ? Charsets::decodeUtf8(text) : Charsets::decodeLocal(text);
    return msg;
}

std::optional<IncomingMessage> channel4(const TlvChain &tlvs, IncomingMessage msg)
{
    const QByteArray data = tlvs.value(0x0005);
    ByteReader r(data);
    const quint32 uin = r.u32le();
    const quint8 type = r.u8();
    r.u8(); // flags
    const QByteArrayView text = readLntsBytes(r);
    if (!r.ok())
        return std::nullopt;
    if (msg.senderUin == 0)
        msg.senderUin = uin;
    switch (type) {
    case 0x01:
        msg.kind = IncomingMessage::Kind::Text;
        msg.text = Charsets::decodeLocal(text);
        break;
    case 0x04:
        msg.kind = IncomingMessage::Kind::Text;
        msg.text = urlText(text);
        break;
    case 0x06: { // nick, first, last, e-mail, a flag, then the reason
        const QList<QByteArray> parts = ServerPackets::splitFe(text);
        msg.kind = IncomingMessage::Kind::AuthRequest;
        msg.text = parts.size() >= 6 ? Charsets::decodeLocal(parts.mid(5).join('\xFE')) : QString();
        break;
    }
    case 0x0C:
        msg.kind = IncomingMessage::Kind::AddedYou;
        break;
    default:
        break;
    }
    return msg;
}

} // namespace

quint32 ServerPackets::uinOf(QByteArrayView screenName)
{
    if (screenName.isEmpty() || screenName.size() > 10)
        return 0;
    for (char c : screenName) {
        if (c < '0' || c > '9')
            return 0;
    }
    bool ok = false;
    const qulonglong v = screenName.toULongLong(&ok);
    return ok && v <= 0xFFFFFFFFull ? quint32(v) : 0;
}

QList<QByteArray> ServerPackets::splitFe(QByteArrayView text)
{
    return text.toByteArray().split('\xFE');
}

std::optional<LoginReply> ServerPackets::loginReply(QByteArrayView data)
{
    const auto tlvs = TlvChain::parse(data);
    if (!tlvs)
        return std::nullopt;
    LoginReply reply;
    reply.screenName = QString::fromLatin1(tlvs->value(0x0001));
    reply.bosAddress = QString::fromLatin1(tlvs->value(0x0005));
    reply.cookie = tlvs->value(0x0006);
    reply.errorUrl = QString::fromLatin1(tlvs->value(0x0004));
    if (tlvs->has(0x0008)) {
        const auto code = tlvs->value16(0x0008);
        reply.errorCode = code.value_or(0xFFFF);
    }
    return reply;
}

std::optional<QByteArray> ServerPackets::md5Key(QByteArrayView body)
{
    ByteReader r(body);
    QByteArray key = r.bytes(r.u16());
    return whenRead(r, std::move(key));
}

std::optional<QList<quint16>> ServerPackets::families(QByteArrayView body)
{
    if (body.size() % 2)
        return std::nullopt;
    ByteReader r(body);
    QList<quint16> out;
    while (!r.atEnd())
        out.append(r.u16());
    return out;
}

std::optional<RateInfo> ServerPackets::rateInfo(QByteArrayView body)
{
    ByteReader r(body);
    const quint16 count = r.u16();
    if (!r.ok() || qsizetype(count) * kRateClassSize > r.remaining())
        return std::nullopt;
    RateInfo info;
    for (int i = 0; i < count; ++i)
        info.classes.append(readRateClass(r));
    while (r.ok() && !r.atEnd()) {
        const quint16 id = r.u16();
        const quint16 pairs = r.u16();
        if (!r.ok() || qsizetype(pairs) * 4 > r.remaining())
            return std::nullopt;
        bool known = false;
        for (const RateClass &c : info.classes)
            known = known || c.id == id;
        if (!known)
            return std::nullopt;
        for (int p = 0; p < pairs; ++p) {
            const quint16 family = r.u16();
            const quint16 subtype = r.u16();
            info.members.insert(quint32(family) << 16 | subtype, id);
        }
    }
    if (!r.ok())
        return std::nullopt;
    return info;
}

std::optional<RateChange> ServerPackets::rateChange(QByteArrayView body)
{
    ByteReader r(body);
    RateChange change;
    change.code = r.u16();
    change.rateClass = readRateClass(r);
    return whenRead(r, std::move(change));
}

std::optional<IncomingMessage> ServerPackets::message(QByteArrayView body)
{
    ByteReader r(body);
    IncomingMessage msg;
    msg.cookie = r.bytes(8);
    msg.channel = r.u16();
    const QByteArrayView sender = r.view(r.u8());
    r.u16(); // warning level
    const quint16 fixedCount = r.u16();
    if (!r.ok() || qsizetype(fixedCount) * 4 > r.remaining())
        return std::nullopt;
    if (!TlvChain::parseCount(r, fixedCount))
        return std::nullopt;
    const auto tlvs = TlvChain::parse(r.rest());
    if (!r.ok() || !tlvs)
        return std::nullopt;
    msg.senderUin = uinOf(sender);
    switch (msg.channel) {
    case 1: {
        if (!tlvs->has(0x0002))
            return std::nullopt;
        const auto text = channel1Text(tlvs->value(0x0002));
        if (!text)
            return std::nullopt;
        msg.kind = IncomingMessage::Kind::Text;
        msg.text = *text;
        return msg;
    }
    case 2:
        return tlvs->has(0x0005) ? channel2(*tlvs, msg) : std::nullopt;
    case 4:
        return tlvs->has(0x0005) ? channel4(*tlvs, msg) : std::nullopt;
    default:
        return msg;
    }
}

std::optional<SsiList> ServerPackets::ssiList(QByteArrayView body)
{
    ByteReader r(body);
    r.u8(); // version
    const quint16 count = r.u16();
    if (!r.ok() || qsizetype(count) * 10 > r.remaining())
        return std::nullopt;
    SsiList list;
    for (int i = 0; i < count; ++i) {
        SsiItem item;
        item.name = QString::fromUtf8(r.view(r.u16()));
        item.groupId = r.u16();
        item.itemId = r.u16();
        item.type = r.u16();
        const auto tlvs = TlvChain::parseLength(r, r.u16());
        if (!r.ok() || !tlvs)
            return std::nullopt;
        item.tlvs = *tlvs;
        list.items.append(item);
    }
    if (r.remaining() >= 4)
        list.timestamp = r.u32();
    return list;
}

std::optional<QList<quint16>> ServerPackets::ssiAck(QByteArrayView body)
{
    return families(body);
}

std::optional<SsiAuthRequest> ServerPackets::ssiAuthRequest(QByteArrayView body)
{
    ByteReader r(body);
    SsiAuthRequest req;
    req.uin = readUin(r);
    req.reason = readOptionalReason(r);
    return whenRead(r, std::move(req));
}

std::optional<SsiAuthReply> ServerPackets::ssiAuthReply(QByteArrayView body)
{
    ByteReader r(body);
    SsiAuthReply reply;
    reply.uin = readUin(r);
    reply.accepted = r.u8() != 0;
    reply.reason = readOptionalReason(r);
    return whenRead(r, std::move(reply));
}

std::optional<quint32> ServerPackets::ssiAddedYou(QByteArrayView body)
{
    ByteReader r(body);
    const quint32 uin = readUin(r);
    return whenRead(r, uin);
}

std::optional<MetaReply> ServerPackets::metaReply(QByteArrayView body)
{
    const auto tlvs = TlvChain::parse(body);
    if (!tlvs || !tlvs->has(0x0001))
        return std::nullopt;
    const QByteArray data = tlvs->value(0x0001);
    ByteReader outer(data);
    const quint16 len = outer.u16le();
    ByteReader r(outer.view(len));
    if (!outer.ok())
        return std::nullopt;
    MetaReply m;
    m.ownerUin = r.u32le();
    m.type = r.u16le();
    m.sequence = r.u16le();
    if (!r.ok())
        return std::nullopt;
    switch (m.type) {
    case MetaReply::OfflineMessage: {
        m.senderUin = r.u32le();
        const int year = r.u16le();
        const int month = r.u8();
        const int day = r.u8();
        const int hour = r.u8();
        const int minute = r.u8();
        m.messageType = r.u8();
        r.u8(); // flags
        const QByteArrayView text = readLntsBytes(r);
        if (!r.ok())
            return std::nullopt;
        // Offline times are kept in UTC by the server.
        m.sent = QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
        m.text = m.messageType == 0x04 ? urlText(text) : Charsets::decodeLocal(text);
        return m;
    }
    case MetaReply::OfflineDone:
        return m;
    case MetaReply::MetaData:
        break;
    default:
        return m;
    }
    m.subtype = r.u16le();
    m.result = r.u8();
    if (!r.ok())
        return std::nullopt;
    if (m.result != MetaReply::Success)
        return m;
    switch (m.subtype) {
    case MetaReply::GeneralInfo: {
        GeneralInfo &g = m.general;
        for (QString *s : {&g.nickName, &g.firstName, &g.lastName, &g.email, &g.city, &g.state, &g.phone, &g.fax,
                           &g.street, &g.cellular, &g.zip})
            *s = readLnts(r);
        g.country = r.u16le();
        g.timeZone = qint8(r.u8());
        if (r.remaining() >= 4) {
            r.u8(); // authorization required
            r.u8(); // web aware
            r.u8(); // direct connection permissions
            g.publishEmail = r.u8() != 0;
        }
        break;
    }
    case MetaReply::MoreInfo: {
        MoreInfo &mi = m.more;
        mi.age = r.u16le();
        mi.gender = r.u8();
        mi.homePage = readLnts(r);
        mi.birthYear = r.u16le();
        mi.birthMonth = r.u8();
        mi.birthDay = r.u8();
        mi.language1 = r.u8();
        mi.language2 = r.u8();
        mi.language3 = r.u8();
        break;
    }
    case MetaReply::AboutInfo:
        m.about = readLnts(r);
        break;
    default:
        break;
    }
    return whenRead(r, std::move(m));
}

} // namespace mervok::icq
