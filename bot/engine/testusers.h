#pragma once
// The three built-in test users of the test window (UINs 1, 2 and 3): whether each tab is
// connected, and the lines their tabs show. Replies to them never go to ICQ.

#include <array>

#include <QObject>
#include <QStringList>

namespace mervok::engine {

class TestUsers : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static bool isTestUser(quint32 uin) { return uin >= 1 && uin <= 3; }
    static QString tabName(quint32 uin);

    bool isConnected(quint32 uin) const { return isTestUser(uin) && m_connected[uin - 1]; }
    // Adds the tab's "в сети" / "не в сети" line.
    void setConnected(quint32 uin, bool connected);

    QStringList lines(quint32 uin) const { return isTestUser(uin) ? m_lines[uin - 1] : QStringList(); }
    void clearLines(quint32 uin);

    // A reply of the bot: text is what would have gone to ICQ, line the tab's decorated line.
    void deliver(quint32 uin, const QString &text, const QString &line);
    // The operator's own line in the tab, before the message is processed.
    void addOwnLine(quint32 uin, const QString &line);

signals:
    // Only for a connected tab.
    void textDelivered(quint32 uin, const QString &text);
    void lineAdded(quint32 uin, const QString &line);
    void connectedChanged(quint32 uin, bool connected);

private:
    std::array<bool, 3> m_connected = {true, false, false};
    std::array<QStringList, 3> m_lines;
};

} // namespace mervok::engine
