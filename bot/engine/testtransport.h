#pragma once
// An ICQ client without a network: it is always reachable, logs in at once and hands every text
// it is asked to send to its listeners, for --test-chat runs and tests.

#include <QList>
#include <QPair>

#include "bot/icq/icqclient.h"

namespace mervok::engine {

class TestTransport : public icq::IcqClient
{
    Q_OBJECT
public:
    explicit TestTransport(QObject *parent = nullptr);

    void setSettings(const icq::ConnectionSettings &settings) override { m_settings = settings; }
    icq::ConnectionSettings settings() const override { return m_settings; }

    void login(quint32 statusCode, bool birthday) override;
    void logOff() override;
    void disconnect() override;
    bool loggedIn() const override { return m_loggedIn; }
    void setLoggedIn(bool on) { m_loggedIn = on; }

    void sendMessage(quint32 uin, const QString &text) override;
    void sendAuthRequest(quint32 uin, const QString &text) override;
    void addContact(quint32 uin) override { Q_UNUSED(uin) }

    void requestInfo(quint32 uin) override { Q_UNUSED(uin) }
    void setSelfInfoGeneral(const icq::GeneralInfo &info) override { Q_UNUSED(info) }
    void setSelfInfoMore(const icq::MoreInfo &info) override { Q_UNUSED(info) }
    void setSelfInfoAbout(const QString &about) override { Q_UNUSED(about) }

    quint32 status() const override { return m_status; }
    void setStatus(quint32 statusCode) override { m_status = statusCode; }
    int xStatus() const override { return m_xStatus; }
    void setXStatus(int number) override { m_xStatus = number; }
    void setNewXStatus(int newStat, const QString &newStr) override;
    void setNewXStatusByIcqMoodNum(int icqMoodNum, const QString &newStr) override;

    // What was sent, in order (tests read it; cleared by takeSent). A run that only listens to
    // textSent keeps nothing, so a long run does not grow with every text.
    QList<QPair<quint32, QString>> takeSent();
    void setKeepSent(bool keep) { m_keepSent = keep; }
    QList<QPair<quint32, QString>> authRequests() const { return m_authRequests; }

    // Pretends a message arrived from uin.
    void inject(quint32 fromUin, const QString &text) { emit messageReceived(text, fromUin); }

signals:
    void textSent(quint32 uin, const QString &text);

private:
    icq::ConnectionSettings m_settings;
    bool m_loggedIn = true;
    quint32 m_status = icq::status::Online;
    int m_xStatus = 0;
    bool m_keepSent = true;
    QList<QPair<quint32, QString>> m_sent;
    QList<QPair<quint32, QString>> m_authRequests;
};

} // namespace mervok::engine
