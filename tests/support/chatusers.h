#pragma once
// The users the chat tests write into a data folder's database before the real program starts:
// registered, outside the chat, with nothing special about them; a test names only what differs.

#include <QString>

#include "bot/store/columns.h"
#include "bot/store/rows.h"

namespace mervok::tests {

inline store::Values registeredUser(quint32 uin, int id, const QString &nick, const store::Values &more = {})
{
    using store::Users;
    store::Values v = {{Users::ID, id},         {Users::UIN, qlonglong(uin)},
                       {Users::Nick, nick},     {Users::Room, -1},
                       {Users::Group, QStringLiteral("Пользователи")},
                       {Users::step, "nil"},    {Users::lastmsg, "-"},
                       {Users::MsgCount, 0},    {Users::Ban, false},
                       {Users::Mute, false},    {Users::Sex, QStringLiteral("Мужской")},
                       {Users::level, 1},       {Users::points, 0},
                       {Users::HideMode, false}, {Users::OnlineTime, 0},
                       {Users::BanReason, QStringLiteral("Не указана")}};
    for (const auto &[column, value] : more)
        store::setValue(v, column, value);
    return v;
}

} // namespace mervok::tests
