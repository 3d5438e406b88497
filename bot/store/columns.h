#pragma once
// The seven tables of the bot's database and every column in its order with its storage type,
// declared once: features name a column as Users::Nick or Settings::BotName, so a misspelling does
// not compile, and the schema that creates and checks a database is built from these lists.

#include <QString>

namespace mervok::store {

enum class ColumnType { Integer, Text, Memo, YesNo, DateTime, AutoNumber };

enum class TableId : unsigned char { Users, Settings, Shop, Rooms, Commands, Jokes, Groups };

struct Column
{
    TableId table;
    const char *name; // exactly as the database spells it
    ColumnType type;

    QString qname() const { return QString::fromLatin1(name); }
    bool isValid() const { return name != nullptr; }
};

// Tables in the order the bot opens them at start-up.
struct Users
{
    static constexpr TableId table = TableId::Users;
    static constexpr const char *name = "Users";
    static constexpr Column ID{TableId::Users, "ID", ColumnType::Integer};
    static constexpr Column UIN{TableId::Users, "UIN", ColumnType::Integer};
    static constexpr Column Nick{TableId::Users, "Nick", ColumnType::Text};
    static constexpr Column Room{TableId::Users, "Room", ColumnType::Integer};
    static constexpr Column Group{TableId::Users, "Group", ColumnType::Text};
    static constexpr Column age{TableId::Users, "age", ColumnType::Integer};
    static constexpr Column Sex{TableId::Users, "Sex", ColumnType::Text};
    static constexpr Column City{TableId::Users, "City", ColumnType::Text};
    static constexpr Column level{TableId::Users, "level", ColumnType::Integer};
    static constexpr Column Rate{TableId::Users, "Rate", ColumnType::Integer};
    static constexpr Column points{TableId::Users, "points", ColumnType::Integer};
    static constexpr Column Ban{TableId::Users, "Ban", ColumnType::YesNo};
    static constexpr Column Additional{TableId::Users, "Additional", ColumnType::Text};
    static constexpr Column lastRoom{TableId::Users, "lastRoom", ColumnType::Integer};
    static constexpr Column lastOnline{TableId::Users, "lastOnline", ColumnType::DateTime};
    static constexpr Column RegDate{TableId::Users, "RegDate", ColumnType::DateTime};
    static constexpr Column asvip{TableId::Users, "asvip", ColumnType::YesNo};
    static constexpr Column lastmsg{TableId::Users, "lastmsg", ColumnType::Text};
    static constexpr Column canBan{TableId::Users, "canBan", ColumnType::YesNo};
    static constexpr Column canKick{TableId::Users, "canKick", ColumnType::YesNo};
    static constexpr Column canNews{TableId::Users, "canNews", ColumnType::YesNo};
    static constexpr Column canPrivateAccess{TableId::Users, "canPrivateAccess", ColumnType::YesNo};
    static constexpr Column canHideMode{TableId::Users, "canHideMode", ColumnType::YesNo};
    static constexpr Column canEditUserInfo{TableId::Users, "canEditUserInfo", ColumnType::YesNo};
    static constexpr Column canChangeComands{TableId::Users, "canChangeComands", ColumnType::YesNo};
    static constexpr Column canEditBotInfo{TableId::Users, "canEditBotInfo", ColumnType::YesNo};
    static constexpr Column canChangeStatusICQ{TableId::Users, "canChangeStatusICQ", ColumnType::YesNo};
    static constexpr Column canCreateRoom{TableId::Users, "canCreateRoom", ColumnType::YesNo};
    static constexpr Column canEditRoom{TableId::Users, "canEditRoom", ColumnType::YesNo};
    static constexpr Column canDeleteRoom{TableId::Users, "canDeleteRoom", ColumnType::YesNo};
    static constexpr Column canEditRules{TableId::Users, "canEditRules", ColumnType::YesNo};
    static constexpr Column canSymbolsOnNick{TableId::Users, "canSymbolsOnNick", ColumnType::YesNo};
    static constexpr Column canNoADS{TableId::Users, "canNoADS", ColumnType::YesNo};
    static constexpr Column Mute{TableId::Users, "Mute", ColumnType::YesNo};
    static constexpr Column canAddJokes{TableId::Users, "canAddJokes", ColumnType::YesNo};
    static constexpr Column step{TableId::Users, "step", ColumnType::Text};
    static constexpr Column username{TableId::Users, "username", ColumnType::Text};
    static constexpr Column usersurname{TableId::Users, "usersurname", ColumnType::Text};
    static constexpr Column url{TableId::Users, "url", ColumnType::Text};
    static constexpr Column OnlineTime{TableId::Users, "OnlineTime", ColumnType::Integer};
    static constexpr Column profession{TableId::Users, "profession", ColumnType::Text};
    static constexpr Column Salary{TableId::Users, "Salary", ColumnType::Integer};
    static constexpr Column BanReason{TableId::Users, "BanReason", ColumnType::Text};
    static constexpr Column Maritalstatus{TableId::Users, "Maritalstatus", ColumnType::Integer};
    static constexpr Column spouse{TableId::Users, "spouse", ColumnType::Integer};
    static constexpr Column canWedding{TableId::Users, "canWedding", ColumnType::YesNo};
    static constexpr Column lastJoke{TableId::Users, "lastJoke", ColumnType::Integer};
    static constexpr Column jokeCategory{TableId::Users, "jokeCategory", ColumnType::Text};
    static constexpr Column nickhistory{TableId::Users, "nickhistory", ColumnType::Text};
    static constexpr Column canDeleteFromChat{TableId::Users, "canDeleteFromChat", ColumnType::YesNo};
    static constexpr Column canEditNews{TableId::Users, "canEditNews", ColumnType::YesNo};
    static constexpr Column canDelNews{TableId::Users, "canDelNews", ColumnType::YesNo};
    static constexpr Column canViewOwnerProfile{TableId::Users, "canViewOwnerProfile", ColumnType::YesNo};
    static constexpr Column canViewStat{TableId::Users, "canViewStat", ColumnType::YesNo};
    static constexpr Column HideMode{TableId::Users, "HideMode", ColumnType::YesNo};
    static constexpr Column BDate{TableId::Users, "BDate", ColumnType::DateTime};
    static constexpr Column ParentICQ{TableId::Users, "ParentICQ", ColumnType::Integer};
    static constexpr Column MsgCount{TableId::Users, "MsgCount", ColumnType::Integer};
    static constexpr Column MsgHighPrioritet{TableId::Users, "MsgHighPrioritet", ColumnType::YesNo};
    static constexpr Column canWatchUsers{TableId::Users, "canWatchUsers", ColumnType::YesNo};

    static constexpr Column all[] = {
        ID, UIN, Nick, Room, Group, age, Sex, City, level, Rate, points, Ban, Additional, lastRoom, lastOnline,
        RegDate, asvip, lastmsg, canBan, canKick, canNews, canPrivateAccess, canHideMode, canEditUserInfo,
        canChangeComands, canEditBotInfo, canChangeStatusICQ, canCreateRoom, canEditRoom, canDeleteRoom,
        canEditRules, canSymbolsOnNick, canNoADS, Mute, canAddJokes, step, username, usersurname, url, OnlineTime,
        profession, Salary, BanReason, Maritalstatus, spouse, canWedding, lastJoke, jokeCategory, nickhistory,
        canDeleteFromChat, canEditNews, canDelNews, canViewOwnerProfile, canViewStat, HideMode, BDate, ParentICQ,
        MsgCount, MsgHighPrioritet, canWatchUsers,
    };
};

struct Settings
{
    static constexpr TableId table = TableId::Settings;
    static constexpr const char *name = "Settings";
    static constexpr Column BotPassword{TableId::Settings, "Bot Password", ColumnType::Text};
    static constexpr Column BotName{TableId::Settings, "Bot Name", ColumnType::Text};
    static constexpr Column BotDiscreption{TableId::Settings, "Bot Discreption", ColumnType::Text};
    static constexpr Column AdminUIN{TableId::Settings, "Admin UIN", ColumnType::Integer};
    static constexpr Column AdminNick{TableId::Settings, "Admin Nick", ColumnType::Text};
    static constexpr Column BlackList{TableId::Settings, "BlackList", ColumnType::Memo};
    static constexpr Column AbortNicknames{TableId::Settings, "AbortNicknames", ColumnType::Memo};
    static constexpr Column MaxEvents{TableId::Settings, "MaxEvents", ColumnType::Integer};
    static constexpr Column SafeEnter{TableId::Settings, "SafeEnter", ColumnType::YesNo};
    static constexpr Column SendTyping{TableId::Settings, "SendTyping", ColumnType::YesNo};
    static constexpr Column PlainText{TableId::Settings, "PlainText", ColumnType::YesNo};
    static constexpr Column Autorization{TableId::Settings, "Autorization", ColumnType::YesNo};
    static constexpr Column OfflineMsg{TableId::Settings, "OfflineMsg", ColumnType::YesNo};
    static constexpr Column eBotInfo{TableId::Settings, "eBotInfo", ColumnType::YesNo};
    static constexpr Column eOnline{TableId::Settings, "eOnline", ColumnType::YesNo};
    static constexpr Column eRules{TableId::Settings, "eRules", ColumnType::YesNo};
    static constexpr Column eProfile{TableId::Settings, "eProfile", ColumnType::YesNo};
    static constexpr Column eUser{TableId::Settings, "eUser", ColumnType::YesNo};
    static constexpr Column eEditUserInfo{TableId::Settings, "eEditUserInfo", ColumnType::YesNo};
    static constexpr Column eRenameNick{TableId::Settings, "eRenameNick", ColumnType::YesNo};
    static constexpr Column ePrivate{TableId::Settings, "ePrivate", ColumnType::YesNo};
    static constexpr Column eReg{TableId::Settings, "eReg", ColumnType::YesNo};
    static constexpr Column SendWarnCmdNA{TableId::Settings, "SendWarnCmdNA", ColumnType::YesNo};
    static constexpr Column sNeedReg{TableId::Settings, "sNeedReg", ColumnType::Text};
    static constexpr Column sNeedEnter{TableId::Settings, "sNeedEnter", ColumnType::Text};
    static constexpr Column sExit{TableId::Settings, "sExit", ColumnType::Text};
    static constexpr Column sEnter{TableId::Settings, "sEnter", ColumnType::Text};
    static constexpr Column sReg{TableId::Settings, "sReg", ColumnType::Text};
    static constexpr Column sBan{TableId::Settings, "sBan", ColumnType::Text};
    static constexpr Column sProfile{TableId::Settings, "sProfile", ColumnType::Text};
    static constexpr Column sBotOff{TableId::Settings, "sBotOff", ColumnType::Text};
    static constexpr Column sUnban{TableId::Settings, "sUnban", ColumnType::Text};
    static constexpr Column sAccess{TableId::Settings, "sAccess", ColumnType::Text};
    static constexpr Column sNoNeedReg{TableId::Settings, "sNoNeedReg", ColumnType::Text};
    static constexpr Column sHelpHeader{TableId::Settings, "sHelpHeader", ColumnType::Text};
    static constexpr Column sBotAdded{TableId::Settings, "sBotAdded", ColumnType::Text};
    static constexpr Column sAutorize{TableId::Settings, "sAutorize", ColumnType::Text};
    static constexpr Column sAntiFlood{TableId::Settings, "sAntiFlood", ColumnType::Text};
    static constexpr Column sJoke{TableId::Settings, "sJoke", ColumnType::Text};
    static constexpr Column sUserNoFound{TableId::Settings, "sUserNoFound", ColumnType::Text};
    static constexpr Column sCmdNA{TableId::Settings, "sCmdNA", ColumnType::Text};
    static constexpr Column lastID{TableId::Settings, "lastID", ColumnType::Integer};
    static constexpr Column UserNameFormatChat{TableId::Settings, "UserNameFormatChat", ColumnType::Integer};
    static constexpr Column UserNameFormatBot{TableId::Settings, "UserNameFormatBot", ColumnType::Integer};
    static constexpr Column MsgSender{TableId::Settings, "MsgSender", ColumnType::Integer};
    static constexpr Column Nicknamemin{TableId::Settings, "Nicknamemin", ColumnType::Integer};
    static constexpr Column Nicknamemax{TableId::Settings, "Nicknamemax", ColumnType::Integer};
    static constexpr Column sNickDont{TableId::Settings, "sNickDont", ColumnType::Text};
    static constexpr Column sBlackList{TableId::Settings, "sBlackList", ColumnType::Text};
    static constexpr Column WordFilter{TableId::Settings, "WordFilter", ColumnType::YesNo};
    static constexpr Column FilterReplace{TableId::Settings, "FilterReplace", ColumnType::YesNo};
    static constexpr Column FilterChangeRate{TableId::Settings, "FilterChangeRate", ColumnType::YesNo};
    static constexpr Column FilterChangeRateValue{TableId::Settings, "FilterChangeRateValue", ColumnType::Integer};
    static constexpr Column StayOnTop{TableId::Settings, "StayOnTop", ColumnType::YesNo};
    static constexpr Column SendMsgBL{TableId::Settings, "SendMsgBL", ColumnType::YesNo};
    static constexpr Column FilterReplaceText{TableId::Settings, "FilterReplaceText", ColumnType::Text};
    static constexpr Column ShopName{TableId::Settings, "ShopName", ColumnType::Text};
    static constexpr Column IgnoreSymbols{TableId::Settings, "IgnoreSymbols", ColumnType::Memo};
    static constexpr Column LimitRooms{TableId::Settings, "LimitRooms", ColumnType::Integer};
    static constexpr Column NoSymbolsOnRoomName{TableId::Settings, "NoSymbolsOnRoomName", ColumnType::YesNo};
    static constexpr Column MaxLengthMsg{TableId::Settings, "MaxLengthMsg", ColumnType::Integer};
    static constexpr Column SetLengthMsg{TableId::Settings, "SetLengthMsg", ColumnType::YesNo};
    static constexpr Column eSendPoints{TableId::Settings, "eSendPoints", ColumnType::YesNo};
    static constexpr Column sendallenteruser{TableId::Settings, "sendallenteruser", ColumnType::YesNo};
    static constexpr Column DefaultGroup{TableId::Settings, "DefaultGroup", ColumnType::Text};
    static constexpr Column SendAllRenameUserNick{TableId::Settings, "SendAllRenameUserNick", ColumnType::YesNo};
    static constexpr Column SendAllKickUser{TableId::Settings, "SendAllKickUser", ColumnType::YesNo};
    static constexpr Column BotUIN{TableId::Settings, "Bot UIN", ColumnType::Integer};
    static constexpr Column SymbolInMsg{TableId::Settings, "SymbolInMsg", ColumnType::Text};
    static constexpr Column TextForRepeatMsg{TableId::Settings, "TextForRepeatMsg", ColumnType::Text};
    static constexpr Column TypeFormatNick{TableId::Settings, "TypeFormatNick", ColumnType::Integer};
    static constexpr Column CustomFormatNick{TableId::Settings, "CustomFormatNick", ColumnType::Text};
    static constexpr Column sRegStep2{TableId::Settings, "sRegStep2", ColumnType::Text};
    static constexpr Column sRegStep3{TableId::Settings, "sRegStep3", ColumnType::Text};
    static constexpr Column sRegStep4{TableId::Settings, "sRegStep4", ColumnType::Text};
    static constexpr Column sRegStep5{TableId::Settings, "sRegStep5", ColumnType::Text};
    static constexpr Column sRegStep6{TableId::Settings, "sRegStep6", ColumnType::Text};
    static constexpr Column sRegFullComplete{TableId::Settings, "sRegFullComplete", ColumnType::Text};
    static constexpr Column CustomAnketa{TableId::Settings, "CustomAnketa", ColumnType::Memo};
    static constexpr Column CustomOwnerAnketa{TableId::Settings, "CustomOwnerAnketa", ColumnType::Memo};
    static constexpr Column SendAllRenameUserNickByModer{TableId::Settings, "SendAllRenameUserNickByModer", ColumnType::YesNo};
    static constexpr Column sHeaderOnlineList{TableId::Settings, "sHeaderOnlineList", ColumnType::Text};
    static constexpr Column SendMsgChangeGroup{TableId::Settings, "SendMsgChangeGroup", ColumnType::YesNo};
    static constexpr Column UseFilterCase{TableId::Settings, "UseFilterCase", ColumnType::YesNo};
    static constexpr Column KickUserFilter{TableId::Settings, "KickUserFilter", ColumnType::YesNo};
    static constexpr Column sAutoKickMsg{TableId::Settings, "sAutoKickMsg", ColumnType::Text};
    static constexpr Column RegStepMode{TableId::Settings, "RegStepMode", ColumnType::YesNo};
    static constexpr Column CustomRoomName{TableId::Settings, "CustomRoomName", ColumnType::Text};
    static constexpr Column RoomNameType{TableId::Settings, "RoomNameType", ColumnType::Integer};
    static constexpr Column CustomRoomInfo{TableId::Settings, "CustomRoomInfo", ColumnType::Memo};
    static constexpr Column AutoKickDeActive{TableId::Settings, "AutoKickDeActive", ColumnType::YesNo};
    static constexpr Column AutoKickMin{TableId::Settings, "AutoKickMin", ColumnType::Integer};
    static constexpr Column ReplaceIDtoNickinMsg{TableId::Settings, "ReplaceIDtoNickinMsg", ColumnType::YesNo};
    static constexpr Column PauseIn{TableId::Settings, "PauseIn", ColumnType::Integer};
    static constexpr Column PauseOut{TableId::Settings, "PauseOut", ColumnType::Integer};
    static constexpr Column ShowBanReason{TableId::Settings, "ShowBanReason", ColumnType::YesNo};
    static constexpr Column AddDateInReport{TableId::Settings, "AddDateInReport", ColumnType::YesNo};
    static constexpr Column TypeReport{TableId::Settings, "TypeReport", ColumnType::Integer};
    static constexpr Column eCompliant{TableId::Settings, "eCompliant", ColumnType::YesNo};

    static constexpr Column all[] = {
        BotPassword, BotName, BotDiscreption, AdminUIN, AdminNick, BlackList, AbortNicknames, MaxEvents, SafeEnter,
        SendTyping, PlainText, Autorization, OfflineMsg, eBotInfo, eOnline, eRules, eProfile, eUser, eEditUserInfo,
        eRenameNick, ePrivate, eReg, SendWarnCmdNA, sNeedReg, sNeedEnter, sExit, sEnter, sReg, sBan, sProfile,
        sBotOff, sUnban, sAccess, sNoNeedReg, sHelpHeader, sBotAdded, sAutorize, sAntiFlood, sJoke, sUserNoFound,
        sCmdNA, lastID, UserNameFormatChat, UserNameFormatBot, MsgSender, Nicknamemin, Nicknamemax, sNickDont,
        sBlackList, WordFilter, FilterReplace, FilterChangeRate, FilterChangeRateValue, StayOnTop, SendMsgBL,
        FilterReplaceText, ShopName, IgnoreSymbols, LimitRooms, NoSymbolsOnRoomName, MaxLengthMsg, SetLengthMsg,
        eSendPoints, sendallenteruser, DefaultGroup, SendAllRenameUserNick, SendAllKickUser, BotUIN, SymbolInMsg,
        TextForRepeatMsg, TypeFormatNick, CustomFormatNick, sRegStep2, sRegStep3, sRegStep4, sRegStep5, sRegStep6,
        sRegFullComplete, CustomAnketa, CustomOwnerAnketa, SendAllRenameUserNickByModer, sHeaderOnlineList,
        SendMsgChangeGroup, UseFilterCase, KickUserFilter, sAutoKickMsg, RegStepMode, CustomRoomName, RoomNameType,
        CustomRoomInfo, AutoKickDeActive, AutoKickMin, ReplaceIDtoNickinMsg, PauseIn, PauseOut, ShowBanReason,
        AddDateInReport, TypeReport, eCompliant,
    };
};

struct Shop
{
    static constexpr TableId table = TableId::Shop;
    static constexpr const char *name = "Shop";
    static constexpr Column levelUp{TableId::Shop, "levelUp", ColumnType::Integer};
    static constexpr Column vipStatus{TableId::Shop, "vipStatus", ColumnType::Integer};
    static constexpr Column rateup{TableId::Shop, "rateup", ColumnType::Integer};
    static constexpr Column changenick{TableId::Shop, "changenick", ColumnType::Integer};
    static constexpr Column symbolsonnick{TableId::Shop, "symbolsonnick", ColumnType::Integer};
    static constexpr Column createroom{TableId::Shop, "createroom", ColumnType::Integer};
    static constexpr Column noads{TableId::Shop, "noads", ColumnType::Integer};
    static constexpr Column addjokes{TableId::Shop, "addjokes", ColumnType::Integer};

    static constexpr Column all[] = {
        levelUp, vipStatus, rateup, changenick, symbolsonnick, createroom, noads, addjokes,
    };
};

struct Rooms
{
    static constexpr TableId table = TableId::Rooms;
    static constexpr const char *name = "Rooms";
    static constexpr Column ID{TableId::Rooms, "ID", ColumnType::Integer};
    static constexpr Column roomName{TableId::Rooms, "roomName", ColumnType::Text};
    static constexpr Column roomDiscreption{TableId::Rooms, "roomDiscreption", ColumnType::Text};
    static constexpr Column maxpeoples{TableId::Rooms, "maxpeoples", ColumnType::Integer};
    static constexpr Column authorroom{TableId::Rooms, "authorroom", ColumnType::Text};
    static constexpr Column datecreated{TableId::Rooms, "datecreated", ColumnType::DateTime};
    static constexpr Column access{TableId::Rooms, "access", ColumnType::Integer};
    static constexpr Column asvip{TableId::Rooms, "asvip", ColumnType::YesNo};
    static constexpr Column enabled{TableId::Rooms, "enabled", ColumnType::YesNo};
    static constexpr Column roompassword{TableId::Rooms, "roompassword", ColumnType::Text};
    static constexpr Column messages{TableId::Rooms, "messages", ColumnType::Memo};
    static constexpr Column icon{TableId::Rooms, "icon", ColumnType::Integer};
    static constexpr Column moderator{TableId::Rooms, "moderator", ColumnType::Text};
    static constexpr Column StartMsg{TableId::Rooms, "StartMsg", ColumnType::Memo};
    static constexpr Column roomType{TableId::Rooms, "roomType", ColumnType::Integer};
    static constexpr Column feedbackUIN{TableId::Rooms, "feedbackUIN", ColumnType::Integer};
    static constexpr Column feedbackSaveHistory{TableId::Rooms, "feedbackSaveHistory", ColumnType::YesNo};

    static constexpr Column all[] = {
        ID, roomName, roomDiscreption, maxpeoples, authorroom, datecreated, access, asvip, enabled, roompassword,
        messages, icon, moderator, StartMsg, roomType, feedbackUIN, feedbackSaveHistory,
    };
};

struct Commands
{
    static constexpr TableId table = TableId::Commands;
    static constexpr const char *name = "Commands";
    static constexpr Column help{TableId::Commands, "help", ColumnType::Text};
    static constexpr Column registration{TableId::Commands, "registration", ColumnType::Text};
    static constexpr Column enter{TableId::Commands, "enter", ColumnType::Text};
    static constexpr Column exit{TableId::Commands, "exit", ColumnType::Text};
    static constexpr Column botinfo{TableId::Commands, "botinfo", ColumnType::Text};
    static constexpr Column profile{TableId::Commands, "profile", ColumnType::Text};
    static constexpr Column edituserinfo{TableId::Commands, "edituserinfo", ColumnType::Text};
    static constexpr Column onlinecount{TableId::Commands, "onlinecount", ColumnType::Text};
    static constexpr Column userprofile{TableId::Commands, "userprofile", ColumnType::Text};
    static constexpr Column renamenick{TableId::Commands, "renamenick", ColumnType::Text};
    static constexpr Column browserooms{TableId::Commands, "browserooms", ColumnType::Text};
    static constexpr Column changeroom{TableId::Commands, "changeroom", ColumnType::Text};
    static constexpr Column createroom{TableId::Commands, "createroom", ColumnType::Text};
    static constexpr Column votepoll{TableId::Commands, "votepoll", ColumnType::Text};
    static constexpr Column sendprivatemsg{TableId::Commands, "sendprivatemsg", ColumnType::Text};
    static constexpr Column browsepoll{TableId::Commands, "browsepoll", ColumnType::Text};
    static constexpr Column rules{TableId::Commands, "rules", ColumnType::Text};
    static constexpr Column joke{TableId::Commands, "joke", ColumnType::Text};
    static constexpr Column addjoke{TableId::Commands, "addjoke", ColumnType::Text};
    static constexpr Column EditstatusICQ{TableId::Commands, "EditstatusICQ", ColumnType::Text};
    static constexpr Column admhelp{TableId::Commands, "admhelp", ColumnType::Text};
    static constexpr Column EditxstatusICQ{TableId::Commands, "EditxstatusICQ", ColumnType::Text};
    static constexpr Column EditxstatusICQtext{TableId::Commands, "EditxstatusICQtext", ColumnType::Text};
    static constexpr Column ban{TableId::Commands, "ban", ColumnType::Text};
    static constexpr Column unban{TableId::Commands, "unban", ColumnType::Text};
    static constexpr Column kick{TableId::Commands, "kick", ColumnType::Text};
    static constexpr Column renameothernick{TableId::Commands, "renameothernick", ColumnType::Text};
    static constexpr Column setrate{TableId::Commands, "setrate", ColumnType::Text};
    static constexpr Column deleteroom{TableId::Commands, "deleteroom", ColumnType::Text};
    static constexpr Column shop{TableId::Commands, "shop", ColumnType::Text};
    static constexpr Column browsegames{TableId::Commands, "browsegames", ColumnType::Text};
    static constexpr Column browsesettings{TableId::Commands, "browsesettings", ColumnType::Text};
    static constexpr Column browsenotes{TableId::Commands, "browsenotes", ColumnType::Text};
    static constexpr Column browsemyshopitems{TableId::Commands, "browsemyshopitems", ColumnType::Text};
    static constexpr Column browseforums{TableId::Commands, "browseforums", ColumnType::Text};
    static constexpr Column sendpoints{TableId::Commands, "sendpoints", ColumnType::Text};
    static constexpr Column mute{TableId::Commands, "mute", ColumnType::Text};
    static constexpr Column roomabout{TableId::Commands, "roomabout", ColumnType::Text};
    static constexpr Column addpoints{TableId::Commands, "addpoints", ColumnType::Text};
    static constexpr Column jokerate{TableId::Commands, "jokerate", ColumnType::Text};
    static constexpr Column inviteinroom{TableId::Commands, "inviteinroom", ColumnType::Text};
    static constexpr Column admsetlvl{TableId::Commands, "admsetlvl", ColumnType::Text};
    static constexpr Column admsetrate{TableId::Commands, "admsetrate", ColumnType::Text};
    static constexpr Column editroomname{TableId::Commands, "editroomname", ColumnType::Text};
    static constexpr Column asendnews{TableId::Commands, "asendnews", ColumnType::Text};
    static constexpr Column editusername{TableId::Commands, "editusername", ColumnType::Text};
    static constexpr Column editusersurname{TableId::Commands, "editusersurname", ColumnType::Text};
    static constexpr Column editusersex{TableId::Commands, "editusersex", ColumnType::Text};
    static constexpr Column editusercity{TableId::Commands, "editusercity", ColumnType::Text};
    static constexpr Column editusersite{TableId::Commands, "editusersite", ColumnType::Text};
    static constexpr Column edituserage{TableId::Commands, "edituserage", ColumnType::Text};
    static constexpr Column edituseradditional{TableId::Commands, "edituseradditional", ColumnType::Text};
    static constexpr Column editaccessban{TableId::Commands, "editaccessban", ColumnType::Text};
    static constexpr Column editaccesskick{TableId::Commands, "editaccesskick", ColumnType::Text};
    static constexpr Column editaccessedituser{TableId::Commands, "editaccessedituser", ColumnType::Text};
    static constexpr Column editaccessprivate{TableId::Commands, "editaccessprivate", ColumnType::Text};
    static constexpr Column editaccessstatusicq{TableId::Commands, "editaccessstatusicq", ColumnType::Text};
    static constexpr Column editaccessnews{TableId::Commands, "editaccessnews", ColumnType::Text};
    static constexpr Column editaccessroomcreate{TableId::Commands, "editaccessroomcreate", ColumnType::Text};
    static constexpr Column editaccessroomedit{TableId::Commands, "editaccessroomedit", ColumnType::Text};
    static constexpr Column editaccessroomdelete{TableId::Commands, "editaccessroomdelete", ColumnType::Text};
    static constexpr Column editaccessjokeadd{TableId::Commands, "editaccessjokeadd", ColumnType::Text};
    static constexpr Column editusersymbols{TableId::Commands, "editusersymbols", ColumnType::Text};
    static constexpr Column editrules{TableId::Commands, "editrules", ColumnType::Text};
    static constexpr Column addcompliant{TableId::Commands, "addcompliant", ColumnType::Text};
    static constexpr Column weddusers{TableId::Commands, "weddusers", ColumnType::Text};
    static constexpr Column unweddusers{TableId::Commands, "unweddusers", ColumnType::Text};
    static constexpr Column jokelike{TableId::Commands, "jokelike", ColumnType::Text};
    static constexpr Column invitepeoples{TableId::Commands, "invitepeoples", ColumnType::Text};
    static constexpr Column browsejokes{TableId::Commands, "browsejokes", ColumnType::Text};
    static constexpr Column browseshops{TableId::Commands, "browseshops", ColumnType::Text};
    static constexpr Column buyaddjokes{TableId::Commands, "buyaddjokes", ColumnType::Text};
    static constexpr Column shownickhistory{TableId::Commands, "shownickhistory", ColumnType::Text};
    static constexpr Column findusers{TableId::Commands, "findusers", ColumnType::Text};
    static constexpr Column shownews{TableId::Commands, "shownews", ColumnType::Text};
    static constexpr Column addnewstolist{TableId::Commands, "addnewstolist", ColumnType::Text};
    static constexpr Column delnewsfromlist{TableId::Commands, "delnewsfromlist", ColumnType::Text};
    static constexpr Column delfromusers{TableId::Commands, "delfromusers", ColumnType::Text};
    static constexpr Column invisibleenter{TableId::Commands, "invisibleenter", ColumnType::Text};
    static constexpr Column editnews{TableId::Commands, "editnews", ColumnType::Text};
    static constexpr Column showmail{TableId::Commands, "showmail", ColumnType::Text};
    static constexpr Column ID{TableId::Commands, "ID", ColumnType::AutoNumber};
    static constexpr Column showtopactiveusers{TableId::Commands, "showtopactiveusers", ColumnType::Text};
    static constexpr Column watchuser{TableId::Commands, "watchuser", ColumnType::Text};
    static constexpr Column showadmins{TableId::Commands, "showadmins", ColumnType::Text};
    static constexpr Column admeditgroupforuser{TableId::Commands, "admeditgroupforuser", ColumnType::Text};
    static constexpr Column showonlineuserlist{TableId::Commands, "showonlineuserlist", ColumnType::Text};

    static constexpr Column all[] = {
        help, registration, enter, exit, botinfo, profile, edituserinfo, onlinecount, userprofile, renamenick,
        browserooms, changeroom, createroom, votepoll, sendprivatemsg, browsepoll, rules, joke, addjoke,
        EditstatusICQ, admhelp, EditxstatusICQ, EditxstatusICQtext, ban, unban, kick, renameothernick, setrate,
        deleteroom, shop, browsegames, browsesettings, browsenotes, browsemyshopitems, browseforums, sendpoints,
        mute, roomabout, addpoints, jokerate, inviteinroom, admsetlvl, admsetrate, editroomname, asendnews,
        editusername, editusersurname, editusersex, editusercity, editusersite, edituserage, edituseradditional,
        editaccessban, editaccesskick, editaccessedituser, editaccessprivate, editaccessstatusicq, editaccessnews,
        editaccessroomcreate, editaccessroomedit, editaccessroomdelete, editaccessjokeadd, editusersymbols,
        editrules, addcompliant, weddusers, unweddusers, jokelike, invitepeoples, browsejokes, browseshops,
        buyaddjokes, shownickhistory, findusers, shownews, addnewstolist, delnewsfromlist, delfromusers,
        invisibleenter, editnews, showmail, ID, showtopactiveusers, watchuser, showadmins, admeditgroupforuser,
        showonlineuserlist,
    };
};

struct Jokes
{
    static constexpr TableId table = TableId::Jokes;
    static constexpr const char *name = "Jokes";
    static constexpr Column ID{TableId::Jokes, "ID", ColumnType::Integer};
    static constexpr Column JokeText{TableId::Jokes, "JokeText", ColumnType::Memo};
    static constexpr Column Category{TableId::Jokes, "Category", ColumnType::Text};
    static constexpr Column Author{TableId::Jokes, "Author", ColumnType::Text};
    static constexpr Column AddDate{TableId::Jokes, "AddDate", ColumnType::DateTime};
    static constexpr Column Rate{TableId::Jokes, "Rate", ColumnType::Integer};

    static constexpr Column all[] = {
        ID, JokeText, Category, Author, AddDate, Rate,
    };
};

struct Groups
{
    static constexpr TableId table = TableId::Groups;
    static constexpr const char *name = "Groups";
    static constexpr Column ID{TableId::Groups, "ID", ColumnType::AutoNumber};
    static constexpr Column GName{TableId::Groups, "GName", ColumnType::Text};
    static constexpr Column GSymbol{TableId::Groups, "GSymbol", ColumnType::Text};
    static constexpr Column GDiscreption{TableId::Groups, "GDiscreption", ColumnType::Text};
    static constexpr Column canBan{TableId::Groups, "canBan", ColumnType::YesNo};
    static constexpr Column canKick{TableId::Groups, "canKick", ColumnType::YesNo};
    static constexpr Column canNews{TableId::Groups, "canNews", ColumnType::YesNo};
    static constexpr Column canPrivateAccess{TableId::Groups, "canPrivateAccess", ColumnType::YesNo};
    static constexpr Column canHideMode{TableId::Groups, "canHideMode", ColumnType::YesNo};
    static constexpr Column canEditUserInfo{TableId::Groups, "canEditUserInfo", ColumnType::YesNo};
    static constexpr Column canChangeComands{TableId::Groups, "canChangeComands", ColumnType::YesNo};
    static constexpr Column canEditBotInfo{TableId::Groups, "canEditBotInfo", ColumnType::YesNo};
    static constexpr Column canChangeStatusICQ{TableId::Groups, "canChangeStatusICQ", ColumnType::YesNo};
    static constexpr Column canCreateRoom{TableId::Groups, "canCreateRoom", ColumnType::YesNo};
    static constexpr Column canEditRoom{TableId::Groups, "canEditRoom", ColumnType::YesNo};
    static constexpr Column canDeleteRoom{TableId::Groups, "canDeleteRoom", ColumnType::YesNo};
    static constexpr Column canEditRules{TableId::Groups, "canEditRules", ColumnType::YesNo};
    static constexpr Column canSymbolsOnNick{TableId::Groups, "canSymbolsOnNick", ColumnType::YesNo};
    static constexpr Column canNoADS{TableId::Groups, "canNoADS", ColumnType::YesNo};
    static constexpr Column Icon{TableId::Groups, "Icon", ColumnType::Integer};
    static constexpr Column canAddJokes{TableId::Groups, "canAddJokes", ColumnType::YesNo};
    static constexpr Column canWedding{TableId::Groups, "canWedding", ColumnType::YesNo};
    static constexpr Column canDeleteFromChat{TableId::Groups, "canDeleteFromChat", ColumnType::YesNo};
    static constexpr Column canEditNews{TableId::Groups, "canEditNews", ColumnType::YesNo};
    static constexpr Column canDelNews{TableId::Groups, "canDelNews", ColumnType::YesNo};
    static constexpr Column canViewOwnerProfile{TableId::Groups, "canViewOwnerProfile", ColumnType::YesNo};
    static constexpr Column canViewStat{TableId::Groups, "canViewStat", ColumnType::YesNo};
    static constexpr Column canWatchUsers{TableId::Groups, "canWatchUsers", ColumnType::YesNo};

    static constexpr Column all[] = {
        ID, GName, GSymbol, GDiscreption, canBan, canKick, canNews, canPrivateAccess, canHideMode, canEditUserInfo,
        canChangeComands, canEditBotInfo, canChangeStatusICQ, canCreateRoom, canEditRoom, canDeleteRoom,
        canEditRules, canSymbolsOnNick, canNoADS, Icon, canAddJokes, canWedding, canDeleteFromChat, canEditNews,
        canDelNews, canViewOwnerProfile, canViewStat, canWatchUsers,
    };
};

} // namespace mervok::store
