#pragma once
// The Settings.ini options the message engine reads, each with its built-in default; the
// settings file loader fills them at start-up and writes them back at shutdown.

#include <QString>

namespace mervok::engine {

struct FileOptions
{
    // Section Settings: incoming messages.
    bool useInboxMsgList = false;      // UseInboxMsgList
    bool inboxMsgCountMode = true;     // rbInboxMsgCountMode (else InboxMsgIntervalMode)
    int inboxMsgCount = 5;             // InboxMsgCount, at least 1
    int inboxMsgInterval = 2;          // InboxMsgInterval, minutes
    bool processFromAll = true;        // PROCESSFromAll (else PROCESSFromWhiteList)
    bool sendNotifyToNoWL = true;      // SendNotifyToNoWL
    bool fixMsgLength = true;          // FixMsgLength
    bool chatEnabled = true;           // ChatEnabled
    bool dontViewMsgToApp = false;     // DontViewMsgToApp
    bool usePopCmdList = true;         // UsePopCmdList

    // Section Settings: outgoing messages.
    bool useMsgList = false;           // UseMsgList
    bool msgCountMode = true;          // MsgCountMode (else MsgIntervalMode)
    int msgCountEdit = 5;              // MsgCountEdit, at least 1
    int intervalForMsgList = 2;        // IntervalForMsgList, seconds
    bool onlyCustomMsgCount = false;   // OnlyCustomMsgCount
    int onlyCustomMsgCountValue = 20;  // its count, at least 1
    bool addMsgToListOnOffline = false; // AddMsgToListOnOffline
    bool cutMsgToBlocks = false;       // CutMsgToBlocks
    int blockMsgLength = 500;          // BlockMsgLength, 0 to 1000

    // Section Settings: start-up.
    bool saveLastUserRoom = false;     // SaveLastUserRoom

    // Section BlackList.
    bool blSendMsg = true;             // BLSendMsg (else BLIgnore)

    // Section AutoReply.
    bool autoReplyActive = true;       // Active

    // Section Pools.
    bool resetParentIcq = false;       // ResetParentICQ

    // Section Rooms.
    QString userInRoom = QStringLiteral("%nick% [%id%]"); // UserInRoom
};

} // namespace mervok::engine
