#pragma once
// Decoders for what an OSCAR server sends the client. Each returns nothing when the packet is
// malformed (a length or count that runs past the data); they never read out of bounds.

#include "bot/icq/icqclient.h"
#include "bot/icq/rateclass.h"
#include "bot/icq/tlvchain.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace mervok::icq {

struct LoginReply
{
    QString screenName;
    QString bosAddress; // "host:port" or "host"
    QByteArray cookie;
    std::optional<quint16> errorCode;
    QString errorUrl;
};

struct RateInfo
{
    QList<RateClass> classes;
    QHash<quint32, quint16> members; // family << 16 | subtype -> class id
};

struct RateChange
{
    quint16 code = 0; // 1 changed, 2 warning, 3 limit, 4 clear
    RateClass rateClass;
};

struct IncomingMessage
{
    enum class Kind { Text, AuthRequest, AddedYou, Other };
    Kind kind = Kind::Other;
    quint16 channel = 0;
    quint32 senderUin = 0; // 0 when the sender's screen name is not a number
    QString text;
    QByteArray cookie; // the message's 8-byte id
    // Channel 2 (ICQ server relay): the sender waits for an acknowledgement that echoes these.
    bool wantsAck = false;
    quint16 relaySequence = 0;
    quint8 relayType = 0;
    quint8 relayFlags = 0;
};

struct SsiItem
{
    QString name;
    quint16 groupId = 0;
    quint16 itemId = 0;
    quint16 type = 0; // 0 buddy, 1 group
    TlvChain tlvs;
};

struct SsiList
{
    QList<SsiItem> items;
    quint32 timestamp = 0;
};

struct SsiAuthRequest
{
    quint32 uin = 0;
    QString reason;
};

struct SsiAuthReply
{
    quint32 uin = 0;
    bool accepted = false;
    QString reason;
};

// The ICQ meta family's replies (SNAC 15,03), little-endian inside TLV 1.
struct MetaReply
{
    static constexpr quint16 OfflineMessage = 0x0041;
    static constexpr quint16 OfflineDone = 0x0042;
    static constexpr quint16 MetaData = 0x07DA;

    static constexpr quint16 GeneralInfo = 0x00C8;
    static constexpr quint16 MoreInfo = 0x00DC;
    static constexpr quint16 AboutInfo = 0x00E6;
    static constexpr quint16 SetGeneralAck = 0x0064;
    static constexpr quint16 SetMoreAck = 0x0078;
    static constexpr quint16 SetAboutAck = 0x0082;
    static constexpr quint8 Success = 0x0A;

    quint32 ownerUin = 0;
    quint16 type = 0;
    quint16 sequence = 0;
    // offline message
    quint32 senderUin = 0;
    QDateTime sent;
    QString text;
    quint8 messageType = 0;
    // meta data
    quint16 subtype = 0;
    quint8 result = 0;
    mervok::icq::GeneralInfo general;
    mervok::icq::MoreInfo more;
    QString about;
};

class ServerPackets
{
public:
    // Channel-4 FLAP of the roasted login or the TLVs of SNAC 17,03.
    static std::optional<LoginReply> loginReply(QByteArrayView tlvs);
    // SNAC 17,07: the key for the MD5 hash.
    static std::optional<QByteArray> md5Key(QByteArrayView body);
    static std::optional<QList<quint16>> families(QByteArrayView body); // 01,03
    static std::optional<RateInfo> rateInfo(QByteArrayView body);       // 01,07
    static std::optional<RateChange> rateChange(QByteArrayView body);   // 01,0A
    static std::optional<IncomingMessage> message(QByteArrayView body); // 04,07
    static std::optional<SsiList> ssiList(QByteArrayView body);         // 13,06
    static std::optional<QList<quint16>> ssiAck(QByteArrayView body);   // 13,0E
    static std::optional<SsiAuthRequest> ssiAuthRequest(QByteArrayView body); // 13,19
    static std::optional<SsiAuthReply> ssiAuthReply(QByteArrayView body);     // 13,1B
    static std::optional<quint32> ssiAddedYou(QByteArrayView body);           // 13,1C
    static std::optional<MetaReply> metaReply(QByteArrayView body);           // 15,03
    // A screen name as a UIN; 0 when it is not one.
    static quint32 uinOf(QByteArrayView screenName);
    // The parts of a channel-4 text separated by 0xFE (the fields of an authorization request).
    static QList<QByteArray> splitFe(QByteArrayView text);
};

} // namespace mervok::icq
