#include "spinlotgame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "mervokplugin.h"

namespace mervok::spinlot {

namespace {

const QString kSpinCommand = QStringLiteral("!крутить");

} // namespace

SpinlotGame::SpinlotGame(std::function<int(int)> pickIndex, QString logPath)
    : m_pickIndex(std::move(pickIndex)), m_logPath(std::move(logPath))
{
}

QString SpinlotGame::Player::name() const
{
    return info.section(u'|', 0, 0);
}

QChar SpinlotGame::Player::sex() const
{
    return info.isEmpty() ? QChar() : info.back();
}

qsizetype SpinlotGame::indexOf(const QString &uin) const
{
    for (qsizetype i = 0; i < m_players.size(); ++i) {
        if (m_players.at(i).uin == uin)
            return i;
    }
    return -1;
}

bool SpinlotGame::remove(const QString &uin)
{
    const qsizetype index = indexOf(uin);
    if (index < 0)
        return false;
    m_players.removeAt(index);
    return true;
}

// The log is a record for the operator; a log that cannot be written does not stop the game.
void SpinlotGame::appendToLog(const QString &uin, const QString &message) const
{
    QDir().mkpath(QFileInfo(m_logPath).absolutePath());
    QFile log(m_logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    log.write((uin + QStringLiteral(": ") + message + QStringLiteral("\r\n")).toUtf8());
}

QString SpinlotGame::toPlayer(const QString &uin, const QString &text) const
{
    return uin + u';' + u'|' + text;
}

QString SpinlotGame::toAll(const QString &text) const
{
    QString recipients;
    for (const Player &player : m_players)
        recipients += player.uin + u';';
    return recipients + u'|' + text;
}

QString SpinlotGame::run(const QString &message, quint32 uin, const QString &playerInfo)
{
    const QString id = QString::number(uin);
    if (message == QLatin1String(MERVOK_GAME_START)) {
        remove(id);
        m_players.append({id, playerInfo});
        return QStringLiteral("Начало игры. Игроков: %1. Отправьте !крутить").arg(m_players.size());
    }

    appendToLog(id, message);
    const QString lower = message.toLower();
    if (lower == QStringLiteral("!помощь")) {
        return toPlayer(id, QStringLiteral("Правила игры:\n!крутить - крутануть Spinlot\n!выйти - выйти из игры"));
    }
    if (lower == QStringLiteral("!выйти")) {
        if (!remove(id))
            return {};
        return toPlayer(id, QStringLiteral("Вы вышли из игры."));
    }
    if (indexOf(id) < 0)
        m_players.append({id, playerInfo});
    if (message != kSpinCommand)
        return {};
    return spin(id);
}

QString SpinlotGame::spin(const QString &uin)
{
    const int count = int(m_players.size());
    if (m_turn > count)
        m_turn = 0;
    if (count < 2)
        return toPlayer(uin, QStringLiteral("Для игры в Spinlot необходимо наличие игроков разных полов."));

    const Player spinner = m_players.at(indexOf(uin));
    const Player picked = m_players.at(qBound(0, m_pickIndex(count), count - 1));
    if (picked.sex() == spinner.sex())
        return toAll(QStringLiteral("Крутим дальше..."));

    // The turn position may point past the end after players left; the first player is next then.
    const int next = m_turn + 1 < count ? m_turn + 1 : 0;
    const QString verb = spinner.sex() == u'ж' ? QStringLiteral(" должна поцеловать ")
                                               : QStringLiteral(" должен поцеловать ");
    const QString text = spinner.name() + verb + picked.name() + QStringLiteral(". Следующим крутит ") +
                         m_players.at(next).name();
    m_turn = next;
    return toAll(text);
}

} // namespace mervok::spinlot
