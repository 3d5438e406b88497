#pragma once
// The built-in commands of the chat: one entry per column of the Commands row, with the number,
// the description kept in the command-use list, who may use it, the right it needs and its switch.

#include <QList>
#include <QString>

namespace mervok::commands {

// The command number is the position of its column in the Commands row.
enum class Command : int {
    Help = 0,
    Registration = 1,
    Enter = 2,
    Exit = 3,
    BotInfo = 4,
    Profile = 5,
    EditUserInfo = 6,
    OnlineCount = 7,
    UserProfile = 8,
    RenameNick = 9,
    BrowseRooms = 10,
    ChangeRoom = 11,
    CreateRoom = 12,
    VotePoll = 13,
    SendPrivateMsg = 14,
    BrowsePoll = 15,
    Rules = 16,
    Joke = 17,
    AddJoke = 18,
    EditStatusIcq = 19,
    AdmHelp = 20,
    EditXStatusIcq = 21,
    EditXStatusIcqText = 22,
    Ban = 23,
    Unban = 24,
    Kick = 25,
    RenameOtherNick = 26,
    SetRate = 27,
    DeleteRoom = 28,
    Shop = 29,
    BrowseGames = 30,
    BrowseSettings = 31,
    BrowseNotes = 32,
    BrowseMyShopItems = 33,
    BrowseForums = 34,
    SendPoints = 35,
    Mute = 36,
    RoomAbout = 37,
    AddPoints = 38,
    JokeRate = 39,
    InviteInRoom = 40,
    AdmSetLvl = 41,
    AdmSetRate = 42,
    EditRoomName = 43,
    ASendNews = 44,
    EditUserName = 45,
    EditUserSurname = 46,
    EditUserSex = 47,
    EditUserCity = 48,
    EditUserSite = 49,
    EditUserAge = 50,
    EditUserAdditional = 51,
    EditAccessBan = 52,
    EditAccessKick = 53,
    EditAccessEditUser = 54,
    EditAccessPrivate = 55,
    EditAccessStatusIcq = 56,
    EditAccessNews = 57,
    EditAccessRoomCreate = 58,
    EditAccessRoomEdit = 59,
    EditAccessRoomDelete = 60,
    EditAccessJokeAdd = 61,
    EditUserSymbols = 62,
    EditRules = 63,
    AddCompliant = 64,
    WeddUsers = 65,
    UnweddUsers = 66,
    JokeLike = 67,
    InvitePeoples = 68,
    BrowseJokes = 69,
    BrowseShops = 70,
    BuyAddJokes = 71,
    ShowNickHistory = 72,
    FindUsers = 73,
    ShowNews = 74,
    AddNewsToList = 75,
    DelNewsFromList = 76,
    DelFromUsers = 77,
    InvisibleEnter = 78,
    EditNews = 79,
    ShowMail = 80,
    // 81 is the key column ID of the Commands row, not a command.
    ShowTopActiveUsers = 82,
    WatchUser = 83,
    ShowAdmins = 84,
    AdmEditGroupForUser = 85,
    ShowOnlineUserList = 86,
};

// Who reaches a command's handler.
enum class CommandAccess {
    EveryUser, // also users who have not entered the chat
    InChat,    // only users in the chat; others are silently ignored
    NotCommand // the key column
};

struct CommandInfo
{
    int number = -1;
    QString column;        // column of the Commands row, spelled as in the database
    QString description;   // recorded in the command-use list; the column name when none is given
    CommandAccess access = CommandAccess::InChat;
    QString right;         // Users right column the sender needs; empty when none
    QString enableSwitch;  // Settings Yes/No column that switches the command; empty when none
    bool hasAction = true; // false for the words that are kept but do nothing
};

class CommandTable
{
public:
    static constexpr int kColumnCount = 87;
    static constexpr int kIdColumn = 81;

    // Every column of the Commands row in order, the key column included.
    static const QList<CommandInfo> &all();
    // The entry of a command number, or nullptr for a number outside the row.
    static const CommandInfo *byNumber(int number);
    static const CommandInfo &of(Command command);
    // Column names are matched without regard to letter case, as the database does.
    static const CommandInfo *byColumn(const QString &column);

    // The right column that stands for "moderator" in the commands that name no right of their own.
    static QString moderatorRight();
};

} // namespace mervok::commands
