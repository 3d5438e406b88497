#pragma once
// The console options of the rooms and the chat relay, with their designed values. The service
// reads them from Settings.ini (section "Rooms", each under its control's name) and from its two
// list files at start and writes them back with every save; the window changes them through
// RoomService::options(). "Автовход в комнату:" alone is not stored.

#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::rooms {

enum class SendMode { AtOnce = 0, Interval = 1, Accumulation = 2 };

// How a relayed line shows in the console (ComboBox4).
enum class DisplayForm { Uin = 0, UinId = 1, NickId = 2, RoomNickId = 3, RoomGroupNickId = 4, RoomIconGroupNickId = 5 };

// How the room list names a room (sComboBox2).
enum class RoomListForm { IdName = 0, IdNameOnline = 1, IdNameOnlineVip = 2 };

// How the users of a room are joined (cbInNewLine / cbZap / cbCustSeparator).
enum class UserListJoin { NewLine = 0, Comma = 1, Custom = 2 };

struct RoomOptions
{
    SendMode sendMode = SendMode::AtOnce;             // MsgSenderList
    int spinEdit1 = 10;                               // seconds (interval) or lines (accumulation)
    DisplayForm displayForm = DisplayForm::RoomNickId; // ComboBox4
    bool timeStartMsgOnEnter = true;                  // chTimeStartMsgOnEnter
    QString morningMsg = QStringLiteral("Доброе утро!");  // eUtroMsg
    QString dayMsg = QStringLiteral("Добрый день!");      // eDayMsg
    QString eveningMsg = QStringLiteral("Добрый вечер!"); // eVecherMsg
    QString nightMsg = QStringLiteral("Доброй ночи!");    // eNightMsg
    bool enterByIdOnly = true;          // sCheckBox17
    bool queryEnterOnce = true;         // ChQueryEnterInRoomOnce
    bool ignoreRepeatedEnter = false;   // chIgnoreRegAndEnterCmd
    bool sendAllOnExit = true;          // chSendAllOnExitUser
    bool sendRoomOnExit = true;         // chSendRoomOnExitUser
    QString exitNotice = QStringLiteral("Пользователь <user> покинул чат."); // eUserExitFromChat
    bool countWithoutHidden = true;     // chAVHideMode
    bool roomListTemplate = true;       // sRadioButton5 (else the manual form CustomRoomName)
    RoomListForm roomListForm = RoomListForm::IdNameOnline; // sComboBox2
    UserListJoin userListJoin = UserListJoin::Comma;
    QString userListSeparator = QStringLiteral(" :: "); // eSeparatorUserInRoom
    bool visibleRoomActions = true;     // chVisibleRoomActions ("Комнаты")
    bool autoEnterAfterRegistration = true; // "Автовход в комнату:"
    bool useIgnoreMsgSymbol = false;    // UseIgnoreMsgSymbol
    QString ignoreMsgSymbol = QStringLiteral("!"); // IgnoreMsgSymbol
    bool autoKickNotify = false;        // AutoKickNotify
    int autoKickNotifyInterval = 1;     // AutoKickNotifyInterval, minutes
    QString autoKickNotifyMsg =
        QStringLiteral("Вы уже не проявляете активность более 10 минут, через минуту вы будете отключены.");
    QStringList forbiddenNameParts;     // the console's list of strings removed from room names
    // The console's room-icon list: a room's icon index picks the picture at that position
    // (empty: the index is the picture itself).
    QList<int> roomIcons;
};

} // namespace mervok::rooms
