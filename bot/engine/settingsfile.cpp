#include "bot/engine/settingsfile.h"

#include "bot/engine/eventlog.h"
#include "bot/engine/fileoptions.h"
#include "bot/engine/records.h"
#include "bot/store/settingsini.h"

namespace mervok::engine {

namespace {

namespace ini = store::ini;

// A radio pair stored as two booleans: each key holds its own button. The first key decides when
// a damaged file has both or neither on.
void setPair(store::SettingsIni &file, const ini::Key &first, const ini::Key &second, bool firstOn)
{
    file.setBoolValue(first, firstOn);
    file.setBoolValue(second, !firstOn);
}

} // namespace

void SettingsFile::apply(const store::SettingsIni &ini, FileOptions &o)
{
    o.useInboxMsgList = ini.boolValue(ini::Settings::UseInboxMsgList);
    o.inboxMsgCountMode = ini.boolValue(ini::Settings::rbInboxMsgCountMode);
    o.inboxMsgCount = qMax(1, ini.intValue(ini::Settings::InboxMsgCount));
    o.inboxMsgInterval = qMax(1, ini.intValue(ini::Settings::InboxMsgInterval));
    o.processFromAll = ini.boolValue(ini::Settings::PROCESSFromAll);
    o.sendNotifyToNoWL = ini.boolValue(ini::Settings::SendNotifyToNoWL);
    o.fixMsgLength = ini.boolValue(ini::Settings::FixMsgLength);
    o.chatEnabled = ini.boolValue(ini::Settings::ChatEnabled);
    o.dontViewMsgToApp = ini.boolValue(ini::Settings::DontViewMsgToApp);
    o.usePopCmdList = ini.boolValue(ini::Settings::UsePopCmdList);

    o.useMsgList = ini.boolValue(ini::Settings::UseMsgList);
    o.msgCountMode = ini.boolValue(ini::Settings::MsgCountMode);
    o.msgCountEdit = qMax(1, ini.intValue(ini::Settings::MsgCountEdit));
    o.intervalForMsgList = qMax(0, ini.intValue(ini::Settings::IntervalForMsgList));
    o.onlyCustomMsgCount = ini.boolValue(ini::Settings::UseOnlyCustomMsgCount);
    o.onlyCustomMsgCountValue = qMax(1, ini.intValue(ini::Settings::OnlyCustomMsgCount));
    o.addMsgToListOnOffline = ini.boolValue(ini::Settings::AddMsgToListOnOffline);
    o.cutMsgToBlocks = ini.boolValue(ini::Settings::CutMsgToBlocks);
    o.blockMsgLength = qBound(0, ini.intValue(ini::Settings::BlockMsgLength), 1000);

    o.saveLastUserRoom = ini.boolValue(ini::Settings::SaveLastUserRoom);
    o.blSendMsg = ini.boolValue(ini::BlackList::BLSendMsg);
    o.autoReplyActive = ini.boolValue(ini::AutoReply::Active);
    o.resetParentIcq = ini.boolValue(ini::Pools::ResetParentICQ);
    o.userInRoom = ini.value(ini::Rooms::UserInRoom);
}

void SettingsFile::collect(const FileOptions &o, store::SettingsIni &ini)
{
    ini.setBoolValue(ini::Settings::UseInboxMsgList, o.useInboxMsgList);
    setPair(ini, ini::Settings::rbInboxMsgCountMode, ini::Settings::InboxMsgIntervalMode, o.inboxMsgCountMode);
    ini.setIntValue(ini::Settings::InboxMsgCount, o.inboxMsgCount);
    ini.setIntValue(ini::Settings::InboxMsgInterval, o.inboxMsgInterval);
    setPair(ini, ini::Settings::PROCESSFromAll, ini::Settings::PROCESSFromWhiteList, o.processFromAll);
    ini.setBoolValue(ini::Settings::SendNotifyToNoWL, o.sendNotifyToNoWL);
    ini.setBoolValue(ini::Settings::FixMsgLength, o.fixMsgLength);
    ini.setBoolValue(ini::Settings::ChatEnabled, o.chatEnabled);
    ini.setBoolValue(ini::Settings::DontViewMsgToApp, o.dontViewMsgToApp);
    ini.setBoolValue(ini::Settings::UsePopCmdList, o.usePopCmdList);

    ini.setBoolValue(ini::Settings::UseMsgList, o.useMsgList);
    setPair(ini, ini::Settings::MsgCountMode, ini::Settings::MsgIntervalMode, o.msgCountMode);
    ini.setIntValue(ini::Settings::MsgCountEdit, o.msgCountEdit);
    ini.setIntValue(ini::Settings::IntervalForMsgList, o.intervalForMsgList);
    ini.setBoolValue(ini::Settings::UseOnlyCustomMsgCount, o.onlyCustomMsgCount);
    ini.setIntValue(ini::Settings::OnlyCustomMsgCount, o.onlyCustomMsgCountValue);
    ini.setBoolValue(ini::Settings::AddMsgToListOnOffline, o.addMsgToListOnOffline);
    ini.setBoolValue(ini::Settings::CutMsgToBlocks, o.cutMsgToBlocks);
    ini.setIntValue(ini::Settings::BlockMsgLength, o.blockMsgLength);

    ini.setBoolValue(ini::Settings::SaveLastUserRoom, o.saveLastUserRoom);
    setPair(ini, ini::BlackList::BLSendMsg, ini::BlackList::BLIgnore, o.blSendMsg);
    ini.setBoolValue(ini::AutoReply::Active, o.autoReplyActive);
    ini.setBoolValue(ini::Pools::ResetParentICQ, o.resetParentIcq);
    ini.setValue(ini::Rooms::UserInRoom, o.userInRoom);
}

void SettingsFile::applyEventLog(const store::SettingsIni &ini, EventLog &log)
{
    EventLog::AutoPack pack;
    pack.enabled = ini.boolValue(ini::Settings::AutoPackLogs);
    pack.byCount = ini.boolValue(ini::Settings::LogCustomEvents);
    pack.events = qBound(1, ini.intValue(ini::Settings::AutoPackLogsEvents), 5000);
    pack.minutes = qBound(1, ini.intValue(ini::Settings::AutoPackLogsMinutes), 5000);
    log.setAutoPack(pack);
}

void SettingsFile::applyRecords(const store::SettingsIni &ini, Records &records)
{
    records.setEnabled(ini.boolValue(ini::Settings::UseRecords));
}

} // namespace mervok::engine
