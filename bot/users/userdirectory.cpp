#include "bot/users/userdirectory.h"

#include <QSqlQuery>

#include "bot/store/database.h"
#include "bot/store/table.h"

namespace mervok::users {

UserDirectory::UserDirectory(store::Database &db)
    : m_db(db)
{
}

store::Table *UserDirectory::table(const char *name) const
{
    store::Table *t = m_db.table(QString::fromLatin1(name));
    return t && t->isOpen() ? t : nullptr;
}

store::Table *UserDirectory::users() const
{
    return table("Users");
}

bool UserDirectory::isOpen() const
{
    return users() != nullptr;
}

bool UserDirectory::locate(quint32 uin)
{
    store::Table *t = users();
    return t && t->locate(QStringLiteral("UIN"), qlonglong(uin));
}

void UserDirectory::loadCurrentUser(quint32 uin, UserInfo &info)
{
    if (!locate(uin)) {
        info.exists = false;
        return;
    }
    store::Table *t = users();
    info.uin = uin;
    info.nick = t->text(QStringLiteral("Nick"));
    info.id = int(t->integer(QStringLiteral("ID")));
    info.room.id = int(t->integer(QStringLiteral("Room")));
    info.userName = t->text(QStringLiteral("username"));
    info.city = t->text(QStringLiteral("City"));
    info.isBanned = t->boolean(QStringLiteral("Ban"));
    info.isIgnored = t->boolean(QStringLiteral("Mute"));
    info.isOnline = info.room.id != -1;
    info.exists = true;
    info.points = int(t->integer(QStringLiteral("points")));
    info.access.canRenameNick = t->boolean(QStringLiteral("canEditUserInfo"));
    info.access.canKick = t->boolean(QStringLiteral("canKick"));
    info.formatNick = formatUserName(uin, NameContext::Normal);
    locate(uin); // formatting may have looked at the spouse
}

QString UserDirectory::nickOf(quint32 uin)
{
    return locate(uin) ? users()->text(QStringLiteral("Nick")) : QString();
}

int UserDirectory::idOf(quint32 uin)
{
    return locate(uin) ? int(users()->integer(QStringLiteral("ID"))) : 0;
}

QString UserDirectory::nickAndIdOf(quint32 uin)
{
    if (!locate(uin))
        return {};
    return users()->text(QStringLiteral("Nick")) + QStringLiteral(" [") + users()->text(QStringLiteral("ID")) + u']';
}

quint32 UserDirectory::uinOfId(int id)
{
    store::Table *t = users();
    if (!t || !t->locate(QStringLiteral("ID"), id))
        return 0;
    return quint32(t->integer(QStringLiteral("UIN")));
}

int UserDirectory::roomOf(quint32 uin)
{
    return locate(uin) ? int(users()->integer(QStringLiteral("Room"))) : 0;
}

bool UserDirectory::isInChat(quint32 uin)
{
    return locate(uin) && users()->integer(QStringLiteral("Room"), -1) != -1;
}

QString UserDirectory::sexOf(quint32 uin)
{
    const QString sex = locate(uin) ? users()->text(QStringLiteral("Sex")) : QString();
    if (sex == u"Мужской" || sex == u"Женский")
        return sex;
    return QStringLiteral("Не указан");
}

bool UserDirectory::setStep(quint32 uin, const QString &step)
{
    return locate(uin) && users()->setValue(QStringLiteral("step"), step);
}

QString UserDirectory::stepOf(quint32 uin)
{
    return locate(uin) ? users()->text(QStringLiteral("step")) : QString();
}

bool UserDirectory::hasPoints(quint32 uin, qlonglong n)
{
    return locate(uin) && users()->integer(QStringLiteral("points")) >= n;
}

bool UserDirectory::nickTaken(const QString &nick, bool caseSensitive)
{
    store::Table *t = users();
    if (!t)
        return false;
    QSqlQuery q(m_db.connection());
    if (caseSensitive) {
        q.prepare(QStringLiteral("SELECT 1 FROM \"Users\" WHERE \"Nick\" = ? LIMIT 1"));
        q.addBindValue(nick);
        return q.exec() && q.next();
    }
    // SQLite lowers only ASCII letters, so Cyrillic nicks are compared here.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT \"Nick\" FROM \"Users\"")))
        return false;
    const QString wanted = nick.toLower();
    while (q.next()) {
        if (q.value(0).toString().toLower() == wanted)
            return true;
    }
    return false;
}

void UserDirectory::deleteUser(quint32 uin)
{
    if (locate(uin))
        users()->remove();
}

bool UserDirectory::inGroupList(quint32 uin, const QString &list)
{
    if (!locate(uin))
        return false;
    const QString group = users()->text(QStringLiteral("Group"));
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
    store::Table *groups = table("Groups");
    if (!groups)
        return 0;
    return int(groups->lookup(QStringLiteral("GName"), groupName, QStringLiteral("ID")).toLongLong());
}

QString UserDirectory::formatUserName(quint32 uin, NameContext context)
{
    if (!locate(uin))
        return {};
    store::Table *t = users();
    const QString nick = t->text(QStringLiteral("Nick"));
    const QString id = t->text(QStringLiteral("ID"));
    const QString level = t->text(QStringLiteral("level"));
    const bool vip = t->boolean(QStringLiteral("asvip"));
    const QString groupName = t->text(QStringLiteral("Group"));
    const QString sex = t->text(QStringLiteral("Sex"));
    const bool married = t->integer(QStringLiteral("Maritalstatus")) == 1;
    const quint32 spouseUin = quint32(t->integer(QStringLiteral("spouse")));

    store::Table *groups = table("Groups");
    const QString symbol =
        groups ? groups->lookup(QStringLiteral("GName"), groupName, QStringLiteral("GSymbol")).toString() : QString();

    store::Table *settings = table("Settings");
    const int type = settings ? int(settings->integer(QStringLiteral("TypeFormatNick"))) : 0;
    if (type != 1) {
        const int index = settings ? int(settings->integer(QStringLiteral("UserNameFormatChat"))) : 3;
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
        const QVariant spouseNick = t->lookup(QStringLiteral("UIN"), qlonglong(spouseUin), QStringLiteral("Nick"));
        const QVariant spouseId = t->lookup(QStringLiteral("UIN"), qlonglong(spouseUin), QStringLiteral("ID"));
        spouseText = (sex == u"Мужской" ? QStringLiteral("Жена ") : QStringLiteral("Муж ")) + spouseNick.toString()
                     + QStringLiteral(" [") + spouseId.toString() + u']';
    }
    QString out = context == NameContext::RoomList ? m_roomListTemplate
                                                   : (settings ? settings->text(QStringLiteral("CustomFormatNick"))
                                                               : QString());
    out.replace(QStringLiteral("%uin%"), QString::number(uin));
    out.replace(QStringLiteral("%nick%"), nick);
    out.replace(QStringLiteral("%id%"), id);
    out.replace(QStringLiteral("%lvl%"), level);
    out.replace(QStringLiteral("%spouse%"), spouseText);
    out.replace(QStringLiteral("%vip%"), vip ? QStringLiteral("*VIP*") : QString());
    out.replace(QStringLiteral("%group%"), groups ? symbol : QStringLiteral("-N/A-"));
    return out;
}

int UserDirectory::nextId()
{
    store::Table *t = users();
    if (!t)
        return 1;
    QSqlQuery q(m_db.connection());
    if (q.exec(QStringLiteral("SELECT MAX(\"ID\") FROM \"Users\"")) && q.next() && !q.value(0).isNull())
        return q.value(0).toInt() + 1;
    return 1;
}

} // namespace mervok::users
