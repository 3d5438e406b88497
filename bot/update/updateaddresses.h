#pragma once
// Where the update check looks, from section [Update] of Settings.ini. Every address is empty
// until the operator sets it, and nothing is fetched from an empty one.

#include <QString>
#include <QUrl>

namespace mervok::store {
class SettingsIni;
}

namespace mervok::update {

struct UpdateAddresses
{
    static constexpr const char *kSection = "Update";

    QUrl version;     // the normal channel's version file
    QUrl betaVersion; // the beta channel's version file
    QUrl history;     // the version history text
    QUrl news;        // the news file
    QString publicKey; // Ed25519 key the update program's signature must verify against

    static UpdateAddresses fromSettings(const store::SettingsIni &settings);
    // From any key-value source (the window's option store passes its own reader).
    template<typename Read>
    static UpdateAddresses from(Read read)
    {
        UpdateAddresses a;
        a.version = address(read(QStringLiteral("VersionURL")));
        a.betaVersion = address(read(QStringLiteral("BetaVersionURL")));
        a.history = address(read(QStringLiteral("HistoryURL")));
        a.news = address(read(QStringLiteral("NewsURL")));
        a.publicKey = read(QStringLiteral("PublicKey")).trimmed();
        return a;
    }

private:
    static QUrl address(const QString &text);
};

} // namespace mervok::update
