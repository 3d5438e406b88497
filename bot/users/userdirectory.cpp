#include "bot/users/userdirectory.h"

#include "bot/store/database.h"
#include "bot/store/profiles.h"

namespace mervok::users {

using store::Groups;
using store::Users;

UserDirectory::UserDirectory(store::Database &db, store::Profiles &profiles)
    : m_db(db)
    , m_profiles(profiles)
{
}

store::Rows &UserDirectory::rows() const
{
    return m_db.rows(store::TableId::Users);
}

bool UserDirectory::isOpen() const
{
    return rows().isOpen();
}

store::Row UserDirectory::row(quint32 uin, std::initializer_list<store::Field> columns) const
{
    return rows().read(byUin(uin), columns);
}

bool UserDirectory::update(quint32 uin, const store::Values &values)
{
    return rows().update(byUin(uin), values);
}

bool UserDirectory::exists(quint32 uin) const
{
    return rows().exists(byUin(uin));
}

store::Row UserDirectory::loadCurrentUser(quint32 uin, UserInfo &info)
{
    const store::Row r = row(uin);
    if (!r) {
        info.exists = false;
        return r;
    }
    info.uin = uin;
    info.nick = r.text(Users::Nick);
    info.id = int(r.integer(Users::ID));
    info.room.id = int(r.integer(Users::Room));
    info.userName = r.text(Users::username);
    info.city = r.text(Users::City);
    info.isBanned = r.boolean(Users::Ban);
    info.isIgnored = r.boolean(Users::Mute);
    info.isOnline = info.room.id != -1;
    info.exists = true;
    info.points = int(r.integer(Users::points));
    info.access.canRenameNick = r.boolean(Users::canEditUserInfo);
    info.access.canKick = r.boolean(Users::canKick);
    info.formatNick = formatUserName(uin, r, NameContext::Normal);
    return r;
}

QString UserDirectory::nickOf(quint32 uin)
{
    return rows().value(byUin(uin), Users::Nick).toString();
}

int UserDirectory::idOf(quint32 uin)
{
    return rows().value(byUin(uin), Users::ID).toInt();
}

QString UserDirectory::nickAndIdOf(quint32 uin)
{
    const store::Row r = row(uin, {Users::Nick, Users::ID});
    if (!r)
        return {};
    return r.text(Users::Nick) + QStringLiteral(" [") + r.text(Users::ID) + u']';
}

quint32 UserDirectory::uinOfId(int id)
{
    return quint32(rows().value(byId(id), Users::UIN).toLongLong());
}

int UserDirectory::roomOf(quint32 uin)
{
    return rows().value(byUin(uin), Users::Room).toInt();
}

bool UserDirectory::isInChat(quint32 uin)
{
    const store::Row r = row(uin, {Users::Room});
    return r && r.integer(Users::Room, -1) != -1;
}

QString UserDirectory::sexOf(quint32 uin)
{
    const QString sex = rows().value(byUin(uin), Users::Sex).toString();
    if (sex == u"Мужской" || sex == u"Женский")
        return sex;
    return QStringLiteral("Не указан");
}

bool UserDirectory::setStep(quint32 uin, const QString &step)
{
    return update(uin, {{Users::step, step}});
}

QString UserDirectory::stepOf(quint32 uin)
{
    return rows().value(byUin(uin), Users::step).toString();
}

bool UserDirectory::hasPoints(quint32 uin, qlonglong n)
{
    const store::Row r = row(uin, {Users::points});
    return r && r.integer(Users::points) >= n;
}

bool UserDirectory::nickTaken(const QString &nick, bool caseSensitive)
{
    if (!isOpen())
        return false;
    if (caseSensitive)
        return rows().exists(store::Condition::equals(Users::Nick, nick));
    // Compared here rather than by the database, which lowers only ASCII letters.
    const QString wanted = nick.toLower();
    bool taken = false;
    rows().forEach({{}, {Users::Nick}, {}, false, 0}, [&](const store::Row &r) {
        taken = r.text(Users::Nick).toLower() == wanted;
        return !taken;
    });
    return taken;
}

void UserDirectory::deleteUser(quint32 uin)
{
    rows().remove(byUin(uin));
}

bool UserDirectory::inGroupList(quint32 uin, const QString &list)
{
    const store::Row r = row(uin, {Users::Group});
    if (!r)
        return false;
    const QString group = r.text(Users::Group);
    if (list == u"Пользователи")
        return group == u"Пользователи";
    const QStringList names = list.split(u',');
    for (const QString &name : names) {
        if (!name.isEmpty() && name == group)
            return true;
    }
    return false;
}

int UserDirectory::groupIdOf(const QString &groupName)
{
    return m_db.rows(store::TableId::Groups).value({Groups::GName, groupName}, Groups::ID).toInt();
}

QString UserDirectory::formatUserName(quint32 uin, NameContext context)
{
    const store::Row r = row(uin, {Users::Nick, Users::ID, Users::level, Users::asvip, Users::Group, Users::Sex,
                                   Users::Maritalstatus, Users::spouse});
    return formatUserName(uin, r, context);
}

QString UserDirectory::formatUserName(quint32 uin, const store::Row &r, NameContext context)
{
    if (!r)
        return {};
    const QString nick = r.text(Users::Nick);
    const QString id = r.text(Users::ID);
    const QString level = r.text(Users::level);
    const bool vip = r.boolean(Users::asvip);
    const QString groupName = r.text(Users::Group);
    const QString sex = r.text(Users::Sex);
    const bool married = r.integer(Users::Maritalstatus) == 1;
    const quint32 spouseUin = quint32(r.integer(Users::spouse));

    store::Rows &groups = m_db.rows(store::TableId::Groups);
    const QString symbol = groups.value({Groups::GName, groupName}, Groups::GSymbol).toString();

    store::Profiles &profiles = m_profiles;
    const bool settingsOpen = m_db.rows(store::TableId::Settings).isOpen();
    const int type = settingsOpen ? int(profiles.value(store::Settings::TypeFormatNick).toLongLong()) : 0;
    if (type != 1) {
        const int index = settingsOpen ? int(profiles.value(store::Settings::UserNameFormatChat).toLongLong()) : 3;
        const QString base = nick + QStringLiteral(" [") + id + u']';
        switch (index) {
        case 0: return QString::number(uin);
        case 1: return nick;
        case 2: return nick + QStringLiteral(" (") + QString::number(uin) + u')';
        case 3: return base;
        case 4: return base + QStringLiteral(" {") + level + u'}';
        case 5: return vip ? base + QStringLiteral(" *VIP*") : base;
        case 6: return base + QStringLiteral(" {") + level + u'}' + (vip ? QStringLiteral(" *VIP*") : QString());
        case 7:
            return base + QStringLiteral(" {") + level + QStringLiteral("} ") + symbol
                   + (vip ? QStringLiteral(" *VIP*") : QString());
        default: return base;
        }
    }

    QString spouseText;
    if (married && (sex == u"Мужской" || sex == u"Женский")) {
        const store::Row spouse = row(spouseUin, {Users::Nick, Users::ID});
        spouseText = (sex == u"Мужской" ? QStringLiteral("Жена ") : QStringLiteral("Муж ")) + spouse.text(Users::Nick)
                     + QStringLiteral(" [") + spouse.text(Users::ID) + u']';
    }
    QString out = context == NameContext::RoomList
                      ? m_roomListTemplate
                      : (settingsOpen ? profiles.value(store::Settings::CustomFormatNick).toString() : QString());
    out.replace(QStringLiteral("%uin%"), QString::number(uin));
    out.replace(QStringLiteral("%nick%"), nick);
    out.replace(QStringLiteral("%id%"), id);
    out.replace(QStringLiteral("%lvl%"), level);
    out.replace(QStringLiteral("%spouse%"), spouseText);
    out.replace(QStringLiteral("%vip%"), vip ? QStringLiteral("*VIP*") : QString());
    out.replace(QStringLiteral("%group%"), groups.isOpen() ? symbol : QStringLiteral("-N/A-"));
    return out;
}

int UserDirectory::nextId()
{
    const QVariant highest = rows().maximum(Users::ID);
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

} // namespace mervok::users
