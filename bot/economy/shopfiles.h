#pragma once
// The files of the shops: the shop list (Resources/Shops.txt: name=open|command), each shop's
// catalogue (Services/Shops/<name>.txt: item=onSale|price|count|type|action) and its owners file
// (Resources/<name>_Users.txt: UIN=item). Shop names come from the operator; a name that could
// leave its folder names no file.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::economy {

struct ShopEntry
{
    QString name;
    bool open = true;
    QString command;
};

struct ShopItem
{
    QString name;
    bool onSale = true;
    qint64 price = 100;
    int count = 1;
    QString type = QStringLiteral("SIMPLE"); // SIMPLE, KICK, BAN, RENAME, CHANGEPROFILE
    QString action = QStringLiteral("Rate=1");

    QString line() const;
    static std::optional<ShopItem> parse(const QString &line);
};

namespace shopfiles {

// A name that can be a file name in its folder: not empty, no path separators, not "." or "..".
bool isSafeName(const QString &name);

QList<ShopEntry> parseShopList(const QStringList &lines);
QStringList shopListLines(const QList<ShopEntry> &shops);

// The paths below the data folder; empty for an unsafe name.
QString cataloguePath(const QString &dataDir, const QString &shop);
QString ownersPath(const QString &dataDir, const QString &shop);

// The catalogue's lines as items (a line that is no item is kept as an item that cannot be sold);
// nothing when the file is missing.
std::optional<QList<ShopItem>> readCatalogue(const QString &dataDir, const QString &shop);
bool writeCatalogue(const QString &dataDir, const QString &shop, const QList<ShopItem> &items);

// The owners file's lines; nothing when the file is missing.
std::optional<QStringList> readOwners(const QString &dataDir, const QString &shop);
bool writeOwners(const QString &dataDir, const QString &shop, const QStringList &lines);

} // namespace shopfiles

} // namespace mervok::economy
