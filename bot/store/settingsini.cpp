#include "bot/store/settingsini.h"

#include <QHash>

namespace mervok::store {

namespace {

using Key = SettingsIni::Key;

const QList<Key> &table()
{
    static const QList<Key> keys = {
        // Main window place and size.
        {"MainForm", "Height", "700"},
        {"MainForm", "Width", "1000"},
        {"MainForm", "Left", "100"},
        {"MainForm", "Top", "100"},
        // Interface and program.
        {"Settings", "UseSkin", "1"},
        {"Settings", "SkinHue", "30"},
        {"Settings", "SkinAnimEffects", "1"},
        {"Settings", "DefMenu", "1"},
        {"Settings", "Debug", "1"},
        {"Settings", "AutoSaveSettings", "1"},
        {"Settings", "AutoSaveSettingsInterval", "1"},
        {"Settings", "AutoCompleteAfterUpgradeDB", "1"},
        {"Settings", "UseRecords", "0"},
        {"Settings", "ChatEnabled", "1"},
        {"Settings", "ShowHeaderPanel", "1"},
        {"Settings", "SaveLastUserRoom", "0"},
        {"Settings", "DefGroupForAdminList", "0"},
        // Event log.
        {"Settings", "AutoPackLogs", "0"},
        {"Settings", "LogCustomEvents", "1"},
        {"Settings", "LogCustomTime", "0"},
        {"Settings", "AutoPackLogsEvents", "500"},
        {"Settings", "AutoPackLogsMinutes", "30"},
        // Messages.
        {"Settings", "CutMsgToBlocks", "0"},
        {"Settings", "BlockMsgLength", "500"},
        {"Settings", "DontViewMsgToApp", "0"},
        {"Settings", "FixMsgLength", "1"},
        {"Settings", SettingsIni::kIgnoreMsgSymbolFlag, "0"},
        {"Settings", "IgnoreMsgSymbol", "!"},
        {"Settings", "UseMsgList", "0"},
        {"Settings", "AddMsgToListOnOffline", "0"},
        {"Settings", "MsgCountMode", "1"},
        {"Settings", "MsgIntervalMode", "0"},
        {"Settings", SettingsIni::kOnlyCustomMsgCountFlag, "0"},
        {"Settings", "OnlyCustomMsgCount", "20"},
        {"Settings", "MsgCountEdit", "5"},
        {"Settings", "IntervalForMsgList", "2"},
        {"Settings", "UseInboxMsgList", "0"},
        {"Settings", "rbInboxMsgCountMode", "1"},
        {"Settings", "InboxMsgIntervalMode", "0"},
        {"Settings", "InboxMsgCount", "5"},
        {"Settings", "InboxMsgInterval", "2"},
        {"Settings", "PROCESSFromAll", "1"},
        {"Settings", "PROCESSFromWhiteList", "0"},
        {"Settings", "SendNotifyToNoWL", "1"},
        // Commands and profile editing.
        {"Settings", "UsePopCmdList", "1"},
        {"Settings", "SavePopCmdList", "0"},
        {"Settings", "UseStepEditUserInfo", "1"},
        // Anti-flood.
        {"Settings", "AntiFloodSystem", "0"},
        {"Settings", "AntiFloodBan", "0"},
        {"Settings", "SendAntiFloodMsg", "1"},
        {"Settings", "AntiFloodAddToBL", "0"},
        {"Settings", "AntiFloodInterval", "2"},
        {"Settings", "AntiFloodBanTime", "7"},
        {"Settings", "AntiFloodMsg", "Вы не можете отправлять сообщения так часто"},
        {"Rooms", "SepType", "0"},
        {"Rooms", "UserInRoom", "%nick% [%id%]"},
        {"Rooms", "SeparatorUserInRoom", " :: "},
        {"Announce", "Text", ""},
        {"Announce", "Interval", "5"},
        {"Announce", "Enabled", "0"},
        {"Announce", "SendToAll", "1"},
        {"Announce", "SendToGroup", "0"},
        {"Quiz", "Active", "0"},
        {"Quiz", "TimeOut", "300"},
        {"Quiz", "UseCase", "0"},
        {"Quiz", "ShowCountWords", "1"},
        {"Quiz", "ShowHints", "0"},
        {"Quiz", "NoneCountWords", "0"},
        {"Quiz", "NotifyUsers", "1"},
        {"Quiz", "AddPoints", "1"},
        {"Quiz", "Points", "10"},
        {"Quiz", "Type", "1"},
        {"Quiz", "RepeatBeforeEnd", "1"},
        {"Quiz", "StopBeforeEnd", "0"},
        {"Quiz", "Random", "0"},
        {"Quiz", "MathP", "1"},
        {"Quiz", "MathM", "0"},
        {"Quiz", "MathR", "0"},
        {"Quiz", "MathD", "0"},
        {"Quiz", "ActionsCount", "1"},
        {"Quiz", "Level", "100"},
        {"Quiz", "ShowPoints", "1"},
        {"Chat", "ShowOnlineList", "1"},
        {"Chat", "ShowMsgEdit", "1"},
        {"App", "Skin", "0"},
        {"Ref", "UseRef", "1"},
        {"Ref", "Points", "200"},
        {"Ref", "Message",
         "Укажите UIN пригласившего Вас в этот чат. Если вы попали в чат не по приглашению, отправьте \"0\"."},
        {"Parse", "UseCache", "0"},
        {"Parse", "CacheTime", "30"},
        {"Parse", "AutoWordWrap", "1"},
        {"Parse", "DelSymbolsOnParse", "0"},
        {"Parse", "ReplaceParseText", "0"},
        {"Jokes", "UseRate", "1"},
        {"Jokes", "RateUp", "1"},
        {"Jokes", "SendNextJoke", "1"},
        {"Jokes", "AddJokeLikeToReport", "1"},
        {"AutoReply", "Active", "1"},
        {"Shop", "Enabled", "1"},
        {"Commands", "AVNickHistory", "1"},
        {"Registration", "ShowRulesOnReg", "1"},
        {"Registration", "UseRef", "1"},
        {"Registration", "AntiBotProtect", "1"},
        {"Registration", "StepReg", "1"},
        {"Registration", "AddNewUserToUINCL", "1"},
        {"Registration", "RulesQuery", "Если Вы согласны с правилами отправьте \"да\" или \"нет\" если не согласны."},
        {"Registration", "RulesAgree", "да"},
        {"Registration", "RulesDisAgree", "нет"},
        {"Registration", "RulesPreffix", ""},
        {"Registration", "RefSkip", "0"},
        {"Registration", "RefPreffix", "Сохранено. "},
        {"Registration", "AntiBotPreffix", "Верно! "},
        {"Registration", "DefName", "Не указано"},
        {"Registration", "DefSurname", "Не указано"},
        {"Registration", "DefCity", "Не указано"},
        {"Registration", "DefAdditional", "Не указано"},
        {"Registration", "DefSite", "Не указано"},
        {"Registration", "DefSex", "2"},
        {"Registration", "DefAge", "18"},
        {"Registration", "DefLevel", "1"},
        {"Registration", "DefRate", "1"},
        {"Registration", "DefPoints", "50"},
        {"Registration", "AutoEnterToRoomName", "0"},
        {"Registration", "DefGroup", "0"},
        {"Messages", "DefStartMsg", "Добро пожаловать в чат!"},
        {"AutoKick", "AutoKickNotify", "0"},
        {"AutoKick", "AutoKickNotifyInterval", "1"},
        {"AutoKick", "AutoKickNotifyMsg",
         "Вы уже не проявляете активность более 10 минут, через минуту вы будете отключены."},
        {"BlackList", "BLSendMsg", "1"},
        {"BlackList", "BLIgnore", "0"},
        {"Pools", "IgnoreUserOnPoolLimit", "0"},
        {"Pools", "SendMsgToIgnoredUserFromPool", "0"},
        {"Pools", "ResetParentICQ", "0"},
        {"Pools", "MsgPoolLimit", "Бот перегружен, попробуйте зайти позже."},
        // Update check: nothing is fetched while an address is empty, and a downloaded update
        // program runs only when its signature verifies against this Ed25519 public key.
        {"Update", "VersionURL", ""},
        {"Update", "BetaVersionURL", ""},
        {"Update", "HistoryURL", ""},
        {"Update", "NewsURL", ""},
        {"Update", "PublicKey", ""},
    };
    return keys;
}

QString lookupName(const QString &section, const QString &key)
{
    return section.toCaseFolded() + u'\n' + key.toCaseFolded();
}

const QHash<QString, QString> &defaults()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const Key &k : table())
            m.insert(lookupName(QString::fromUtf8(k.section), QString::fromUtf8(k.key)),
                     QString::fromUtf8(k.defaultValue));
        return m;
    }();
    return map;
}

} // namespace

SettingsIni::SettingsIni() = default;

const QList<SettingsIni::Key> &SettingsIni::knownKeys()
{
    return table();
}

QString SettingsIni::defaultValue(const QString &section, const QString &key)
{
    return defaults().value(lookupName(section, key));
}

QString SettingsIni::value(const QString &section, const QString &key) const
{
    if (m_values.contains(section, key))
        return m_values.value(section, key);
    return defaultValue(section, key);
}

bool SettingsIni::boolValue(const QString &section, const QString &key) const
{
    bool ok = false;
    const int n = value(section, key).trimmed().toInt(&ok);
    if (ok)
        return n != 0;
    return defaultValue(section, key).toInt() != 0;
}

int SettingsIni::intValue(const QString &section, const QString &key) const
{
    bool ok = false;
    const int n = value(section, key).trimmed().toInt(&ok);
    return ok ? n : defaultValue(section, key).toInt();
}

void SettingsIni::setValue(const QString &section, const QString &key, const QString &value)
{
    m_values.setValue(section, key, value);
}

void SettingsIni::setBoolValue(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsIni::setIntValue(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

void SettingsIni::reset()
{
    m_values.clear();
}

bool SettingsIni::load(const QString &path)
{
    return m_values.load(path);
}

void SettingsIni::loadText(const QString &text)
{
    m_values.parse(text);
}

bool SettingsIni::save(const QString &path, QString *error) const
{
    return mergedDocument().save(path, error);
}

QString SettingsIni::toText() const
{
    return mergedDocument().toText();
}

IniFile SettingsIni::mergedDocument() const
{
    IniFile out;
    for (const Key &k : table()) {
        const QString section = QString::fromUtf8(k.section);
        const QString key = QString::fromUtf8(k.key);
        out.setValue(section, key, value(section, key));
    }
    // Keys other parts of the program or older versions wrote are kept, not dropped.
    for (const QString &section : m_values.sections()) {
        for (const QString &key : m_values.keys(section)) {
            if (!out.contains(section, key))
                out.setValue(section, key, m_values.value(section, key));
        }
    }
    return out;
}

} // namespace mervok::store
