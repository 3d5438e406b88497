// libFuzzer target: a hostile proxy's answers to each kind of opening exchange. The first byte
// picks the proxy kind and whether it asks for a login, the rest arrives in pieces whose sizes come
// from the data; the handshake must end, fail or wait, never read past what it got.

#include <algorithm>
#include <cstdlib>

#include <QByteArray>

#include "bot/icq/proxyhandshake.h"

using namespace mervok::icq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 16 * 1024)
        return 0;
    static const ProxyType types[] = {ProxyType::Socks4, ProxyType::Socks5, ProxyType::Https, ProxyType::Http};
    const ProxyType type = types[data[0] % 4];
    const bool auth = data[0] & 4;
    const QString host = (data[0] & 8) ? QStringLiteral("login.icq.example") : QStringLiteral("127.0.0.1");
    ProxyHandshake handshake(type, host, 5190, auth, QStringLiteral("user"), QStringLiteral("secret"));
    (void)handshake.start();

    QByteArray buffer;
    QByteArray out;
    size_t pos = 2;
    const size_t piece = 1 + data[1] % 16;
    for (int round = 0; pos < size && round < 10000; ++round) {
        const size_t n = std::min(piece, size - pos);
        buffer.append(reinterpret_cast<const char *>(data + pos), qsizetype(n));
        pos += n;
        out.clear();
        const qsizetype before = buffer.size();
        const ProxyHandshake::Step step = handshake.feed(buffer, out);
        if (buffer.size() > before)
            std::abort(); // it may only take bytes away
        if (step == ProxyHandshake::Step::Done || step == ProxyHandshake::Step::Failed)
            break;
    }
    return 0;
}
