#include "bot/engine/testtransport.h"

namespace mervok::engine {

TestTransport::TestTransport(QObject *parent)
    : icq::IcqClient(parent)
{
}

void TestTransport::login(quint32 statusCode, bool birthday)
{
    Q_UNUSED(birthday)
    m_status = statusCode;
    m_loggedIn = true;
    emit loginDone();
}

void TestTransport::logOff()
{
    m_loggedIn = false;
    emit logOffDone();
}

void TestTransport::disconnect()
{
    m_loggedIn = false;
}

void TestTransport::sendMessage(quint32 uin, const QString &text)
{
    if (m_keepSent)
        m_sent.append({uin, text});
    emit textSent(uin, text);
}

void TestTransport::sendAuthRequest(quint32 uin, const QString &text)
{
    m_authRequests.append({uin, text});
}

void TestTransport::setNewXStatus(int newStat, const QString &newStr)
{
    Q_UNUSED(newStr)
    m_xStatus = newStat;
}

void TestTransport::setNewXStatusByIcqMoodNum(int icqMoodNum, const QString &newStr)
{
    Q_UNUSED(newStr)
    m_xStatus = icqMoodNum;
}

QList<QPair<quint32, QString>> TestTransport::takeSent()
{
    return std::exchange(m_sent, {});
}

} // namespace mervok::engine
