#include "bot/engine/settingsfile.h"

#include "bot/engine/eventlog.h"
#include "bot/engine/fileoptions.h"
#include "bot/engine/records.h"
#include "bot/store/settingsini.h"

namespace mervok::engine {

namespace {

const QString S = QStringLiteral("Settings");

// A radio pair stored as two booleans: each key holds its own button. The first key decides when
// a damaged file has both or neither on.
void setPair(store::SettingsIni &ini, const QString &section, const char *first, const char *second, bool firstOn)
{
    ini.setBoolValue(section, QString::fromLatin1(first), firstOn);
    ini.setBoolValue(section, QString::fromLatin1(second), !firstOn);
}

} // namespace

void SettingsFile::apply(const store::SettingsIni &ini, FileOptions &o)
{
    o.useInboxMsgList = ini.boolValue(S, "UseInboxMsgList");
    o.inboxMsgCountMode = ini.boolValue(S, "rbInboxMsgCountMode");
    o.inboxMsgCount = qMax(1, ini.intValue(S, "InboxMsgCount"));
    o.inboxMsgInterval = qMax(1, ini.intValue(S, "InboxMsgInterval"));
    o.processFromAll = ini.boolValue(S, "PROCESSFromAll");
    o.sendNotifyToNoWL = ini.boolValue(S, "SendNotifyToNoWL");
    o.fixMsgLength = ini.boolValue(S, "FixMsgLength");
    o.chatEnabled = ini.boolValue(S, "ChatEnabled");
    o.dontViewMsgToApp = ini.boolValue(S, "DontViewMsgToApp");
    o.usePopCmdList = ini.boolValue(S, "UsePopCmdList");

    o.useMsgList = ini.boolValue(S, "UseMsgList");
    o.msgCountMode = ini.boolValue(S, "MsgCountMode");
    o.msgCountEdit = qMax(1, ini.intValue(S, "MsgCountEdit"));
    o.intervalForMsgList = qMax(0, ini.intValue(S, "IntervalForMsgList"));
    o.onlyCustomMsgCount = ini.boolValue(S, store::SettingsIni::kOnlyCustomMsgCountFlag);
    o.onlyCustomMsgCountValue = qMax(1, ini.intValue(S, "OnlyCustomMsgCount"));
    o.addMsgToListOnOffline = ini.boolValue(S, "AddMsgToListOnOffline");
    o.cutMsgToBlocks = ini.boolValue(S, "CutMsgToBlocks");
    o.blockMsgLength = qBound(0, ini.intValue(S, "BlockMsgLength"), 1000);

    o.saveLastUserRoom = ini.boolValue(S, "SaveLastUserRoom");
    o.blSendMsg = ini.boolValue("BlackList", "BLSendMsg");
    o.autoReplyActive = ini.boolValue("AutoReply", "Active");
    o.resetParentIcq = ini.boolValue("Pools", "ResetParentICQ");
    o.userInRoom = ini.value("Rooms", "UserInRoom");
}

void SettingsFile::collect(const FileOptions &o, store::SettingsIni &ini)
{
    ini.setBoolValue(S, "UseInboxMsgList", o.useInboxMsgList);
    setPair(ini, S, "rbInboxMsgCountMode", "InboxMsgIntervalMode", o.inboxMsgCountMode);
    ini.setIntValue(S, "InboxMsgCount", o.inboxMsgCount);
    ini.setIntValue(S, "InboxMsgInterval", o.inboxMsgInterval);
    setPair(ini, S, "PROCESSFromAll", "PROCESSFromWhiteList", o.processFromAll);
    ini.setBoolValue(S, "SendNotifyToNoWL", o.sendNotifyToNoWL);
    ini.setBoolValue(S, "FixMsgLength", o.fixMsgLength);
    ini.setBoolValue(S, "ChatEnabled", o.chatEnabled);
    ini.setBoolValue(S, "DontViewMsgToApp", o.dontViewMsgToApp);
    ini.setBoolValue(S, "UsePopCmdList", o.usePopCmdList);

    ini.setBoolValue(S, "UseMsgList", o.useMsgList);
    setPair(ini, S, "MsgCountMode", "MsgIntervalMode", o.msgCountMode);
    ini.setIntValue(S, "MsgCountEdit", o.msgCountEdit);
    ini.setIntValue(S, "IntervalForMsgList", o.intervalForMsgList);
    ini.setBoolValue(S, store::SettingsIni::kOnlyCustomMsgCountFlag, o.onlyCustomMsgCount);
    ini.setIntValue(S, "OnlyCustomMsgCount", o.onlyCustomMsgCountValue);
    ini.setBoolValue(S, "AddMsgToListOnOffline", o.addMsgToListOnOffline);
    ini.setBoolValue(S, "CutMsgToBlocks", o.cutMsgToBlocks);
    ini.setIntValue(S, "BlockMsgLength", o.blockMsgLength);

    ini.setBoolValue(S, "SaveLastUserRoom", o.saveLastUserRoom);
    setPair(ini, "BlackList", "BLSendMsg", "BLIgnore", o.blSendMsg);
    ini.setBoolValue("AutoReply", "Active", o.autoReplyActive);
    ini.setBoolValue("Pools", "ResetParentICQ", o.resetParentIcq);
    ini.setValue("Rooms", "UserInRoom", o.userInRoom);
}

void SettingsFile::applyEventLog(const store::SettingsIni &ini, EventLog &log)
{
    EventLog::AutoPack pack;
    pack.enabled = ini.boolValue(S, "AutoPackLogs");
    pack.byCount = ini.boolValue(S, "LogCustomEvents");
    pack.events = qBound(1, ini.intValue(S, "AutoPackLogsEvents"), 5000);
    pack.minutes = qBound(1, ini.intValue(S, "AutoPackLogsMinutes"), 5000);
    log.setAutoPack(pack);
}

void SettingsFile::applyRecords(const store::SettingsIni &ini, Records &records)
{
    records.setEnabled(ini.boolValue(S, "UseRecords"));
}

} // namespace mervok::engine
