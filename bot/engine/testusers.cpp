#include "bot/engine/testusers.h"

namespace mervok::engine {

QString TestUsers::tabName(quint32 uin)
{
    switch (uin) {
    case 1: return QStringLiteral("Иван Иванов");
    case 2: return QStringLiteral("Петр Петров");
    case 3: return QStringLiteral("Маша Сидорова");
    default: return {};
    }
}

void TestUsers::setConnected(quint32 uin, bool connected)
{
    if (!isTestUser(uin))
        return;
    m_connected[uin - 1] = connected;
    const QString name = tabName(uin);
    const QString line = connected
                             ? QStringLiteral("<img src=\"idx:43\"> <font color=\"clGreen\" size=\"10\"><i><b>") + name
                                   + QStringLiteral("</b> в сети.</i></font><br>")
                             : QStringLiteral("<img src=\"idx:42\"> <font color=\"clRed\" size=\"10\"><i><b>") + name
                                   + QStringLiteral("</b> не в сети.</i></font><br>");
    m_lines[uin - 1].append(line);
    emit lineAdded(uin, line);
    emit connectedChanged(uin, connected);
}

void TestUsers::clearLines(quint32 uin)
{
    if (isTestUser(uin))
        m_lines[uin - 1].clear();
}

void TestUsers::deliver(quint32 uin, const QString &text, const QString &line)
{
    if (!isConnected(uin))
        return;
    m_lines[uin - 1].append(line);
    emit textDelivered(uin, text);
    emit lineAdded(uin, line);
}

void TestUsers::addOwnLine(quint32 uin, const QString &line)
{
    if (!isTestUser(uin))
        return;
    m_lines[uin - 1].append(line);
    emit lineAdded(uin, line);
}

} // namespace mervok::engine
