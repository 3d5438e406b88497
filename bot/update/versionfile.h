#pragma once
// The version file of the update server: its exact first line, the newest build, the display
// name of that version, the download page and the address of the update program.

#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace mervok::update {

struct VersionFile
{
    static QString firstLine() { return QStringLiteral("Mervok Update"); }

    int build = 0;
    QString name;
    QUrl pageUrl;    // empty when line 4 is not an http(s) address
    QUrl programUrl; // empty when line 5 is not an http(s) address

    // Nothing when line 1 is not exactly the first line or line 2 is not a whole number.
    static std::optional<VersionFile> parse(const QByteArray &bytes);
};

// Only http and https addresses are fetched or offered as links.
QUrl webAddress(const QString &text);

} // namespace mervok::update
