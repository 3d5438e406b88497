#include "bot/store/settingsini.h"

#include "bot/store/textfile.h"

#include <QHash>

#include "bot/store/names.h"

namespace mervok::store {

namespace {

using Key = SettingsIni::Key;

const QList<Key> &table()
{
    // In the order the file is written.
    static const QList<Key> keys = {
        ini::MainForm::Height, ini::MainForm::Width, ini::MainForm::Left, ini::MainForm::Top, ini::Settings::UseSkin,
        ini::Settings::SkinHue, ini::Settings::SkinAnimEffects, ini::Settings::DefMenu, ini::Settings::Debug,
        ini::Settings::AutoSaveSettings, ini::Settings::AutoSaveSettingsInterval,
        ini::Settings::AutoCompleteAfterUpgradeDB, ini::Settings::UseRecords, ini::Settings::ChatEnabled,
        ini::Settings::ShowHeaderPanel, ini::Settings::SaveLastUserRoom, ini::Settings::DefGroupForAdminList,
        ini::Settings::AutoPackLogs, ini::Settings::LogCustomEvents, ini::Settings::LogCustomTime,
        ini::Settings::AutoPackLogsEvents, ini::Settings::AutoPackLogsMinutes, ini::Settings::CutMsgToBlocks,
        ini::Settings::BlockMsgLength, ini::Settings::DontViewMsgToApp, ini::Settings::FixMsgLength,
        ini::Settings::UseIgnoreMsgSymbol, ini::Settings::IgnoreMsgSymbol, ini::Settings::UseMsgList,
        ini::Settings::AddMsgToListOnOffline, ini::Settings::MsgCountMode, ini::Settings::MsgIntervalMode,
        ini::Settings::UseOnlyCustomMsgCount, ini::Settings::OnlyCustomMsgCount, ini::Settings::MsgCountEdit,
        ini::Settings::IntervalForMsgList, ini::Settings::UseInboxMsgList, ini::Settings::rbInboxMsgCountMode,
        ini::Settings::InboxMsgIntervalMode, ini::Settings::InboxMsgCount, ini::Settings::InboxMsgInterval,
        ini::Settings::PROCESSFromAll, ini::Settings::PROCESSFromWhiteList, ini::Settings::SendNotifyToNoWL,
        ini::Settings::UsePopCmdList, ini::Settings::SavePopCmdList, ini::Settings::UseStepEditUserInfo,
        ini::Settings::AntiFloodSystem, ini::Settings::AntiFloodBan, ini::Settings::SendAntiFloodMsg,
        ini::Settings::AntiFloodAddToBL, ini::Settings::AntiFloodInterval, ini::Settings::AntiFloodBanTime,
        ini::Settings::AntiFloodMsg, ini::Rooms::SepType, ini::Rooms::UserInRoom, ini::Rooms::SeparatorUserInRoom,
        ini::Rooms::MsgSenderList, ini::Rooms::SpinEdit1, ini::Rooms::ComboBox4, ini::Rooms::chTimeStartMsgOnEnter,
        ini::Rooms::eUtroMsg, ini::Rooms::eDayMsg, ini::Rooms::eVecherMsg, ini::Rooms::eNightMsg,
        ini::Rooms::sCheckBox17, ini::Rooms::ChQueryEnterInRoomOnce, ini::Rooms::chIgnoreRegAndEnterCmd,
        ini::Rooms::chSendAllOnExitUser, ini::Rooms::chSendRoomOnExitUser, ini::Rooms::eUserExitFromChat,
        ini::Rooms::chAVHideMode, ini::Rooms::sRadioButton5, ini::Rooms::sComboBox2,
        ini::Rooms::chVisibleRoomActions,
        ini::Announce::Text, ini::Announce::Interval, ini::Announce::Enabled, ini::Announce::SendToAll,
        ini::Announce::SendToGroup, ini::Announce::Group, ini::Quiz::Active, ini::Quiz::TimeOut, ini::Quiz::UseCase,
        ini::Quiz::ShowCountWords, ini::Quiz::ShowHints, ini::Quiz::NoneCountWords, ini::Quiz::NotifyUsers,
        ini::Quiz::AddPoints, ini::Quiz::Points, ini::Quiz::Type, ini::Quiz::RepeatBeforeEnd,
        ini::Quiz::StopBeforeEnd, ini::Quiz::Random, ini::Quiz::MathP, ini::Quiz::MathM, ini::Quiz::MathR,
        ini::Quiz::MathD, ini::Quiz::ActionsCount, ini::Quiz::Level, ini::Quiz::ShowPoints,
        ini::Chat::ShowOnlineList, ini::Chat::ShowMsgEdit, ini::App::Skin, ini::Ref::UseRef, ini::Ref::Points,
        ini::Ref::Message, ini::Parse::UseCache, ini::Parse::CacheTime, ini::Parse::AutoWordWrap,
        ini::Parse::DelSymbolsOnParse, ini::Parse::ReplaceParseText, ini::Jokes::UseRate, ini::Jokes::RateUp,
        ini::Jokes::SendNextJoke, ini::Jokes::AddJokeLikeToReport, ini::AutoReply::Active, ini::Shop::Enabled,
        ini::Weddings::Enabled, ini::Weddings::Price, ini::Weddings::AskConsent, ini::Weddings::BrideQuestion,
        ini::Weddings::GroomQuestion, ini::Weddings::Announcement, ini::Weddings::ChargeGroom,
        ini::Weddings::GroomPoints, ini::Weddings::ChargeEvenIfRefused, ini::Birthdays::Enabled, ini::Birthdays::Gift,
        ini::Birthdays::Greeting, ini::Birthdays::Announce, ini::Birthdays::Announcement, ini::Birthdays::CheckOnEnter,
        ini::Commands::AVNickHistory, ini::Registration::ShowRulesOnReg, ini::Registration::UseRef,
        ini::Registration::AntiBotProtect, ini::Registration::StepReg, ini::Registration::AddNewUserToUINCL,
        ini::Registration::RulesQuery, ini::Registration::RulesAgree, ini::Registration::RulesDisAgree,
        ini::Registration::RulesPreffix, ini::Registration::RefSkip, ini::Registration::RefPreffix,
        ini::Registration::AntiBotPreffix, ini::Registration::DefName, ini::Registration::DefSurname,
        ini::Registration::DefCity, ini::Registration::DefAdditional, ini::Registration::DefSite,
        ini::Registration::DefSex, ini::Registration::DefAge, ini::Registration::DefLevel,
        ini::Registration::DefRate, ini::Registration::DefPoints, ini::Registration::AutoEnterToRoomName,
        ini::Registration::DefGroup, ini::Messages::DefStartMsg, ini::AutoKick::AutoKickNotify,
        ini::AutoKick::AutoKickNotifyInterval, ini::AutoKick::AutoKickNotifyMsg, ini::BlackList::BLSendMsg,
        ini::BlackList::BLIgnore, ini::Pools::IgnoreUserOnPoolLimit, ini::Pools::SendMsgToIgnoredUserFromPool,
        ini::Pools::ResetParentICQ, ini::Pools::MsgPoolLimit, ini::Pools::Server,
        ini::Update::VersionURL, ini::Update::BetaVersionURL, ini::Update::HistoryURL, ini::Update::NewsURL,
        ini::Update::PublicKey, ini::Database::Engine, ini::Database::Host, ini::Database::Port,
        ini::Database::Name, ini::Database::User, ini::Database::PasswordFile,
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

bool SettingsIni::isKnown(const QString &section, const QString &key)
{
    return defaults().contains(lookupName(section, key));
}

bool SettingsIni::boolValue(const Key &key) const
{
    return boolValue(QString::fromUtf8(key.section), QString::fromUtf8(key.key));
}

int SettingsIni::intValue(const Key &key) const
{
    return intValue(QString::fromUtf8(key.section), QString::fromUtf8(key.key));
}

void SettingsIni::setValue(const Key &key, const QString &value)
{
    setValue(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}

void SettingsIni::setBoolValue(const Key &key, bool value)
{
    setBoolValue(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}

void SettingsIni::setIntValue(const Key &key, int value)
{
    setIntValue(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}

QString SettingsIni::value(const QString &section, const QString &key) const
{
    if (!isKnown(section, key))
        reportUnknownName(QStringLiteral("settings key [%1] %2").arg(section, key));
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
    if (!isKnown(section, key))
        reportUnknownName(QStringLiteral("settings key [%1] %2").arg(section, key));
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
    // A file that could not be read is the operator's, not defaults: it is reported at start and
    // left as it is; the run goes on without writing it.
    if (isUnreadable(path))
        return true;
    return mergedDocument().save(path, error);
}

QString SettingsIni::toText() const
{
    return mergedDocument().toText();
}

IniFile SettingsIni::mergedDocument() const
{
    // The file as read, in its order with its comments and the keys other parts of the program or
    // older versions wrote; every known key that is missing is added with its value.
    IniFile out = m_values;
    for (const Key &k : table()) {
        const QString section = QString::fromUtf8(k.section);
        const QString key = QString::fromUtf8(k.key);
        if (!out.contains(section, key))
            out.setValue(section, key, value(section, key));
    }
    return out;
}

} // namespace mervok::store
