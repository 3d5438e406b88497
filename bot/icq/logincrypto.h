#pragma once
// The two ways a password travels at login: roasted (XOR with a fixed table) on the channel-1
// login, or as an MD5 hash over the server's key on the MD5 login.

#include <QByteArray>
#include <QByteArrayView>

namespace mervok::icq {

class LoginCrypto
{
public:
    // XOR with the fixed 16-byte roasting table; applying it twice gives the password back.
    static QByteArray roastPassword(QByteArrayView password);
    // MD5(key + MD5(password) + client string): the form a client announces with TLV 0x4C.
    static QByteArray md5LoginHash(QByteArrayView key, QByteArrayView password);
    // MD5(key + password + client string): the older form, without TLV 0x4C.
    static QByteArray md5LoginHashPlain(QByteArrayView key, QByteArrayView password);
};

} // namespace mervok::icq
