#include "bot/icq/clientpackets.h"

#include "bot/icq/bytewriter.h"
#include "bot/icq/charsets.h"
#include "bot/icq/logincrypto.h"

namespace mervok::icq {

namespace {

QByteArray uinText(quint32 uin)
{
    return QByteArray::number(uin);
}

// What the client tells the server about itself at login.
void clientIdentity(ByteWriter &w)
{
    w.tlv(0x0003, "Mervok");
    w.tlv16(0x0016, 0x010A);
    w.tlv16(0x0017, 0x0006);
    w.tlv16(0x0018, 0x0005);
    w.tlv16(0x0019, 0x0000);
    w.tlv16(0x001A, 0x0001);
    w.tlv32(0x0014, 0x00007535);
    w.tlv(0x000F, "ru");
    w.tlv(0x000E, "ru");
}

} // namespace

QByteArray ClientPackets::hello()
{
    return ByteWriter().u32(1).take();
}

QByteArray ClientPackets::roastedLogin(quint32 uin, const QByteArray &password)
{
    ByteWriter w;
    w.u32(1);
    w.tlv(0x0001, uinText(uin));
    w.tlv(0x0002, LoginCrypto::roastPassword(password));
    clientIdentity(w);
    return w.take();
}

QByteArray ClientPackets::cookieLogin(const QByteArray &cookie)
{
    ByteWriter w;
    w.u32(1);
    w.tlv(0x0006, cookie);
    return w.take();
}

QByteArray ClientPackets::md5KeyRequest(quint32 uin)
{
    ByteWriter w;
    w.tlv(0x0001, uinText(uin));
    w.tlv(0x004B, {});
    w.tlv(0x005A, {});
    return w.take();
}

QByteArray ClientPackets::md5Login(quint32 uin, const QByteArray &key, const QByteArray &password)
{
    ByteWriter w;
    w.tlv(0x0001, uinText(uin));
    w.tlv(0x0025, LoginCrypto::md5LoginHash(key, password));
    w.tlv(0x004C, {});
    clientIdentity(w);
    return w.take();
}

QByteArray ClientPackets::familyVersions(const QList<quint16> &families)
{
    ByteWriter w;
    for (quint16 f : families)
        w.u16(f).u16(f == 0x0001 ? 4 : 1);
    return w.take();
}

QByteArray ClientPackets::rateAck(const QList<quint16> &classIds)
{
    ByteWriter w;
    for (quint16 id : classIds)
        w.u16(id);
    return w.take();
}

QByteArray ClientPackets::clientReady(const QList<quint16> &families)
{
    ByteWriter w;
    for (quint16 f : families)
        w.u16(f).u16(f == 0x0001 ? 4 : 1).u16(0x0110).u16(0x047C);
    return w.take();
}

QByteArray ClientPackets::setStatus(quint32 statusCode, const QByteArray &statusNote, const QByteArray &mood)
{
    ByteWriter w;
    w.tlv32(0x0006, statusCode);
    ByteWriter ext;
    // Status note: UTF-8 text with its length, then an empty encoding field.
    ByteWriter note;
    note.lpString16(statusNote).u16(0);
    ext.u16(0x0002).u8(0x04).u8(quint8(note.size())).bytes(note.data());
    ext.u16(0x000E).u8(0x00).u8(quint8(mood.size())).bytes(mood);
    w.tlv(0x001D, ext.data());
    return w.take();
}

QByteArray ClientPackets::setIcbmParams(bool typingNotifications)
{
    // Channel 0 (all), flags, largest message, warning levels, no minimum interval.
    ByteWriter w;
    w.u16(0).u32(typingNotifications ? 0x0000000B : 0x00000003).u16(8000).u16(999).u16(999).u32(0);
    return w.take();
}

QByteArray ClientPackets::locationInfo()
{
    // Capabilities: ICQ server relay and UTF-8 messages.
    static const QByteArray caps = QByteArray::fromHex("094613494c7f11d18222444553540000"
                                                       "0946134e4c7f11d18222444553540000");
    ByteWriter w;
    w.tlv(0x0005, caps);
    return w.take();
}

QByteArray ClientPackets::message(quint32 uin, const QString &text, const QByteArray &cookie)
{
    const bool ascii = Charsets::isPlainAscii(text);
    const QByteArray encoded = ascii ? text.toLatin1() : Charsets::encodeUcs2Be(text);
    // A channel-1 block must fit in one SNAC; longer texts are cut at a character boundary.
    const QByteArray textBytes = encoded.left(ascii ? 7000 : 7000 & ~1);
    ByteWriter block;
    block.u8(0x05).u8(0x01).u16(1).u8(0x01); // capabilities fragment: text
    block.u8(0x01).u8(0x01).u16(quint16(textBytes.size() + 4));
    block.u16(ascii ? Charsets::Ascii : Charsets::Ucs2Be).u16(0).bytes(textBytes);
    ByteWriter w;
    w.bytes(cookie.left(8).leftJustified(8, '\0')).u16(1).lpString8(uinText(uin));
    w.tlv(0x0002, block.data());
    w.tlv(0x0006, {});
    return w.take();
}

QByteArray ClientPackets::typing(quint32 uin, quint16 kind)
{
    ByteWriter w;
    w.bytes(QByteArray(8, '\0')).u16(1).lpString8(uinText(uin)).u16(kind);
    return w.take();
}

QByteArray ClientPackets::relayAck(quint32 uin, const QByteArray &cookie, quint16 sequence, quint8 type,
                                   quint8 flags, quint16 ownStatus)
{
    constexpr quint16 kProtocolVersion = 9;
    constexpr quint32 kClientFlags = 3;
    ByteWriter first;
    first.u16le(kProtocolVersion).bytes(QByteArray(16, '\0')).u16(0).u32le(kClientFlags).u8(0).u16le(sequence);
    ByteWriter second;
    second.u16le(sequence).bytes(QByteArray(12, '\0'));
    ByteWriter w;
    // Reason 3: channel-specific data follows.
    w.bytes(cookie.left(8).leftJustified(8, '\0')).u16(2).lpString8(uinText(uin)).u16(3);
    w.u16le(quint16(first.size())).bytes(first.data());
    w.u16le(quint16(second.size())).bytes(second.data());
    w.u8(type).u8(flags).u16le(ownStatus).u16le(0);
    w.u16le(1).u8(0);                        // empty text
    w.u32le(0x00000000).u32le(0x00FFFFFF);   // text and background colours
    return w.take();
}

QByteArray ClientPackets::ssiItem(const QString &name, quint16 groupId, quint16 itemId, quint16 type,
                                  const QByteArray &tlvs)
{
    ByteWriter w;
    w.lpString16(name.toUtf8()).u16(groupId).u16(itemId).u16(type).lpString16(tlvs);
    return w.take();
}

QByteArray ClientPackets::ssiAuthRequest(quint32 uin, const QString &reason)
{
    ByteWriter w;
    w.lpString8(uinText(uin)).lpString16(reason.toUtf8()).u16(0);
    return w.take();
}

QByteArray ClientPackets::metaRequest(quint32 ownUin, quint16 type, quint16 sequence, const QByteArray &data)
{
    ByteWriter inner;
    inner.u32le(ownUin).u16le(type).u16le(sequence).bytes(data);
    ByteWriter tlv;
    tlv.u16le(quint16(inner.size())).bytes(inner.data());
    ByteWriter w;
    w.tlv(0x0001, tlv.data());
    return w.take();
}

QByteArray ClientPackets::metaInfoRequest(quint32 ownUin, quint16 sequence, quint32 uin)
{
    ByteWriter d;
    d.u16le(MetaFullInfo).u32le(uin);
    return metaRequest(ownUin, MetaRequest, sequence, d.data());
}

QByteArray ClientPackets::metaSetGeneral(quint32 ownUin, quint16 sequence, const GeneralInfo &g)
{
    ByteWriter d;
    d.u16le(MetaSetGeneral);
    for (const QString *s : {&g.nickName, &g.firstName, &g.lastName, &g.email, &g.city, &g.state, &g.phone, &g.fax,
                             &g.street, &g.cellular, &g.zip})
        d.lnts(Charsets::encodeLocal(*s));
    d.u16le(g.country).u8(quint8(g.timeZone)).u8(g.publishEmail ? 1 : 0);
    return metaRequest(ownUin, MetaRequest, sequence, d.data());
}

QByteArray ClientPackets::metaSetMore(quint32 ownUin, quint16 sequence, const MoreInfo &m)
{
    ByteWriter d;
    d.u16le(MetaSetMore).u16le(m.age).u8(m.gender).lnts(Charsets::encodeLocal(m.homePage));
    d.u16le(m.birthYear).u8(m.birthMonth).u8(m.birthDay).u8(m.language1).u8(m.language2).u8(m.language3);
    return metaRequest(ownUin, MetaRequest, sequence, d.data());
}

QByteArray ClientPackets::metaSetAbout(quint32 ownUin, quint16 sequence, const QString &about)
{
    ByteWriter d;
    d.u16le(MetaSetAbout).lnts(Charsets::encodeLocal(about));
    return metaRequest(ownUin, MetaRequest, sequence, d.data());
}

} // namespace mervok::icq
