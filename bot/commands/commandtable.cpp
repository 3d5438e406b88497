#include "bot/commands/commandtable.h"

#include <QHash>

namespace mervok::commands {

namespace {

struct Row
{
    const char *column;
    const char *description; // nullptr: the column name is the description
    CommandAccess access;
    const char *right;
    const char *enableSwitch;
    bool hasAction;
};

constexpr CommandAccess Every = CommandAccess::EveryUser;
constexpr CommandAccess Chat = CommandAccess::InChat;

// Addpoints, inviteinroom and admeditgroupforuser need a moderator without naming a right; editing
// other users' data is the closest right the rights columns have.
constexpr const char *kModerator = "canEditUserInfo";
// Moving a user into one's room takes him out of his own, as a kick does.
constexpr const char *kMover = "canKick";

// In column order; the position is the command number.
const Row kRows[CommandTable::kColumnCount] = {
    {"help", "Вывод справки", Every, "", "", true},
    {"registration", "Регистрация в чате", Every, "", "eReg", true},
    {"enter", "Вход в чат", Every, "", "", true},
    {"exit", "Выход из чата", Chat, "", "", true},
    {"botinfo", "Информация о боте", Every, "canViewStat", "eBotInfo", true},
    {"profile", "Просмотр своей анкеты", Every, "", "eProfile", true},
    {"edituserinfo", "Изменение своей анкеты", Chat, "", "eEditUserInfo", true},
    {"onlinecount", "Список пользователей онлайн", Chat, "", "eOnline", true},
    {"userprofile", "Профиль выбранного пользователя", Chat, "canViewOwnerProfile", "eUser", true},
    {"renamenick", "Смена ника", Chat, "", "eRenameNick", true},
    {"browserooms", "Обзор комнат", Chat, "", "", true},
    {"changeroom", "Смена комнаты", Chat, "", "", true},
    {"createroom", "Создание комнаты", Chat, "canCreateRoom", "", true},
    {"votepoll", "Проголосовать в опросе", Chat, "", "", true},
    {"sendprivatemsg", "Отправить личное сообщение", Chat, "", "ePrivate", true},
    {"browsepoll", "Обзор опросов", Chat, "", "", true},
    {"rules", "Просмотр правил чата", Chat, "", "eRules", true},
    {"joke", "Случайный анекдот", Chat, "", "", true},
    {"addjoke", "Добавить анекдот", Chat, "canAddJokes", "", true},
    {"EditstatusICQ", nullptr, Chat, "canChangeStatusICQ", "", true},
    {"admhelp", nullptr, Chat, "", "", true},
    {"EditxstatusICQ", nullptr, Chat, "canChangeStatusICQ", "", true},
    {"EditxstatusICQtext", nullptr, Chat, "canChangeStatusICQ", "", true},
    {"ban", nullptr, Chat, "canBan", "", true},
    {"unban", nullptr, Chat, "canBan", "", true},
    {"kick", nullptr, Chat, "canKick", "", true},
    {"renameothernick", nullptr, Chat, "canEditUserInfo", "", true},
    {"setrate", nullptr, Chat, "canEditUserInfo", "", true},
    {"deleteroom", "Удалить комнату", Chat, "canDeleteRoom", "", true},
    {"shop", nullptr, Chat, "", "", true},
    {"browsegames", nullptr, Chat, "", "", true},
    {"browsesettings", nullptr, Chat, "canEditBotInfo", "", true},
    {"browsenotes", "Обзор заметок", Chat, "", "", true},
    {"browsemyshopitems", "Список моих предметов", Chat, "", "", true},
    {"browseforums", "Войти в форум", Chat, "", "", false},
    {"sendpoints", nullptr, Chat, "", "eSendPoints", true},
    {"mute", nullptr, Chat, "canBan", "", true},
    {"roomabout", nullptr, Chat, "", "", true},
    {"addpoints", nullptr, Chat, kModerator, "", true},
    {"jokerate", nullptr, Chat, "", "", false},
    {"inviteinroom", nullptr, Chat, kMover, "", true},
    {"admsetlvl", nullptr, Chat, "", "", false},
    {"admsetrate", nullptr, Chat, "", "", false},
    {"editroomname", nullptr, Chat, "canEditRoom", "", true},
    {"asendnews", nullptr, Chat, "canNews", "", true},
    {"editusername", nullptr, Chat, "canEditUserInfo", "", true},
    {"editusersurname", nullptr, Chat, "canEditUserInfo", "", true},
    {"editusersex", nullptr, Chat, "canEditUserInfo", "", true},
    {"editusercity", nullptr, Chat, "canEditUserInfo", "", true},
    {"editusersite", nullptr, Chat, "canEditUserInfo", "", true},
    {"edituserage", nullptr, Chat, "canEditUserInfo", "", true},
    {"edituseradditional", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccessban", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccesskick", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccessedituser", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccessprivate", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccessstatusicq", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccessnews", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccessroomcreate", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccessroomedit", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccessroomdelete", nullptr, Chat, "canEditUserInfo", "", true},
    {"editaccessjokeadd", nullptr, Chat, "canEditUserInfo", "", true},
    {"editusersymbols", nullptr, Chat, "canEditUserInfo", "", true},
    {"editrules", "Изменить правила чата", Chat, "canEditRules", "", true},
    {"addcompliant", "Добавить жалобу", Every, "", "eCompliant", true},
    {"weddusers", "Поженить выбранных пользователей", Chat, "canWedding", "", true},
    {"unweddusers", "Развести выбранных пользователей", Chat, "canWedding", "", true},
    {"jokelike", "Оценить анекдот", Chat, "", "", true},
    {"invitepeoples", "Пригласить людей в чат", Chat, "", "", true},
    {"browsejokes", "Просмотр анекдотов", Chat, "", "", true},
    {"browseshops", "Обзор магазинов", Chat, "", "", true},
    {"buyaddjokes", "Покупка возможности добавлять анекдоты в БД", Chat, "", "", false},
    {"shownickhistory", "Показать историю ника", Chat, "", "", true},
    {"findusers", "Поиск пользователей", Chat, "", "", true},
    {"shownews", "Показать список новостей", Chat, "", "", true},
    {"addnewstolist", "Добавление новости в список", Chat, "canNews", "", true},
    {"delnewsfromlist", "Удаление новости из списка", Chat, "canDelNews", "", true},
    {"delfromusers", "Удалить свою анкету", Chat, "canDeleteFromChat", "", true},
    {"invisibleenter", "Невидимый вход", Every, "canHideMode", "", true},
    {"editnews", "Редактировать новости", Chat, "canEditNews", "", true},
    {"showmail", "Показать почту", Chat, "", "", true},
    {"ID", nullptr, CommandAccess::NotCommand, "", "", false},
    {"showtopactiveusers", "Показать список TOP пользователей", Chat, "", "", true},
    {"watchuser", "Следить за пользователем", Chat, "canWatchUsers", "", true},
    {"showadmins", "Просмотр списка администраторов", Chat, "", "", true},
    {"admeditgroupforuser", "Изменение группы пользователя", Chat, kModerator, "", true},
    {"showonlineuserlist", "Список пользователей онлайн", Chat, "", "", true},
};

QList<CommandInfo> buildTable()
{
    QList<CommandInfo> table;
    table.reserve(CommandTable::kColumnCount);
    for (int i = 0; i < CommandTable::kColumnCount; ++i) {
        const Row &row = kRows[i];
        CommandInfo info;
        info.number = i;
        info.column = QString::fromUtf8(row.column);
        info.description = row.description ? QString::fromUtf8(row.description) : info.column;
        info.access = row.access;
        info.right = QString::fromUtf8(row.right);
        info.enableSwitch = QString::fromUtf8(row.enableSwitch);
        info.hasAction = row.hasAction;
        table.append(info);
    }
    return table;
}

} // namespace

const QList<CommandInfo> &CommandTable::all()
{
    static const QList<CommandInfo> table = buildTable();
    return table;
}

const CommandInfo *CommandTable::byNumber(int number)
{
    if (number < 0 || number >= kColumnCount)
        return nullptr;
    return &all()[number];
}

const CommandInfo &CommandTable::of(Command command)
{
    return all()[static_cast<int>(command)];
}

const CommandInfo *CommandTable::byColumn(const QString &column)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> byName;
        for (const CommandInfo &info : all())
            byName.insert(info.column.toLower(), info.number);
        return byName;
    }();
    const auto it = index.constFind(column.toLower());
    return it == index.constEnd() ? nullptr : &all()[*it];
}

QString CommandTable::moderatorRight()
{
    return QString::fromUtf8(kModerator);
}

} // namespace mervok::commands
