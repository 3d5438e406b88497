#include "bot/icq/logincrypto.h"

#include <QCryptographicHash>

namespace mervok::icq {

namespace {
constexpr quint8 kRoastTable[16] = {0xF3, 0x26, 0x81, 0xC4, 0x39, 0x86, 0xDB, 0x92,
                                    0x71, 0xA3, 0xB9, 0xE6, 0x53, 0x7A, 0x95, 0x7C};
constexpr QByteArrayView kClientString = "AOL Instant Messenger (SM)";
} // namespace

QByteArray LoginCrypto::roastPassword(QByteArrayView password)
{
    QByteArray out(password.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < password.size(); ++i)
        out[i] = char(quint8(password[i]) ^ kRoastTable[i % 16]);
    return out;
}

QByteArray LoginCrypto::md5LoginHash(QByteArrayView key, QByteArrayView password)
{
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(key);
    h.addData(QCryptographicHash::hash(password, QCryptographicHash::Md5));
    h.addData(kClientString);
    return h.result();
}

QByteArray LoginCrypto::md5LoginHashPlain(QByteArrayView key, QByteArrayView password)
{
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(key);
    h.addData(password);
    h.addData(kClientString);
    return h.result();
}

} // namespace mervok::icq
