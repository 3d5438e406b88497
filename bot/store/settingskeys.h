#pragma once
// Every key of the settings file "Settings.ini" with its section and default, declared once:
// code names a key as ini::Settings::AntiFloodInterval, so a misspelling does not compile.

namespace mervok::store::ini {

struct Key
{
    const char *section;
    const char *key;
    const char *defaultValue; // UTF-8
};

namespace MainForm {
inline constexpr Key Height{"MainForm", "Height", "700"};
inline constexpr Key Width{"MainForm", "Width", "1000"};
inline constexpr Key Left{"MainForm", "Left", "100"};
inline constexpr Key Top{"MainForm", "Top", "100"};
} // namespace MainForm

namespace Settings {
inline constexpr Key UseSkin{"Settings", "UseSkin", "1"};
inline constexpr Key SkinHue{"Settings", "SkinHue", "30"};
inline constexpr Key SkinAnimEffects{"Settings", "SkinAnimEffects", "1"};
inline constexpr Key DefMenu{"Settings", "DefMenu", "1"};
inline constexpr Key Debug{"Settings", "Debug", "1"};
inline constexpr Key AutoSaveSettings{"Settings", "AutoSaveSettings", "1"};
inline constexpr Key AutoSaveSettingsInterval{"Settings", "AutoSaveSettingsInterval", "1"};
inline constexpr Key AutoCompleteAfterUpgradeDB{"Settings", "AutoCompleteAfterUpgradeDB", "1"};
inline constexpr Key UseRecords{"Settings", "UseRecords", "0"};
inline constexpr Key ChatEnabled{"Settings", "ChatEnabled", "1"};
inline constexpr Key ShowHeaderPanel{"Settings", "ShowHeaderPanel", "1"};
inline constexpr Key SaveLastUserRoom{"Settings", "SaveLastUserRoom", "0"};
inline constexpr Key DefGroupForAdminList{"Settings", "DefGroupForAdminList", "0"};
inline constexpr Key AutoPackLogs{"Settings", "AutoPackLogs", "0"};
inline constexpr Key LogCustomEvents{"Settings", "LogCustomEvents", "1"};
inline constexpr Key LogCustomTime{"Settings", "LogCustomTime", "0"};
inline constexpr Key AutoPackLogsEvents{"Settings", "AutoPackLogsEvents", "500"};
inline constexpr Key AutoPackLogsMinutes{"Settings", "AutoPackLogsMinutes", "30"};
inline constexpr Key CutMsgToBlocks{"Settings", "CutMsgToBlocks", "0"};
inline constexpr Key BlockMsgLength{"Settings", "BlockMsgLength", "500"};
inline constexpr Key DontViewMsgToApp{"Settings", "DontViewMsgToApp", "0"};
inline constexpr Key FixMsgLength{"Settings", "FixMsgLength", "1"};
inline constexpr Key UseIgnoreMsgSymbol{"Settings", "UseIgnoreMsgSymbol", "0"};
inline constexpr Key IgnoreMsgSymbol{"Settings", "IgnoreMsgSymbol", "!"};
inline constexpr Key UseMsgList{"Settings", "UseMsgList", "0"};
inline constexpr Key AddMsgToListOnOffline{"Settings", "AddMsgToListOnOffline", "0"};
inline constexpr Key MsgCountMode{"Settings", "MsgCountMode", "1"};
inline constexpr Key MsgIntervalMode{"Settings", "MsgIntervalMode", "0"};
inline constexpr Key UseOnlyCustomMsgCount{"Settings", "UseOnlyCustomMsgCount", "0"};
inline constexpr Key OnlyCustomMsgCount{"Settings", "OnlyCustomMsgCount", "20"};
inline constexpr Key MsgCountEdit{"Settings", "MsgCountEdit", "5"};
inline constexpr Key IntervalForMsgList{"Settings", "IntervalForMsgList", "2"};
inline constexpr Key UseInboxMsgList{"Settings", "UseInboxMsgList", "0"};
inline constexpr Key rbInboxMsgCountMode{"Settings", "rbInboxMsgCountMode", "1"};
inline constexpr Key InboxMsgIntervalMode{"Settings", "InboxMsgIntervalMode", "0"};
inline constexpr Key InboxMsgCount{"Settings", "InboxMsgCount", "5"};
inline constexpr Key InboxMsgInterval{"Settings", "InboxMsgInterval", "2"};
inline constexpr Key PROCESSFromAll{"Settings", "PROCESSFromAll", "1"};
inline constexpr Key PROCESSFromWhiteList{"Settings", "PROCESSFromWhiteList", "0"};
inline constexpr Key SendNotifyToNoWL{"Settings", "SendNotifyToNoWL", "1"};
inline constexpr Key UsePopCmdList{"Settings", "UsePopCmdList", "1"};
inline constexpr Key SavePopCmdList{"Settings", "SavePopCmdList", "0"};
inline constexpr Key UseStepEditUserInfo{"Settings", "UseStepEditUserInfo", "1"};
inline constexpr Key AntiFloodSystem{"Settings", "AntiFloodSystem", "0"};
inline constexpr Key AntiFloodBan{"Settings", "AntiFloodBan", "0"};
inline constexpr Key SendAntiFloodMsg{"Settings", "SendAntiFloodMsg", "1"};
inline constexpr Key AntiFloodAddToBL{"Settings", "AntiFloodAddToBL", "0"};
inline constexpr Key AntiFloodInterval{"Settings", "AntiFloodInterval", "2"};
inline constexpr Key AntiFloodBanTime{"Settings", "AntiFloodBanTime", "7"};
inline constexpr Key AntiFloodMsg{"Settings", "AntiFloodMsg", "Вы не можете отправлять сообщения так часто"};
} // namespace Settings

namespace Rooms {
inline constexpr Key SepType{"Rooms", "SepType", "0"};
inline constexpr Key UserInRoom{"Rooms", "UserInRoom", "%nick% [%id%]"};
inline constexpr Key SeparatorUserInRoom{"Rooms", "SeparatorUserInRoom", " :: "};
// The options of "Настройка комнат", each under its control's name.
inline constexpr Key MsgSenderList{"Rooms", "MsgSenderList", "0"};
inline constexpr Key SpinEdit1{"Rooms", "SpinEdit1", "10"};
inline constexpr Key ComboBox4{"Rooms", "ComboBox4", "3"};
inline constexpr Key chTimeStartMsgOnEnter{"Rooms", "chTimeStartMsgOnEnter", "1"};
inline constexpr Key eUtroMsg{"Rooms", "eUtroMsg", "Доброе утро!"};
inline constexpr Key eDayMsg{"Rooms", "eDayMsg", "Добрый день!"};
inline constexpr Key eVecherMsg{"Rooms", "eVecherMsg", "Добрый вечер!"};
inline constexpr Key eNightMsg{"Rooms", "eNightMsg", "Доброй ночи!"};
inline constexpr Key sCheckBox17{"Rooms", "sCheckBox17", "1"};
inline constexpr Key ChQueryEnterInRoomOnce{"Rooms", "ChQueryEnterInRoomOnce", "1"};
inline constexpr Key chIgnoreRegAndEnterCmd{"Rooms", "chIgnoreRegAndEnterCmd", "0"};
inline constexpr Key chSendAllOnExitUser{"Rooms", "chSendAllOnExitUser", "1"};
inline constexpr Key chSendRoomOnExitUser{"Rooms", "chSendRoomOnExitUser", "1"};
inline constexpr Key eUserExitFromChat{"Rooms", "eUserExitFromChat", "Пользователь <user> покинул чат."};
inline constexpr Key chAVHideMode{"Rooms", "chAVHideMode", "1"};
inline constexpr Key sRadioButton5{"Rooms", "sRadioButton5", "1"};
inline constexpr Key sComboBox2{"Rooms", "sComboBox2", "1"};
inline constexpr Key chVisibleRoomActions{"Rooms", "chVisibleRoomActions", "1"};
} // namespace Rooms

namespace Announce {
inline constexpr Key Text{"Announce", "Text", ""};
inline constexpr Key Interval{"Announce", "Interval", "5"};
inline constexpr Key Enabled{"Announce", "Enabled", "0"};
inline constexpr Key SendToAll{"Announce", "SendToAll", "1"};
inline constexpr Key SendToGroup{"Announce", "SendToGroup", "0"};
// The chosen group, kept so that the group choice survives a restart and works without a window.
inline constexpr Key Group{"Announce", "Group", ""};
} // namespace Announce

namespace Quiz {
inline constexpr Key Active{"Quiz", "Active", "0"};
inline constexpr Key TimeOut{"Quiz", "TimeOut", "300"};
inline constexpr Key UseCase{"Quiz", "UseCase", "0"};
inline constexpr Key ShowCountWords{"Quiz", "ShowCountWords", "1"};
inline constexpr Key ShowHints{"Quiz", "ShowHints", "0"};
inline constexpr Key NoneCountWords{"Quiz", "NoneCountWords", "0"};
inline constexpr Key NotifyUsers{"Quiz", "NotifyUsers", "1"};
inline constexpr Key AddPoints{"Quiz", "AddPoints", "1"};
inline constexpr Key Points{"Quiz", "Points", "10"};
inline constexpr Key Type{"Quiz", "Type", "1"};
inline constexpr Key RepeatBeforeEnd{"Quiz", "RepeatBeforeEnd", "1"};
inline constexpr Key StopBeforeEnd{"Quiz", "StopBeforeEnd", "0"};
inline constexpr Key Random{"Quiz", "Random", "0"};
inline constexpr Key MathP{"Quiz", "MathP", "1"};
inline constexpr Key MathM{"Quiz", "MathM", "0"};
inline constexpr Key MathR{"Quiz", "MathR", "0"};
inline constexpr Key MathD{"Quiz", "MathD", "0"};
inline constexpr Key ActionsCount{"Quiz", "ActionsCount", "1"};
inline constexpr Key Level{"Quiz", "Level", "100"};
inline constexpr Key ShowPoints{"Quiz", "ShowPoints", "1"};
} // namespace Quiz

namespace Chat {
inline constexpr Key ShowOnlineList{"Chat", "ShowOnlineList", "1"};
inline constexpr Key ShowMsgEdit{"Chat", "ShowMsgEdit", "1"};
} // namespace Chat

namespace App {
inline constexpr Key Skin{"App", "Skin", "0"};
} // namespace App

namespace Ref {
inline constexpr Key UseRef{"Ref", "UseRef", "1"};
inline constexpr Key Points{"Ref", "Points", "200"};
inline constexpr Key Message{"Ref", "Message",
                          "Укажите UIN пригласившего Вас в этот чат. Если вы попали в чат не по приглашению, отправьте \"0\"."};
} // namespace Ref

namespace Parse {
inline constexpr Key UseCache{"Parse", "UseCache", "0"};
inline constexpr Key CacheTime{"Parse", "CacheTime", "30"};
inline constexpr Key AutoWordWrap{"Parse", "AutoWordWrap", "1"};
inline constexpr Key DelSymbolsOnParse{"Parse", "DelSymbolsOnParse", "0"};
inline constexpr Key ReplaceParseText{"Parse", "ReplaceParseText", "0"};
} // namespace Parse

namespace Jokes {
inline constexpr Key UseRate{"Jokes", "UseRate", "1"};
inline constexpr Key RateUp{"Jokes", "RateUp", "1"};
inline constexpr Key SendNextJoke{"Jokes", "SendNextJoke", "1"};
inline constexpr Key AddJokeLikeToReport{"Jokes", "AddJokeLikeToReport", "1"};
} // namespace Jokes

namespace AutoReply {
inline constexpr Key Active{"AutoReply", "Active", "1"};
} // namespace AutoReply

namespace Shop {
inline constexpr Key Enabled{"Shop", "Enabled", "1"};
} // namespace Shop

// The operator's wedding and birthday options, kept over a restart.
namespace Weddings {
inline constexpr Key Enabled{"Weddings", "Enabled", "1"};
inline constexpr Key Price{"Weddings", "Price", "1000"};
inline constexpr Key AskConsent{"Weddings", "AskConsent", "1"};
inline constexpr Key BrideQuestion{"Weddings", "BrideQuestion", "Согласны ли вы стать женой %wedding:man%"};
inline constexpr Key GroomQuestion{"Weddings", "GroomQuestion", "Согласны ли вы стать мужем %wedding:woman%"};
inline constexpr Key Announcement{"Weddings", "Announcement",
                                  "%wedding:woman% и %wedding:man% теперь обручены. Поздравляем молодожен!"};
inline constexpr Key ChargeGroom{"Weddings", "ChargeGroom", "1"};
inline constexpr Key GroomPoints{"Weddings", "GroomPoints", "200"};
inline constexpr Key ChargeEvenIfRefused{"Weddings", "ChargeEvenIfRefused", "0"};
} // namespace Weddings

namespace Birthdays {
inline constexpr Key Enabled{"Birthdays", "Enabled", "1"};
inline constexpr Key Gift{"Birthdays", "Gift", "100"};
inline constexpr Key Greeting{"Birthdays", "Greeting", "Поздравляем Вас с Днем Рождения! И дарим Вам 100 поинтов."};
inline constexpr Key Announce{"Birthdays", "Announce", "0"};
inline constexpr Key Announcement{"Birthdays", "Announcement",
                                  "Сегодня у %user% День Рождения! <gender:Ему:Ей> исполняется %age% лет."};
inline constexpr Key CheckOnEnter{"Birthdays", "CheckOnEnter", "1"};
} // namespace Birthdays

namespace Commands {
inline constexpr Key AVNickHistory{"Commands", "AVNickHistory", "1"};
} // namespace Commands

namespace Registration {
inline constexpr Key ShowRulesOnReg{"Registration", "ShowRulesOnReg", "1"};
inline constexpr Key UseRef{"Registration", "UseRef", "1"};
inline constexpr Key AntiBotProtect{"Registration", "AntiBotProtect", "1"};
inline constexpr Key StepReg{"Registration", "StepReg", "1"};
inline constexpr Key AddNewUserToUINCL{"Registration", "AddNewUserToUINCL", "1"};
inline constexpr Key RulesQuery{"Registration", "RulesQuery",
                          "Если Вы согласны с правилами отправьте \"да\" или \"нет\" если не согласны."};
inline constexpr Key RulesAgree{"Registration", "RulesAgree", "да"};
inline constexpr Key RulesDisAgree{"Registration", "RulesDisAgree", "нет"};
inline constexpr Key RulesPreffix{"Registration", "RulesPreffix", ""};
inline constexpr Key RefSkip{"Registration", "RefSkip", "0"};
inline constexpr Key RefPreffix{"Registration", "RefPreffix", "Сохранено. "};
inline constexpr Key AntiBotPreffix{"Registration", "AntiBotPreffix", "Верно! "};
inline constexpr Key DefName{"Registration", "DefName", "Не указано"};
inline constexpr Key DefSurname{"Registration", "DefSurname", "Не указано"};
inline constexpr Key DefCity{"Registration", "DefCity", "Не указано"};
inline constexpr Key DefAdditional{"Registration", "DefAdditional", "Не указано"};
inline constexpr Key DefSite{"Registration", "DefSite", "Не указано"};
inline constexpr Key DefSex{"Registration", "DefSex", "2"};
inline constexpr Key DefAge{"Registration", "DefAge", "18"};
inline constexpr Key DefLevel{"Registration", "DefLevel", "1"};
inline constexpr Key DefRate{"Registration", "DefRate", "1"};
inline constexpr Key DefPoints{"Registration", "DefPoints", "50"};
inline constexpr Key AutoEnterToRoomName{"Registration", "AutoEnterToRoomName", "0"};
inline constexpr Key DefGroup{"Registration", "DefGroup", "0"};
} // namespace Registration

namespace Messages {
inline constexpr Key DefStartMsg{"Messages", "DefStartMsg", "Добро пожаловать в чат!"};
} // namespace Messages

namespace AutoKick {
inline constexpr Key AutoKickNotify{"AutoKick", "AutoKickNotify", "0"};
inline constexpr Key AutoKickNotifyInterval{"AutoKick", "AutoKickNotifyInterval", "1"};
inline constexpr Key AutoKickNotifyMsg{"AutoKick", "AutoKickNotifyMsg",
                          "Вы уже не проявляете активность более 10 минут, через минуту вы будете отключены."};
} // namespace AutoKick

namespace BlackList {
inline constexpr Key BLSendMsg{"BlackList", "BLSendMsg", "1"};
inline constexpr Key BLIgnore{"BlackList", "BLIgnore", "0"};
} // namespace BlackList

namespace Pools {
inline constexpr Key IgnoreUserOnPoolLimit{"Pools", "IgnoreUserOnPoolLimit", "0"};
inline constexpr Key SendMsgToIgnoredUserFromPool{"Pools", "SendMsgToIgnoredUserFromPool", "0"};
inline constexpr Key ResetParentICQ{"Pools", "ResetParentICQ", "0"};
inline constexpr Key MsgPoolLimit{"Pools", "MsgPoolLimit", "Бот перегружен, попробуйте зайти позже."};
// HOST:PORT of the login server; empty: the built-in default.
inline constexpr Key Server{"Pools", "Server", ""};
} // namespace Pools

// Update check: nothing is fetched while an address is empty, and a downloaded update program runs
// only when its signature verifies against this Ed25519 public key.
namespace Update {
inline constexpr Key VersionURL{"Update", "VersionURL", ""};
inline constexpr Key BetaVersionURL{"Update", "BetaVersionURL", ""};
inline constexpr Key HistoryURL{"Update", "HistoryURL", ""};
inline constexpr Key NewsURL{"Update", "NewsURL", ""};
inline constexpr Key PublicKey{"Update", "PublicKey", ""};
} // namespace Update

// Where the bot keeps its tables: the embedded file DB1.sqlite (Engine "sqlite", the default) or a
// PostgreSQL server (Engine "postgresql"). The password is never kept here: PasswordFile names a
// file only its owner may read; left empty, the standard PostgreSQL password file is used.
namespace Database {
inline constexpr Key Engine{"Database", "Engine", "sqlite"};
inline constexpr Key Host{"Database", "Host", "localhost"};
inline constexpr Key Port{"Database", "Port", "5432"};
inline constexpr Key Name{"Database", "Name", "mervok"};
inline constexpr Key User{"Database", "User", "mervok"};
inline constexpr Key PasswordFile{"Database", "PasswordFile", ""};
} // namespace Database

} // namespace mervok::store::ini
