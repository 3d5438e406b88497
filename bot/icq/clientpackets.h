#pragma once
// Builders for what the client sends: login payloads and the bodies of its SNACs.

#include "bot/icq/icqclient.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace mervok::icq {

class ClientPackets
{
public:
    static QByteArray hello();                                                  // channel 1
    static QByteArray roastedLogin(quint32 uin, const QByteArray &password);    // channel 1
    static QByteArray cookieLogin(const QByteArray &cookie);                    // channel 1
    static QByteArray md5KeyRequest(quint32 uin);                               // 17,06
    static QByteArray md5Login(quint32 uin, const QByteArray &key, const QByteArray &password); // 17,02
    static QByteArray familyVersions(const QList<quint16> &families);           // 01,17
    static QByteArray rateAck(const QList<quint16> &classIds);                  // 01,08
    static QByteArray clientReady(const QList<quint16> &families);              // 01,02
    static QByteArray setStatus(quint32 statusCode, const QByteArray &statusNote, const QByteArray &mood); // 01,1E
    static QByteArray setIcbmParams(bool typingNotifications);                  // 04,02
    static QByteArray locationInfo();                                           // 02,04
    // Channel 1; UCS-2BE when the text is not plain ASCII. Asks the server to keep it when the
    // recipient is offline.
    static QByteArray message(quint32 uin, const QString &text, const QByteArray &cookie); // 04,06
    static QByteArray typing(quint32 uin, quint16 kind);                        // 04,14
    // The acknowledgement of a channel-2 (server relay) message: its cookie, sequence, type
    // and flags echoed, our status, an empty text.
    static QByteArray relayAck(quint32 uin, const QByteArray &cookie, quint16 sequence, quint8 type, quint8 flags,
                               quint16 ownStatus);                               // 04,0B
    static QByteArray ssiItem(const QString &name, quint16 groupId, quint16 itemId, quint16 type,
                              const QByteArray &tlvs);                          // 13,08 / 13,09
    static QByteArray ssiAuthRequest(quint32 uin, const QString &reason);       // 13,18
    // ICQ meta requests (15,02) with their little-endian header.
    static QByteArray metaRequest(quint32 ownUin, quint16 type, quint16 sequence, const QByteArray &data);
    static QByteArray metaInfoRequest(quint32 ownUin, quint16 sequence, quint32 uin);
    static QByteArray metaSetGeneral(quint32 ownUin, quint16 sequence, const GeneralInfo &info);
    static QByteArray metaSetMore(quint32 ownUin, quint16 sequence, const MoreInfo &info);
    static QByteArray metaSetAbout(quint32 ownUin, quint16 sequence, const QString &about);

    static constexpr quint16 MetaOfflineRequest = 0x003C;
    static constexpr quint16 MetaOfflineDelete = 0x003E;
    static constexpr quint16 MetaRequest = 0x07D0;
    static constexpr quint16 MetaFullInfo = 0x04B2;
    static constexpr quint16 MetaSetGeneral = 0x03EA;
    static constexpr quint16 MetaSetMore = 0x03FD;
    static constexpr quint16 MetaSetAbout = 0x0406;
};

} // namespace mervok::icq
