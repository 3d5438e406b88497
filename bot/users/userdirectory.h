#pragma once
// The chat users as the rest of the bot asks about them: the snapshot of the current sender and
// the lookups by UIN or user number, each a read or write of that user's row by key.

#include <QString>

#include "bot/store/rows.h"

namespace mervok::store {
class Database;
class Profiles;
} // namespace mervok::store

namespace mervok::users {

// The sender of the message being processed. When the sender has no row only exists is written;
// the other fields keep the previous sender's values and must not be used.
struct UserInfo
{
    quint32 uin = 0;
    QString nick;
    int id = 0;
    QString formatNick;
    QString userName;
    QString city;
    bool isBanned = false;
    bool isIgnored = false;
    bool isOnline = false;
    bool exists = false;
    int points = 0;
    struct
    {
        int id = 0;
        QString name;
        int icon = 0;
    } room;
    struct
    {
        bool canRenameNick = false;
        bool canKick = false;
    } access;
};

enum class NameContext { Normal, RoomList };

class UserDirectory
{
public:
    // The profile gives the name format.
    UserDirectory(store::Database &db, store::Profiles &profiles);

    // The Users table by key; closed when it did not open.
    store::Rows &rows() const;
    bool isOpen() const;
    // The key of a user's row.
    static store::Key byUin(quint32 uin) { return {store::Users::UIN, qlonglong(uin)}; }
    static store::Key byId(int id) { return {store::Users::ID, id}; }

    // Fills info from the sender's row (see UserInfo for a sender without one) and returns the
    // whole row as read.
    store::Row loadCurrentUser(quint32 uin, UserInfo &info);

    // The user's row (the columns listed, or all); one that does not exist when there is none.
    store::Row row(quint32 uin, std::initializer_list<store::Field> columns = {}) const;
    // Writes named columns of the user's row in one statement; false when there is no row.
    bool update(quint32 uin, const store::Values &values);

    bool exists(quint32 uin) const;
    QString nickOf(quint32 uin);
    int idOf(quint32 uin);
    QString nickAndIdOf(quint32 uin);
    quint32 uinOfId(int id);
    int roomOf(quint32 uin);
    bool isInChat(quint32 uin);
    QString sexOf(quint32 uin);
    bool setStep(quint32 uin, const QString &step);
    QString stepOf(quint32 uin);
    bool hasPoints(quint32 uin, qlonglong n);
    bool nickTaken(const QString &nick, bool caseSensitive = false);
    void deleteUser(quint32 uin);
    bool inGroupList(quint32 uin, const QString &list);
    int groupIdOf(const QString &groupName);

    // The display name of a user by the active profile's name format; empty when there is no row.
    QString formatUserName(quint32 uin, NameContext context = NameContext::Normal);
    void setRoomListTemplate(const QString &tmpl) { m_roomListTemplate = tmpl; }

    // Next-ID rule: the highest ID + 1 (1 for an empty table).
    int nextId();
    int lastAssignedId() const { return m_lastId; }
    void setLastAssignedId(int id) { m_lastId = id; }

private:
    QString formatUserName(quint32 uin, const store::Row &row, NameContext context);

    store::Database &m_db;
    store::Profiles &m_profiles;
    QString m_roomListTemplate = QStringLiteral("%nick% [%id%]");
    int m_lastId = 0;
};

} // namespace mervok::users
