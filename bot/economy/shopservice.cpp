#include "bot/economy/shopservice.h"

#include "bot/commands/commandservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/message.h"
#include "bot/engine/stepmachine.h"
#include "bot/prices/prices.h"
#include "bot/store/listfiles.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

namespace mervok::economy {

using store::Users;

namespace {

const QString kShops = QStringLiteral("shops");
const QString kShopItems = QStringLiteral("shopitems");
const QString kMyItems = QStringLiteral("shop:myitems");

int digitsOf(qsizetype n)
{
    return int(QString::number(std::max<qsizetype>(n, 1)).size());
}

bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The item of the user's line in an owners file ("UIN=item"), or nothing when it is another's.
std::optional<QString> ownedItem(const QString &line, quint32 uin)
{
    const QString prefix = QString::number(uin) + u'=';
    if (!line.startsWith(prefix))
        return std::nullopt;
    return line.mid(prefix.size());
}

} // namespace

ShopService::ShopService(engine::Engine &engine, commands::CommandService *commands, rooms::RoomService *rooms)
    : m_engine(engine), m_rooms(rooms)
{
    engine::StepMachine::addHandler(
        engine, engine::StepOwner::Shops, QStringLiteral("shops"),
        [this](quint32 uin, const QString &step, const QString &text) { return this->step(uin, step, text); });
    engine.addStageHandler(engine::Stage::Shop, 0, QStringLiteral("shops"),
                           [this](engine::Message &m) { return matchCommand(m); });
    engine.hooks().shopItemOf.set(QStringLiteral("shops"),
                                  [this](quint32 uin, const QString &shop) { return shopItemOf(uin, shop); });
    if (!commands)
        return;
    commands->registry().add(commands::Command::BrowseShops,
                             [this](engine::Engine &e, const commands::CommandRequest &q) {
                                 const QString text = showShops(q.uin);
                                 if (!text.isEmpty())
                                     e.sendToUser(q.uin, text);
                             });
    commands->registry().add(
        commands::Command::BrowseMyShopItems,
        [this](engine::Engine &e, const commands::CommandRequest &q) { e.sendToUser(q.uin, showMyItems(q.uin)); });
}

void ShopService::start(engine::Engine &engine)
{
    engine.listFiles().add(
        {QStringLiteral("Shops.txt"), QStringLiteral("Resources"),
         [this](const QString &path) {
             m_shops = shopfiles::parseShopList(store::readTextLines(path));
             emit shopsChanged();
             return true;
         },
         [this](const QString &path) { return store::writeTextLinesAtomic(path, shopfiles::shopListLines(m_shops)); }});
    // The start-up has read the other list files already.
    engine.listFiles().loadFile(QStringLiteral("Shops.txt"));
}

void ShopService::setShops(const QList<ShopEntry> &shops)
{
    m_shops = shops;
    emit shopsChanged();
}

bool ShopService::saveShops()
{
    return store::writeTextLinesAtomic(m_engine.dataPath(QStringLiteral("Resources/Shops.txt")),
                                       shopfiles::shopListLines(m_shops));
}

// --- Menus ------------------------------------------------------------------------------------

QString ShopService::shopList()
{
    if (m_shops.isEmpty())
        return QStringLiteral("Магазины отсутствуют в базе данных");
    QStringList lines{QStringLiteral("0. Выйти из магазина")};
    for (int i = 0; i < m_shops.size(); ++i) {
        if (m_shops.at(i).open)
            lines << QString::number(i + 1) + QStringLiteral(". ") + m_shops.at(i).name;
    }
    lines << QStringLiteral("Отправьте номер магазина, который хотите посетить");
    return lines.join(u'\n');
}

QString ShopService::showShops(quint32 uin)
{
    if (!m_engine.users().exists(uin)) {
        m_engine.sendConfiguredText(m_engine.profileText(store::Settings::sNeedReg), uin);
        return {};
    }
    if (!m_shops.isEmpty())
        m_engine.users().setStep(uin, kShops);
    return shopList();
}

QString ShopService::openShop(quint32 uin, int index)
{
    if (m_shops.isEmpty())
        return QStringLiteral("Магазинов нет");
    if (index < 0 || index >= m_shops.size())
        return QStringLiteral("Такого магазина нет");
    const ShopEntry &shop = m_shops.at(index);
    if (!shop.open)
        return QStringLiteral("Магазин закрыт");
    m_engine.users().setStep(uin, kShopItems + QString::number(index));
    const std::optional<QList<ShopItem>> items = shopfiles::readCatalogue(m_engine.dataDir(), shop.name);
    if (!items)
        return {};
    QStringList lines{QStringLiteral("Название товара: Цена (в поинтах)")};
    for (int i = 0; i < items->size(); ++i) {
        const ShopItem &item = items->at(i);
        if (item.onSale)
            lines << QString::number(i + 1) + QStringLiteral(". ") + item.name + QStringLiteral(": ") +
                         QString::number(item.price);
    }
    lines << QStringLiteral("Для покупки товара, укажите его номер")
          << QStringLiteral(
                 "Для выхода из магазина, отправьте \"0\", для возврата к списку магазинов, отправьте \"назад\"");
    return lines.join(u'\n');
}

QString ShopService::buyShopItem(quint32 uin, int number, const QString &shop)
{
    const std::optional<QList<ShopItem>> items = shopfiles::readCatalogue(m_engine.dataDir(), shop);
    if (!items || number < 1 || number > items->size())
        return QStringLiteral("Такого товара в магазине нет");
    const ShopItem item = items->at(number - 1);
    if (!item.onSale)
        return QStringLiteral("Товар недоступен для продажи");
    QStringList owners = shopfiles::readOwners(m_engine.dataDir(), shop).value_or(QStringList{});
    qsizetype own = -1;
    for (qsizetype i = 0; i < owners.size(); ++i) {
        if (ownedItem(owners.at(i), uin)) {
            own = i;
            break;
        }
    }
    // One item per shop: a second purchase is refused while the item held is still sold here
    // (one whose line left the catalogue may be replaced).
    if (own >= 0) {
        const QString held = *ownedItem(owners.at(own), uin);
        if (std::any_of(items->begin(), items->end(), [&](const ShopItem &i) { return i.name == held; }))
            return QStringLiteral("У вас уже есть предмет \"") + held + QStringLiteral("\" из этого магазина.");
    }
    if (!prices::charge(m_engine, uin, item.price))
        return QStringLiteral("У вас недостаточно поинтов.");
    const QString line = QString::number(uin) + u'=' + item.name;
    if (own >= 0)
        owners[own] = line;
    else
        owners.append(line);
    if (!shopfiles::writeOwners(m_engine.dataDir(), shop, owners)) {
        // The purchase did not happen: the points go back.
        prices::award(m_engine, uin, item.price);
        m_engine.addError(engine::errorKind::command,
                          QStringLiteral("Не удалось записать владельцев магазина ") + shop);
        return QStringLiteral("Не удалось купить товар.");
    }
    m_engine.users().setStep(uin, engine::StepMachine::nil());
    return QStringLiteral("Вы купили \"") + item.name + QStringLiteral("\" за ") + QString::number(item.price) +
           QStringLiteral(" поинтов");
}

QString ShopService::showMyItems(quint32 uin)
{
    QStringList lines{QStringLiteral("Список ваших предметов:")};
    bool found = false;
    const int width = digitsOf(m_shops.size());
    for (int s = 0; s < m_shops.size(); ++s) {
        const std::optional<QStringList> owners = shopfiles::readOwners(m_engine.dataDir(), m_shops.at(s).name);
        if (!owners)
            continue;
        for (qsizetype i = 0; i < owners->size(); ++i) {
            if (const std::optional<QString> item = ownedItem(owners->at(i), uin)) {
                // The shop's number is written with as many digits as the code is read with.
                lines << QStringLiteral(" * ") + m_shops.at(s).name
                      << u'[' + QStringLiteral("%1").arg(s + 1, width, 10, QLatin1Char('0')) + QString::number(i + 1) +
                             QStringLiteral("] ") + *item;
                found = true;
                break;
            }
        }
    }
    if (!found)
        return QStringLiteral("Список предметов пуст.");
    lines << QStringLiteral("[0] Выйти");
    m_engine.users().setStep(uin, kMyItems);
    return lines.join(u'\n');
}

QString ShopService::shopItemOf(quint32 uin, const QString &shop)
{
    if (const std::optional<QStringList> owners = shopfiles::readOwners(m_engine.dataDir(), shop)) {
        for (const QString &line : *owners) {
            if (const std::optional<QString> item = ownedItem(line, uin))
                return *item;
        }
    }
    return QStringLiteral("Нет");
}

// --- Using an item ----------------------------------------------------------------------------

bool ShopService::setItemCount(const QString &shop, const QString &item, int count)
{
    std::optional<QList<ShopItem>> items = shopfiles::readCatalogue(m_engine.dataDir(), shop);
    if (!items)
        return false;
    for (ShopItem &i : *items) {
        if (i.name == item) {
            i.count = count;
            break;
        }
    }
    const bool ok = shopfiles::writeCatalogue(m_engine.dataDir(), shop, *items);
    if (ok)
        emit catalogueChanged(shop);
    return ok;
}

bool ShopService::kick(quint32 by, int userId)
{
    const engine::Hooks &hooks = m_engine.hooks();
    if (hooks.itemKick)
        return hooks.itemKick(userId, by);
    users::UserDirectory &users = m_engine.users();
    const quint32 target = users.uinOfId(userId);
    if (!target || !users.update(target, {{Users::Room, 0}, {Users::OnlineTime, 0}}))
        return false;
    const QString byName = users.formatUserName(by);
    m_engine.sendToUser(target, QStringLiteral("Вас кикнул модератор ") + byName);
    m_engine.addEventLog(byName + QStringLiteral(" кикнул пользователя ") + users.formatUserName(target));
    m_engine.onlineList().removeAll(target);
    return true;
}

QString ShopService::rename(quint32 by, int userId, const QString &nick)
{
    const engine::Hooks &hooks = m_engine.hooks();
    if (hooks.itemRename)
        return hooks.itemRename(userId, by, nick);
    users::UserDirectory &users = m_engine.users();
    const quint32 target = users.uinOfId(userId);
    if (!target)
        return failedUseText();
    const QString oldName = users.formatUserName(target);
    if (!users.update(target, {{Users::Nick, nick}}))
        return failedUseText();
    m_engine.addEventLog(users.formatUserName(by) + QStringLiteral(" изменил имя пользователю ") + oldName +
                         QStringLiteral(" на ") + nick);
    m_engine.onlineList().touch();
    return QStringLiteral("Имя пользователя ") + oldName + QStringLiteral(" изменено на \"") + nick + u'"';
}

QString ShopService::useShopItem(quint32 uin, const QString &argument, const QString &shop, const QString &itemName)
{
    const std::optional<QList<ShopItem>> items = shopfiles::readCatalogue(m_engine.dataDir(), shop);
    if (!items)
        return failedUseText();
    const auto it = std::find_if(items->begin(), items->end(), [&](const ShopItem &i) { return i.name == itemName; });
    if (it == items->end())
        return failedUseText();
    const ShopItem item = *it;
    if (item.type == u"SIMPLE")
        return {};
    if (item.count <= 0) {
        QList<ShopItem> rest = *items;
        rest.removeAt(it - items->begin());
        shopfiles::writeCatalogue(m_engine.dataDir(), shop, rest);
        emit catalogueChanged(shop);
        return QStringLiteral("У вас недостаточное кол-во ") + item.name + QStringLiteral(". Предмет был удален.");
    }
    const QString arg = argument.trimmed();
    if (item.type == u"KICK") {
        bool ok = false;
        const int id = arg.toInt(&ok);
        if (!ok)
            return QStringLiteral("Укажите правильно ID");
        const quint32 target = m_engine.users().uinOfId(id);
        const QString name = target ? m_engine.users().formatUserName(target) : QString();
        if (!target || !kick(uin, id))
            return failedUseText();
        setItemCount(shop, item.name, item.count - 1);
        return QStringLiteral("Вы кикнули пользователя ") + name;
    }
    if (item.type == u"RENAME") {
        const qsizetype blank = arg.indexOf(u' ');
        bool ok = false;
        const int id = (blank < 0 ? arg : arg.left(blank)).toInt(&ok);
        if (!ok)
            return QStringLiteral("Укажите правильно ID");
        const QString nick = blank < 0 ? QString() : arg.mid(blank + 1).trimmed();
        if (nick.isEmpty())
            return QStringLiteral("Укажите ID пользователя, а затем новый ник");
        if (!m_engine.users().uinOfId(id))
            return failedUseText();
        const QString reply = rename(uin, id, nick);
        if (reply != failedUseText())
            setItemCount(shop, item.name, item.count - 1);
        return reply;
    }
    if (item.type == u"CHANGEPROFILE") {
        const QString field = item.action.section(u'=', 0, 0).trimmed().toLower();
        bool ok = false;
        const qint64 n = item.action.section(u'=', 1).trimmed().toLongLong(&ok);
        // Only the two fields the item editor offers: the action is never a column name at large.
        const store::Column *column = field == u"rate" ? &Users::Rate : field == u"level" ? &Users::level : nullptr;
        if (!ok || !column ||
            !m_engine.rows(store::TableId::Users)
                 .addWithin({Users::UIN, qlonglong(uin)}, *column, n, std::numeric_limits<qint64>::min(),
                            prices::kMaxPoints))
            return failedUseText();
        return QStringLiteral("Вы купили \"") + item.name + u'"';
    }
    // BAN: the item exists but does nothing when used.
    if (item.type == u"BAN")
        return {};
    return failedUseText();
}

bool ShopService::useCode(quint32 uin, const QString &answer)
{
    const qsizetype blank = answer.indexOf(u' ');
    const QString code = blank < 0 ? answer : answer.left(blank);
    const QString argument = blank < 0 ? QString() : answer.mid(blank + 1);
    if (!allDigits(code)) {
        m_engine.sendToUser(uin, QStringLiteral("Укажите правильно номер предмета."));
        return true;
    }
    const int width = digitsOf(m_shops.size());
    const int shopNumber = code.left(width).toInt();
    bool ok = false;
    const int lineNumber = code.mid(width).toInt(&ok);
    QString result = failedUseText();
    if (ok && shopNumber >= 1 && shopNumber <= m_shops.size()) {
        const QString shop = m_shops.at(shopNumber - 1).name;
        const QStringList owners = shopfiles::readOwners(m_engine.dataDir(), shop).value_or(QStringList{});
        // Only the holder's own line: a code never reaches another user's item.
        if (lineNumber >= 1 && lineNumber <= owners.size()) {
            if (const std::optional<QString> item = ownedItem(owners.at(lineNumber - 1), uin)) {
                try {
                    result = useShopItem(uin, argument, shop, *item);
                } catch (...) {
                    result = failedUseText();
                }
            }
        }
    }
    if (!result.isEmpty())
        m_engine.sendToUser(uin, result);
    return true;
}

// --- Steps and the command words --------------------------------------------------------------

bool ShopService::step(quint32 uin, const QString &step, const QString &text)
{
    if (!m_enabled)
        return false;
    const QString answer = text.trimmed();
    users::UserDirectory &users = m_engine.users();
    if (step == kShops) {
        if (answer.isEmpty()) {
            m_engine.sendToUser(uin, QStringLiteral("Выберите магазин, который хотите посетить."));
            return false;
        }
        if (answer == u"0") {
            users.setStep(uin, engine::StepMachine::nil());
            m_engine.sendToUser(uin, QStringLiteral("Вы вышли из магазина."));
            return true;
        }
        bool ok = false;
        const int n = answer.toInt(&ok);
        if (!ok) {
            m_engine.addError(engine::errorKind::processing, QStringLiteral("Номер магазина не число: ") + answer);
            return true;
        }
        const QString reply = openShop(uin, n - 1);
        if (!reply.isEmpty())
            m_engine.sendToUser(uin, reply);
        return true;
    }
    if (step.startsWith(kShopItems)) {
        bool ok = false;
        const int k = step.mid(kShopItems.size()).toInt(&ok);
        if (!ok)
            return false;
        if (answer.isEmpty()) {
            m_engine.sendToUser(uin, QStringLiteral("Выберите товар, который хотите купить."));
            return false;
        }
        if (answer == u"0") {
            users.setStep(uin, engine::StepMachine::nil());
            m_engine.sendToUser(uin, QStringLiteral("Вы вышли из магазина."));
            return true;
        }
        if (answer.toLower() == u"назад") {
            users.setStep(uin, kShops);
            m_engine.sendToUser(uin, shopList());
            return true;
        }
        const int n = answer.toInt(&ok);
        if (!ok) {
            m_engine.addError(engine::errorKind::processing, QStringLiteral("Номер товара не число: ") + answer);
            return true;
        }
        if (k < 0 || k >= m_shops.size()) {
            users.setStep(uin, engine::StepMachine::nil());
            m_engine.sendToUser(uin, QStringLiteral("Такого магазина нет"));
            return true;
        }
        m_engine.sendToUser(uin, buyShopItem(uin, n, m_shops.at(k).name));
        return true;
    }
    if (step == kMyItems) {
        if (answer.isEmpty()) {
            m_engine.sendToUser(uin, QStringLiteral("Вы не указали номер предмета"));
            return true;
        }
        if (answer == u"0") {
            users.setStep(uin, engine::StepMachine::nil());
            m_engine.sendToUser(uin, QStringLiteral("Вы вышли."));
            return true;
        }
        return useCode(uin, answer);
    }
    return false;
}

bool ShopService::matchCommand(engine::Message &m)
{
    if (!m_enabled || m_shops.isEmpty())
        return false;
    QString text = m.text;
    text.remove(u'\r');
    text.remove(u'\n');
    const QString lowered = text.toLower();
    for (int i = 0; i < m_shops.size(); ++i) {
        const QString command = m_shops.at(i).command.toLower();
        // An empty word would take every message.
        if (command.isEmpty() || !lowered.startsWith(command))
            continue;
        const engine::Hooks &hooks = m_engine.hooks();
        if (m_engine.fileOptions().usePopCmdList && hooks.countCommandUse)
            hooks.countCommandUse(m_shops.at(i).command, QStringLiteral("Посещение магазина"));
        const QString reply = openShop(m.uin, i);
        if (!reply.isEmpty())
            m_engine.sendToUser(m.uin, reply);
        return true;
    }
    return false;
}

} // namespace mervok::economy
