#include "bot/store/schema.h"

namespace mervok::store {

namespace {

// One compact line per table: name:type pairs, where I Integer, T Text, M Memo, B Yes/No,
// D Date/Time, A AutoNumber.
QList<ColumnDef> parseColumns(const QStringList &entries)
{
    QList<ColumnDef> columns;
    for (const QString &entry : entries) {
        const qsizetype colon = entry.lastIndexOf(u':');
        ColumnDef def;
        def.name = entry.left(colon);
        switch (entry.at(colon + 1).unicode()) {
        case 'I': def.type = ColumnType::Integer; break;
        case 'M': def.type = ColumnType::Memo; break;
        case 'B': def.type = ColumnType::YesNo; break;
        case 'D': def.type = ColumnType::DateTime; break;
        case 'A': def.type = ColumnType::AutoNumber; break;
        default: def.type = ColumnType::Text; break;
        }
        columns.append(def);
    }
    return columns;
}

QStringList withType(const QStringList &names, const QString &type)
{
    QStringList out;
    for (const QString &n : names)
        out.append(n + u':' + type);
    return out;
}

const QStringList kRightsFirst = {
    QStringLiteral("canBan"),        QStringLiteral("canKick"),          QStringLiteral("canNews"),
    QStringLiteral("canPrivateAccess"), QStringLiteral("canHideMode"),   QStringLiteral("canEditUserInfo"),
    QStringLiteral("canChangeComands"), QStringLiteral("canEditBotInfo"), QStringLiteral("canChangeStatusICQ"),
    QStringLiteral("canCreateRoom"), QStringLiteral("canEditRoom"),      QStringLiteral("canDeleteRoom"),
    QStringLiteral("canEditRules"),  QStringLiteral("canSymbolsOnNick"), QStringLiteral("canNoADS"),
};

QList<TableDef> buildTables()
{
    QList<TableDef> tables;

    QStringList users = {"ID:I", "UIN:I", "Nick:T", "Room:I", "Group:T", "age:I", "Sex:T", "City:T", "level:I",
                         "Rate:I", "points:I", "Ban:B", "Additional:T", "lastRoom:I", "lastOnline:D", "RegDate:D",
                         "asvip:B", "lastmsg:T"};
    users += withType(kRightsFirst, QStringLiteral("B"));
    users += QStringList{"Mute:B", "canAddJokes:B", "step:T", "username:T", "usersurname:T", "url:T", "OnlineTime:I",
                         "profession:T", "Salary:I", "BanReason:T", "Maritalstatus:I", "spouse:I", "canWedding:B",
                         "lastJoke:I", "jokeCategory:T", "nickhistory:T", "canDeleteFromChat:B", "canEditNews:B",
                         "canDelNews:B", "canViewOwnerProfile:B", "canViewStat:B", "HideMode:B", "BDate:D",
                         "ParentICQ:I", "MsgCount:I", "MsgHighPrioritet:B", "canWatchUsers:B"};
    tables.append({QStringLiteral("Users"), parseColumns(users), {"UIN", "ID", "Nick", "Room"}});

    tables.append({QStringLiteral("Settings"),
                   parseColumns({"Bot Password:T",
                                 "Bot Name:T",
                                 "Bot Discreption:T",
                                 "Admin UIN:I",
                                 "Admin Nick:T",
                                 "BlackList:M",
                                 "AbortNicknames:M",
                                 "MaxEvents:I",
                                 "SafeEnter:B",
                                 "SendTyping:B",
                                 "PlainText:B",
                                 "Autorization:B",
                                 "OfflineMsg:B",
                                 "eBotInfo:B",
                                 "eOnline:B",
                                 "eRules:B",
                                 "eProfile:B",
                                 "eUser:B",
                                 "eEditUserInfo:B",
                                 "eRenameNick:B",
                                 "ePrivate:B",
                                 "eReg:B",
                                 "SendWarnCmdNA:B",
                                 "sNeedReg:T",
                                 "sNeedEnter:T",
                                 "sExit:T",
                                 "sEnter:T",
                                 "sReg:T",
                                 "sBan:T",
                                 "sProfile:T",
                                 "sBotOff:T",
                                 "sUnban:T",
                                 "sAccess:T",
                                 "sNoNeedReg:T",
                                 "sHelpHeader:T",
                                 "sBotAdded:T",
                                 "sAutorize:T",
                                 "sAntiFlood:T",
                                 "sJoke:T",
                                 "sUserNoFound:T",
                                 "sCmdNA:T",
                                 "lastID:I",
                                 "UserNameFormatChat:I",
                                 "UserNameFormatBot:I",
                                 "MsgSender:I",
                                 "Nicknamemin:I",
                                 "Nicknamemax:I",
                                 "sNickDont:T",
                                 "sBlackList:T",
                                 "WordFilter:B",
                                 "FilterReplace:B",
                                 "FilterChangeRate:B",
                                 "FilterChangeRateValue:I",
                                 "StayOnTop:B",
                                 "SendMsgBL:B",
                                 "FilterReplaceText:T",
                                 "ShopName:T",
                                 "IgnoreSymbols:M",
                                 "LimitRooms:I",
                                 "NoSymbolsOnRoomName:B",
                                 "MaxLengthMsg:I",
                                 "SetLengthMsg:B",
                                 "eSendPoints:B",
                                 "sendallenteruser:B",
                                 "DefaultGroup:T",
                                 "SendAllRenameUserNick:B",
                                 "SendAllKickUser:B",
                                 "Bot UIN:I",
                                 "SymbolInMsg:T",
                                 "TextForRepeatMsg:T",
                                 "TypeFormatNick:I",
                                 "CustomFormatNick:T",
                                 "sRegStep2:T",
                                 "sRegStep3:T",
                                 "sRegStep4:T",
                                 "sRegStep5:T",
                                 "sRegStep6:T",
                                 "sRegFullComplete:T",
                                 "CustomAnketa:M",
                                 "CustomOwnerAnketa:M",
                                 "SendAllRenameUserNickByModer:B",
                                 "sHeaderOnlineList:T",
                                 "SendMsgChangeGroup:B",
                                 "UseFilterCase:B",
                                 "KickUserFilter:B",
                                 "sAutoKickMsg:T",
                                 "RegStepMode:B",
                                 "CustomRoomName:T",
                                 "RoomNameType:I",
                                 "CustomRoomInfo:M",
                                 "AutoKickDeActive:B",
                                 "AutoKickMin:I",
                                 "ReplaceIDtoNickinMsg:B",
                                 "PauseIn:I",
                                 "PauseOut:I",
                                 "ShowBanReason:B",
                                 "AddDateInReport:B",
                                 "TypeReport:I",
                                 "eCompliant:B"}),
                   {}});

    tables.append({QStringLiteral("Shop"),
                   parseColumns({"levelUp:I", "vipStatus:I", "rateup:I", "changenick:I", "symbolsonnick:I",
                                 "createroom:I", "noads:I", "addjokes:I"}),
                   {}});

    tables.append({QStringLiteral("Rooms"),
                   parseColumns({"ID:I", "roomName:T", "roomDiscreption:T", "maxpeoples:I", "authorroom:T",
                                 "datecreated:D", "access:I", "asvip:B", "enabled:B", "roompassword:T", "messages:M",
                                 "icon:I", "moderator:T", "StartMsg:M", "roomType:I", "feedbackUIN:I",
                                 "feedbackSaveHistory:B"}),
                   {"ID", "roomName"}});

    QStringList commands = withType(
        {"help", "registration", "enter", "exit", "botinfo", "profile", "edituserinfo", "onlinecount",
         "userprofile", "renamenick", "browserooms", "changeroom", "createroom", "votepoll", "sendprivatemsg",
         "browsepoll", "rules", "joke", "addjoke", "EditstatusICQ", "admhelp", "EditxstatusICQ",
         "EditxstatusICQtext", "ban", "unban", "kick", "renameothernick", "setrate", "deleteroom", "shop",
         "browsegames", "browsesettings", "browsenotes", "browsemyshopitems", "browseforums", "sendpoints", "mute",
         "roomabout", "addpoints", "jokerate", "inviteinroom", "admsetlvl", "admsetrate", "editroomname",
         "asendnews", "editusername", "editusersurname", "editusersex", "editusercity", "editusersite",
         "edituserage", "edituseradditional", "editaccessban", "editaccesskick", "editaccessedituser",
         "editaccessprivate", "editaccessstatusicq", "editaccessnews", "editaccessroomcreate",
         "editaccessroomedit", "editaccessroomdelete", "editaccessjokeadd", "editusersymbols", "editrules",
         "addcompliant", "weddusers", "unweddusers", "jokelike", "invitepeoples", "browsejokes", "browseshops",
         "buyaddjokes", "shownickhistory", "findusers", "shownews", "addnewstolist", "delnewsfromlist",
         "delfromusers", "invisibleenter", "editnews", "showmail"},
        QStringLiteral("T"));
    commands += QStringList{"ID:A", "showtopactiveusers:T", "watchuser:T", "showadmins:T", "admeditgroupforuser:T",
                            "showonlineuserlist:T"};
    tables.append({QStringLiteral("Commands"), parseColumns(commands), {}});

    tables.append({QStringLiteral("Jokes"),
                   parseColumns({"ID:I", "JokeText:M", "Category:T", "Author:T", "AddDate:D", "Rate:I"}),
                   {"ID"}});

    QStringList groups = {"ID:A", "GName:T", "GSymbol:T", "GDiscreption:T"};
    groups += withType(kRightsFirst, QStringLiteral("B"));
    groups += QStringList{"Icon:I",         "canAddJokes:B", "canWedding:B",          "canDeleteFromChat:B",
                          "canEditNews:B",  "canDelNews:B",  "canViewOwnerProfile:B", "canViewStat:B",
                          "canWatchUsers:B"};
    tables.append({QStringLiteral("Groups"), parseColumns(groups), {"GName"}});

    return tables;
}

} // namespace

const QList<TableDef> &Schema::tables()
{
    // Order: Users, Settings, Shop, Rooms, Commands, Jokes, Groups, as the start-up opens them.
    static const QList<TableDef> all = buildTables();
    return all;
}

const TableDef *Schema::table(const QString &name)
{
    for (const TableDef &t : tables()) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QString Schema::sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::YesNo: return QStringLiteral("INTEGER");
    case ColumnType::Text: return QStringLiteral("TEXT");
    case ColumnType::Memo: return QStringLiteral("LONGTEXT"); // text affinity, told apart from Text
    case ColumnType::DateTime: return QStringLiteral("DATETIME");
    case ColumnType::AutoNumber: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    return QStringLiteral("TEXT");
}

ColumnType Schema::typeFromSql(const QString &declared, bool autoIncrement)
{
    const QString d = declared.toUpper();
    if (autoIncrement)
        return ColumnType::AutoNumber;
    if (d.startsWith(u"BOOL") || d == u"YESNO")
        return ColumnType::YesNo;
    if (d.contains(u"INT"))
        return ColumnType::Integer;
    if (d.startsWith(u"MEMO") || d.startsWith(u"LONGTEXT"))
        return ColumnType::Memo;
    if (d.startsWith(u"DATE") || d.startsWith(u"TIME"))
        return ColumnType::DateTime;
    return ColumnType::Text;
}

QString Schema::quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QStringList Schema::createStatements(const TableDef &table)
{
    QStringList columns;
    for (const ColumnDef &c : table.columns) {
        // Yes/No columns are declared BOOLEAN: SQLite stores them as INTEGER 0/1 (numeric affinity)
        // and the declared type lets a listing tell them apart from Integer columns.
        QString type = c.type == ColumnType::YesNo ? QStringLiteral("BOOLEAN") : sqlType(c.type);
        if (c.type == ColumnType::Text)
            type = QStringLiteral("VARCHAR(255)");
        columns.append(quoted(c.name) + u' ' + type);
    }
    QStringList statements;
    statements.append(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table.name), columns.join(QStringLiteral(", "))));
    for (const QString &col : table.indexedColumns) {
        statements.append(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                              .arg(quoted(QStringLiteral("idx_%1_%2").arg(table.name, col)), quoted(table.name),
                                   quoted(col)));
    }
    return statements;
}

const QStringList &Schema::rightsColumns()
{
    static const QStringList all = [] {
        QStringList r = kRightsFirst;
        r += QStringList{"canAddJokes", "canWedding", "canDeleteFromChat", "canEditNews", "canDelNews",
                         "canViewOwnerProfile", "canViewStat", "canWatchUsers"};
        return r;
    }();
    return all;
}

} // namespace mervok::store
