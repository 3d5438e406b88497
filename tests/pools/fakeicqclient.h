#pragma once
// An ICQ client that does what the test tells it: it records logins, status changes and sent
// texts, and raises the events of a real client on request.

#include <QList>
#include <QPair>

#include "bot/icq/icqclient.h"

class FakeIcqClient : public mervok::icq::IcqClient
{
    Q_OBJECT
public:
    struct Login
    {
        quint32 statusCode;
        bool birthday;
        mervok::icq::ConnectionSettings settings;
    };

    using IcqClient::IcqClient;

    void setSettings(const mervok::icq::ConnectionSettings &s) override
    {
        m_settings = s;
        ++settingsWrites;
    }
    mervok::icq::ConnectionSettings settings() const override { return m_settings; }

    void login(quint32 statusCode, bool birthday) override
    {
        logins.append({statusCode, birthday, m_settings});
        if (onLogin)
            onLogin(*this);
    }
    void logOff() override { ++logOffs; }
    void disconnect() override
    {
        ++disconnects;
        if (m_loggedIn) {
            m_loggedIn = false;
            emit logOffDone();
        }
    }
    bool loggedIn() const override { return m_loggedIn; }

    void sendMessage(quint32 uin, const QString &text) override { sent.append({uin, text}); }
    void sendAuthRequest(quint32 uin, const QString &text) override { authRequests.append({uin, text}); }
    void addContact(quint32) override {}
    void requestInfo(quint32 uin) override { infoRequests.append(uin); }
    void setSelfInfoGeneral(const mervok::icq::GeneralInfo &info) override { general = info; ++selfInfoWrites; }
    void setSelfInfoMore(const mervok::icq::MoreInfo &info) override { more = info; ++selfInfoWrites; }
    void setSelfInfoAbout(const QString &text) override { about = text; ++selfInfoWrites; }

    quint32 status() const override { return m_status; }
    void setStatus(quint32 code) override { m_status = code; }
    int xStatus() const override { return m_xStatus; }
    void setXStatus(int number) override { m_xStatus = number; }
    void setNewXStatus(int, const QString &) override {}
    void setNewXStatusByIcqMoodNum(int mood, const QString &text) override { moods.append({mood, text}); }

    // The server accepted the login.
    void goOnline()
    {
        m_loggedIn = true;
        emit loginDone();
    }
    // An established connection dropped.
    void drop()
    {
        m_loggedIn = false;
        emit connectionFailed();
    }
    void fail(const QString &message)
    {
        m_loggedIn = false;
        emit errorOccurred(2, message);
    }

    // What login() does besides recording the call (for example go online at once).
    std::function<void(FakeIcqClient &)> onLogin;

    QList<Login> logins;
    int logOffs = 0;
    int disconnects = 0;
    QList<QPair<quint32, QString>> sent;
    QList<QPair<quint32, QString>> authRequests;
    QList<QPair<int, QString>> moods;
    QList<quint32> infoRequests;
    mervok::icq::GeneralInfo general;
    mervok::icq::MoreInfo more;
    QString about;
    int selfInfoWrites = 0;
    int settingsWrites = 0;

private:
    mervok::icq::ConnectionSettings m_settings;
    bool m_loggedIn = false;
    quint32 m_status = 0;
    int m_xStatus = 0;
};
