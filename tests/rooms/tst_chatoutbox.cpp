#include <QtTest>

#include "bot/engine/fakeclock.h"
#include "bot/rooms/chatoutbox.h"

using mervok::rooms::ChatOutbox;

namespace {

// An account that records what it was asked to send and when.
class RecordingClient : public mervok::icq::IcqClient
{
public:
    explicit RecordingClient(mervok::engine::FakeClock &clock)
        : m_clock(clock)
    {
        m_settings.uin = 700;
    }
    void setSettings(const mervok::icq::ConnectionSettings &s) override { m_settings = s; }
    mervok::icq::ConnectionSettings settings() const override { return m_settings; }
    void login(quint32, bool) override {}
    void logOff() override {}
    void disconnect() override {}
    bool loggedIn() const override { return online; }
    void sendMessage(quint32 uin, const QString &text) override
    {
        sent.append({uin, text});
        times.append(m_clock.now().toMSecsSinceEpoch());
    }
    void sendAuthRequest(quint32, const QString &) override {}
    void addContact(quint32) override {}
    void requestInfo(quint32) override {}
    void setSelfInfoGeneral(const mervok::icq::GeneralInfo &) override {}
    void setSelfInfoMore(const mervok::icq::MoreInfo &) override {}
    void setSelfInfoAbout(const QString &) override {}
    quint32 status() const override { return 0; }
    void setStatus(quint32) override {}
    int xStatus() const override { return 0; }
    void setXStatus(int) override {}
    void setNewXStatus(int, const QString &) override {}
    void setNewXStatusByIcqMoodNum(int, const QString &) override {}

    bool online = true;
    QList<QPair<quint32, QString>> sent;
    QList<qint64> times;

private:
    mervok::engine::FakeClock &m_clock;
    mervok::icq::ConnectionSettings m_settings;
};

// The server's view: the running average of the gaps, as the real class 3 keeps it.
bool staysAboveAlert(const QList<qint64> &times, double start = 6000)
{
    double level = start;
    for (int i = 1; i < times.size(); ++i) {
        level = std::min(6000.0, (19 * level + double(times[i] - times[i - 1])) / 20);
        if (level <= 5000)
            return false;
    }
    return true;
}

} // namespace

class TestChatOutbox : public QObject
{
    Q_OBJECT
private slots:
    void busyRoomJoinsWaitingLinesInOrder();
    void longLinesStartANewMessage();
    void offlineAccountKeepsItsLines();
};

void TestChatOutbox::busyRoomJoinsWaitingLinesInOrder()
{
    mervok::engine::FakeClock clock;
    RecordingClient client(clock);
    ChatOutbox outbox(clock);
    // Ten recipients, thirty lines one second apart: far more than the class allows one by one.
    int line = 0;
    for (int second = 0; second < 30; ++second) {
        ++line;
        for (quint32 r = 1; r <= 10; ++r)
            outbox.queue(&client, r, "строка " + QString::number(line));
        clock.advance(1000);
    }
    while (outbox.waiting() > 0)
        clock.advance(1000);

    QVERIFY(staysAboveAlert(client.times));
    // Every line reached every recipient once, in order.
    for (quint32 r = 1; r <= 10; ++r) {
        QStringList lines;
        for (const auto &[uin, text] : client.sent) {
            if (uin == r)
                lines += text.split("\r\n");
        }
        QStringList expected;
        for (int i = 1; i <= 30; ++i)
            expected << "строка " + QString::number(i);
        QCOMPARE(lines, expected);
    }
    // Far fewer messages than recipient-lines.
    QVERIFY2(client.sent.size() < 100, qPrintable(QString::number(client.sent.size())));
    QCOMPARE(outbox.sentCount() + outbox.joinedCount(), 300);
}

void TestChatOutbox::longLinesStartANewMessage()
{
    mervok::engine::FakeClock clock;
    RecordingClient client(clock);
    ChatOutbox outbox(clock);
    outbox.setBlockLength(20);
    outbox.setMessageClass({20, 5000, 6000, 5000, 50}); // no burst: the first message waits too
    outbox.queue(&client, 1, "aaaaaaaaaa");  // 10
    outbox.queue(&client, 1, "bbbbbbbb");    // 10 + 2 + 8 = 20: joins
    outbox.queue(&client, 1, "c");           // would be 23: a message of its own
    QCOMPARE(outbox.waiting(), 2);
    while (outbox.waiting() > 0)
        clock.advance(500);
    QCOMPARE(client.sent, (QList<QPair<quint32, QString>>{{1, "aaaaaaaaaa\r\nbbbbbbbb"}, {1, "c"}}));
}

void TestChatOutbox::offlineAccountKeepsItsLines()
{
    mervok::engine::FakeClock clock;
    RecordingClient client(clock);
    client.online = false;
    ChatOutbox outbox(clock);
    outbox.queue(&client, 1, "раз");
    outbox.queue(&client, 1, "два");
    clock.advance(60 * 1000);
    QVERIFY(client.sent.isEmpty());
    client.online = true;
    clock.advance(5000);
    QCOMPARE(client.sent, (QList<QPair<quint32, QString>>{{1, "раз\r\nдва"}}));
}

QTEST_GUILESS_MAIN(TestChatOutbox)
#include "tst_chatoutbox.moc"
