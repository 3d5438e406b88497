#pragma once
// The bottle game itself: the players in join order, whose turn is announced next, and the
// answer to one message of a player.

#include <functional>

#include <QList>
#include <QString>

namespace mervok::spinlot {

class SpinlotGame
{
public:
    // pickIndex(n) chooses a player among n with equal chance; logPath is the move log.
    SpinlotGame(std::function<int(int)> pickIndex, QString logPath);

    // One message of a player; the result is a text for the player alone (the start answer),
    // recipients and text ("111;222;|text"), or empty for nobody.
    QString run(const QString &message, quint32 uin, const QString &playerInfo);

    int playerCount() const { return int(m_players.size()); }

private:
    struct Player
    {
        QString uin;
        QString info;
        QString name() const;
        QChar sex() const;
    };

    qsizetype indexOf(const QString &uin) const;
    bool remove(const QString &uin);
    void appendToLog(const QString &uin, const QString &message) const;
    QString toPlayer(const QString &uin, const QString &text) const;
    QString toAll(const QString &text) const;
    QString spin(const QString &uin);

    std::function<int(int)> m_pickIndex;
    QString m_logPath;
    QList<Player> m_players;
    int m_turn = 0;
};

} // namespace mervok::spinlot
