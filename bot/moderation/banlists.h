#pragma once
// The lists that keep users out: the temporary ban list with its end dates, the bot's black list
// (a profile column), the white list, each user's personal black list for private messages, and
// the permanent ban switch of a user's row. The pipeline asks them through the engine's hooks.
//
// Files: Resources/TempBanList.dat (read and rewritten whole by each change; re-read only when
// the file changed on disk), Resources/WhiteList.txt (a list file: loaded at start-up, written at
// saving) and Resources/BlackLists/<owner UIN>.txt.

#include <optional>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace mervok::engine {
class Engine;
}

namespace mervok::moderation {

struct TemporaryBanEntry
{
    QString uin;    // as the file has it
    QString until;  // day.month.year, "-" while not given
    QString reason; // "-" when none
    QString by;     // a moderator's UIN, a fixed name such as "[AntiFlood System]", or "-"
};

class BanLists
{
public:
    static QString tempBanFileName() { return QStringLiteral("TempBanList.dat"); }
    static QString whiteListFileName() { return QStringLiteral("WhiteList.txt"); }

    explicit BanLists(engine::Engine &engine);

    // Answers the pipeline's list questions and the moderation hooks; registers the white list.
    void install();

    // --- Temporary bans -------------------------------------------------------------------------
    // AddTempBan: see the hook of the same name.
    QString addTempBan(quint32 uin, const QString &until, const QString &reason, const QString &by, bool announce);
    // RemoveTempBan: "Пользователь разбанен" when an entry was removed, else empty.
    QString removeTempBan(quint32 uin);
    // CheckTempBan: nothing when the user is not banned (an entry whose end has passed is removed
    // first); otherwise the notice for him.
    std::optional<QString> checkTempBan(quint32 uin);
    // Whether the user has an entry that has not run out (one still without an end counts).
    bool hasTempBan(quint32 uin);
    QList<TemporaryBanEntry> tempBans();
    // The console's "Удалить": the entry at that position of the file's entries.
    bool removeTempBanAt(int index);
    // The end date of a temporary ban of n days from today, as the list writes it.
    QString endDateAfterDays(int days) const;

    // --- The bot's black list (the active profile's BlackList column) --------------------------
    bool inBlackList(quint32 uin);
    bool addToBlackList(quint32 uin);

    // --- The white list -------------------------------------------------------------------------
    bool inWhiteList(quint32 uin) const { return m_white.contains(uin); }
    const QStringList &whiteList() const { return m_whiteLines; }
    void setWhiteList(const QStringList &lines);
    void addToWhiteList(quint32 uin);

    // --- Personal black lists ---------------------------------------------------------------------
    // AddPersonalBlackList.
    QString addPersonalBlackList(quint32 owner, quint32 uin);
    // InPersonalBlackList: whether owner blocks the private messages of sender.
    bool blocks(quint32 owner, quint32 sender);
    QString personalListPath(quint32 owner) const;

    // --- The permanent ban ------------------------------------------------------------------------
    // SetBan: the Ban column of the user's row, with the text for the one who changed it.
    QString setBan(quint32 uin, bool on);

    // A line counts only when it is a whole UIN.
    static std::optional<quint32> uinOfLine(const QString &line);

private:
    QString tempBanPath() const;
    // The file's entries, read again only when it changed on disk since the last read or write.
    const QList<TemporaryBanEntry> &entries();
    bool writeEntries(const QList<TemporaryBanEntry> &list);
    static int indexOf(const QList<TemporaryBanEntry> &list, quint32 uin);
    bool loadWhiteList(const QString &path);
    bool saveWhiteList(const QString &path) const;

    engine::Engine &m_engine;
    QList<TemporaryBanEntry> m_entries;
    QDateTime m_entriesStamp;
    qint64 m_entriesSize = -1;
    bool m_entriesRead = false;
    QStringList m_whiteLines;
    QSet<quint32> m_white;
    QString m_blackText;
    QSet<quint32> m_black;
};

} // namespace mervok::moderation
