#include "bot/economy/shopfiles.h"

#include <QDir>
#include <QFileInfo>

#include "bot/store/textfile.h"

namespace mervok::economy {

QString ShopItem::line() const
{
    return name + u'=' + (onSale ? u'1' : u'0') + u'|' + QString::number(price) + u'|' + QString::number(count) + u'|' +
           type + u'|' + action;
}

std::optional<ShopItem> ShopItem::parse(const QString &line)
{
    const qsizetype eq = line.lastIndexOf(u'=', line.indexOf(u'|'));
    if (eq <= 0)
        return std::nullopt;
    const QStringList f = line.mid(eq + 1).split(u'|');
    if (f.size() < 5)
        return std::nullopt;
    ShopItem item;
    item.name = line.left(eq);
    item.onSale = f.at(0).trimmed() == u"1";
    bool okPrice = false, okCount = false;
    item.price = f.at(1).trimmed().toLongLong(&okPrice);
    item.count = f.at(2).trimmed().toInt(&okCount);
    if (!okPrice || !okCount || item.price < 0)
        return std::nullopt;
    item.type = f.at(3).trimmed().toUpper();
    item.action = f.at(4).trimmed();
    return item;
}

namespace shopfiles {

bool isSafeName(const QString &name)
{
    if (name.trimmed().isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

QList<ShopEntry> parseShopList(const QStringList &lines)
{
    QList<ShopEntry> shops;
    for (const QString &line : lines) {
        const qsizetype eq = line.lastIndexOf(u'=', line.indexOf(u'|'));
        const qsizetype bar = line.indexOf(u'|', eq + 1);
        if (eq <= 0 || bar < 0)
            continue;
        shops.append({line.left(eq), line.mid(eq + 1, bar - eq - 1).trimmed() == u"1", line.mid(bar + 1)});
    }
    return shops;
}

QStringList shopListLines(const QList<ShopEntry> &shops)
{
    QStringList lines;
    for (const ShopEntry &s : shops)
        lines << s.name + u'=' + (s.open ? u'1' : u'0') + u'|' + s.command;
    return lines;
}

QString cataloguePath(const QString &dataDir, const QString &shop)
{
    return isSafeName(shop) ? QDir(dataDir).filePath(QStringLiteral("Services/Shops/") + shop + QStringLiteral(".txt"))
                            : QString();
}

QString ownersPath(const QString &dataDir, const QString &shop)
{
    return isSafeName(shop) ? QDir(dataDir).filePath(QStringLiteral("Resources/") + shop + QStringLiteral("_Users.txt"))
                            : QString();
}

std::optional<QList<ShopItem>> readCatalogue(const QString &dataDir, const QString &shop)
{
    const QString path = cataloguePath(dataDir, shop);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    QList<ShopItem> items;
    for (const QString &line : store::readTextLines(path)) {
        if (std::optional<ShopItem> item = ShopItem::parse(line)) {
            items.append(*item);
        } else {
            // Keeps its line number and is never sold.
            ShopItem broken;
            broken.name = line.section(u'=', 0, 0);
            broken.onSale = false;
            broken.count = 0;
            items.append(broken);
        }
    }
    return items;
}

bool writeCatalogue(const QString &dataDir, const QString &shop, const QList<ShopItem> &items)
{
    const QString path = cataloguePath(dataDir, shop);
    if (path.isEmpty())
        return false;
    QStringList lines;
    for (const ShopItem &item : items)
        lines << item.line();
    return store::writeTextLinesAtomic(path, lines);
}

std::optional<QStringList> readOwners(const QString &dataDir, const QString &shop)
{
    const QString path = ownersPath(dataDir, shop);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    return store::readTextLines(path);
}

bool writeOwners(const QString &dataDir, const QString &shop, const QStringList &lines)
{
    const QString path = ownersPath(dataDir, shop);
    return !path.isEmpty() && store::writeTextLinesAtomic(path, lines);
}

} // namespace shopfiles

} // namespace mervok::economy
