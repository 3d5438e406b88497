#include "bot/pools/pooloptions.h"

#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"

namespace mervok::pools {

icq::ProxyType PoolOptions::proxyTypeOf(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    if (n == u"HTTP")
        return icq::ProxyType::Http;
    if (n == u"HTTPS")
        return icq::ProxyType::Https;
    if (n == u"SOCKS4")
        return icq::ProxyType::Socks4;
    if (n == u"SOCKS5")
        return icq::ProxyType::Socks5;
    return icq::ProxyType::None;
}

void PoolOptions::loadPoolsSection(const store::SettingsIni &ini)
{
    ignoreUserOnPoolLimit = ini.boolValue(store::ini::Pools::IgnoreUserOnPoolLimit);
    sendMsgToIgnoredUserFromPool = ini.boolValue(store::ini::Pools::SendMsgToIgnoredUserFromPool);
    msgPoolLimit = ini.value(store::ini::Pools::MsgPoolLimit);
}

void PoolOptions::savePoolsSection(store::SettingsIni &ini) const
{
    ini.setBoolValue(store::ini::Pools::IgnoreUserOnPoolLimit, ignoreUserOnPoolLimit);
    ini.setBoolValue(store::ini::Pools::SendMsgToIgnoredUserFromPool, sendMsgToIgnoredUserFromPool);
    ini.setValue(store::ini::Pools::MsgPoolLimit, msgPoolLimit);
}

bool PoolOptions::setServerAddress(const QString &address)
{
    const QString a = address.trimmed();
    const qsizetype colon = a.lastIndexOf(u':');
    const QString host = colon >= 0 ? a.left(colon) : a;
    if (host.isEmpty())
        return false;
    quint16 p = port;
    if (colon >= 0) {
        bool ok = false;
        const int n = a.mid(colon + 1).toInt(&ok);
        if (!ok || n < 1 || n > 65535)
            return false;
        p = quint16(n);
    }
    server = host;
    port = p;
    return true;
}

bool PoolOptions::setReconnectDelays(const QString &firstAndLongest)
{
    const QStringList parts = firstAndLongest.split(u',');
    if (parts.size() != 2)
        return false;
    bool ok1 = false, ok2 = false;
    const qint64 first = parts[0].trimmed().toLongLong(&ok1);
    const qint64 longest = parts[1].trimmed().toLongLong(&ok2);
    const PoolOptions defaults;
    if (!ok1 || !ok2 || first < 100 || longest < first || first > defaults.reconnectFirstDelayMs
        || longest > defaults.reconnectLongestDelayMs)
        return false;
    reconnectFirstDelayMs = first;
    reconnectLongestDelayMs = longest;
    return true;
}

} // namespace mervok::pools
