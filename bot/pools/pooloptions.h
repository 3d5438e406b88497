#pragma once
// The options of the account pools: the connection and reconnect options of the console (not
// stored; each run starts with these values), the Pools section of Settings.ini, and the
// automatic status change.

#include <QString>

#include "bot/icq/icqclient.h"

namespace mervok::store {
class SettingsIni;
}

namespace mervok::pools {

struct PoolOptions
{
    // Console.
    QString server = QStringLiteral("login.icq.com"); // Edit8
    quint16 port = 5190;                              // SpinEdit4
    int timeoutSeconds = 0;                           // SpinEdit3
    QString proxyType = QStringLiteral("NONE");       // ComboBox5
    QString proxyHost;
    quint16 proxyPort = 3128;
    bool proxyAuth = false; // "Аутентификация"
    QString proxyLogin;
    QString proxyPassword;
    bool webAware = true;          // chWebAware
    bool reconnect = false;        // chReconnect
    bool reconnectOnError = false; // chReconnectOnError
    int reconnectCount = 10;       // eReconnectCount
    bool playSounds = true;        // CheckBox16: "Failed.wav" and "Error.wav"
    // Without a window nobody can press "Подключиться": a pool that lost its connection, or never
    // got one, tries again for as long as the bot runs, after a delay that doubles from the first
    // to the longest; the reconnect count above is not used then.
    bool reconnectForever = false;
    qint64 reconnectFirstDelayMs = 5 * 1000;
    qint64 reconnectLongestDelayMs = 5 * 60 * 1000;

    bool autoChangeStatus = false;   // chUseAutoChangeStatus
    int autoChangeMinutes = 30;      // 1 to 120
    bool changeDefStatus = false;    // chChangeDefStatus
    bool changeXStatus = true;       // chChangeXStatus

    // Settings.ini, section Pools.
    bool ignoreUserOnPoolLimit = false;
    bool sendMsgToIgnoredUserFromPool = false;
    QString msgPoolLimit = QStringLiteral("Бот перегружен, попробуйте зайти позже.");

    // "NONE", "HTTP", "HTTPS", "SOCKS4", "SOCKS5" (any letter case); anything else is no proxy.
    static icq::ProxyType proxyTypeOf(const QString &name);

    // The Pools section of the settings file.
    void loadPoolsSection(const store::SettingsIni &ini);
    void savePoolsSection(store::SettingsIni &ini) const;

    // "HOST" or "HOST:PORT" as the server option; false (nothing changed) for an empty host or a
    // port that is no number from 1 to 65535.
    bool setServerAddress(const QString &address);

    // The reconnect delays of the tests: "FIRST,LONGEST" in milliseconds, each at least 100 ms
    // and at most the usual values; false (nothing changed) for anything else.
    bool setReconnectDelays(const QString &firstAndLongest);
};

} // namespace mervok::pools
