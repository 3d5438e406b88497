// The wire codecs of the ICQ client, checked against byte vectors worked out by hand.

#include "bot/icq/charsets.h"
#include "bot/icq/clientpackets.h"
#include "bot/icq/flap.h"
#include "bot/icq/logincrypto.h"
#include "bot/icq/plaintext.h"
#include "bot/icq/rateclass.h"
#include "bot/icq/ratelimiter.h"
#include "bot/icq/serverpackets.h"
#include "bot/icq/snac.h"
#include "bot/icq/tlvchain.h"

#include <QtTest>

using namespace mervok::icq;

namespace {
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}
} // namespace

class TestIcqCodecs : public QObject
{
    Q_OBJECT
private slots:
    void flapDecode_data();
    void flapDecode();
    void flapEncode();
    void flapByteByByte();
    void snacParse_data();
    void snacParse();
    void tlvChain_data();
    void tlvChain();
    void charsets_data();
    void charsets();
    void roast_data();
    void roast();
    void md5Hash();
    void plainText_data();
    void plainText();
    void rateLevel_data();
    void rateLevel();
    void rateInfo_data();
    void rateInfo();
    void hostileRateClass_data();
    void hostileRateClass();
    void incomingMessage_data();
    void incomingMessage();
    void outgoingMessage_data();
    void outgoingMessage();
    void relayAck();
    void offlineMessage();
    void metaInfoRoundTrip();
};

// Input stream -> the frames it yields ("ch:seq:payloadhex" joined by "|"), then the final status.
void TestIcqCodecs::flapDecode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<int>("final");
    const int more = int(FlapDecoder::Status::NeedMore);
    const int bad = int(FlapDecoder::Status::Malformed);
    QTest::newRow("one frame") << hex("2a 01 0001 0004 00000001") << "1:1:00000001" << more;
    QTest::newRow("empty payload") << hex("2a 05 ffff 0000") << "5:65535:" << more;
    QTest::newRow("two frames") << hex("2a 02 0007 0002 abcd 2a 04 0008 0000") << "2:7:abcd|4:8:" << more;
    QTest::newRow("header cut") << hex("2a 02 00") << "" << more;
    QTest::newRow("payload cut") << hex("2a 02 0001 0005 0102") << "" << more;
    QTest::newRow("bad start byte") << hex("2b 02 0001 0000") << "" << bad;
    QTest::newRow("channel 0") << hex("2a 00 0001 0000") << "" << bad;
    QTest::newRow("channel 6") << hex("2a 06 0001 0000") << "" << bad;
    QTest::newRow("garbage after frame") << hex("2a 01 0001 0000 ff") << "1:1:" << bad;
}

void TestIcqCodecs::flapDecode()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, frames);
    QFETCH(int, final);
    FlapDecoder d;
    d.append(input);
    QStringList got;
    Flap f;
    FlapDecoder::Status s;
    while ((s = d.next(f)) == FlapDecoder::Status::Frame)
        got << QStringLiteral("%1:%2:%3").arg(f.channel).arg(f.sequence).arg(QString::fromLatin1(f.payload.toHex()));
    QCOMPARE(got.join(u'|'), frames);
    QCOMPARE(int(s), final);
}

void TestIcqCodecs::flapEncode()
{
    QCOMPARE(Flap::encode(2, 0x1234, hex("0001 0002")), hex("2a 02 1234 0004 0001 0002"));
}

void TestIcqCodecs::flapByteByByte()
{
    const QByteArray stream = Flap::encode(2, 9, QByteArray(300, 'x')) + Flap::encode(5, 10, {});
    FlapDecoder d;
    QList<Flap> frames;
    for (char c : stream) {
        d.append(QByteArrayView(&c, 1));
        Flap f;
        while (d.next(f) == FlapDecoder::Status::Frame)
            frames << f;
    }
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[0].payload, QByteArray(300, 'x'));
    QCOMPARE(frames[1].sequence, quint16(10));
}

void TestIcqCodecs::snacParse_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("plain") << hex("0004 0007 0000 0000000b 0102") << true << "4,7,0,11" << hex("0102");
    QTest::newRow("no body") << hex("0001 0006 0000 00000004") << true << "1,6,0,4" << QByteArray();
    QTest::newRow("optional block skipped") << hex("0001 0018 8000 00000001 0004 00060001 aa") << true
                                            << "1,24,32768,1" << hex("aa");
    QTest::newRow("optional block too long") << hex("0001 0018 8000 00000001 0009 0006") << false << "" << QByteArray();
    QTest::newRow("nine bytes") << hex("0001 0006 0000 000000") << false << "" << QByteArray();
}

void TestIcqCodecs::snacParse()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, ok);
    QFETCH(QString, header);
    QFETCH(QByteArray, body);
    const auto s = Snac::parse(payload);
    QCOMPARE(s.has_value(), ok);
    if (!ok)
        return;
    QCOMPARE(QStringLiteral("%1,%2,%3,%4").arg(s->family).arg(s->subtype).arg(s->flags).arg(s->requestId), header);
    QCOMPARE(s->body, body);
    QCOMPARE(Snac::encode(4, 7, 0, 11, hex("0102")), hex("0004 0007 0000 0000000b 0102"));
}

void TestIcqCodecs::tlvChain_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("items");
    QTest::newRow("empty") << QByteArray() << true << "";
    QTest::newRow("two") << hex("0001 0003 313233 0006 0000") << true << "1=313233 6=";
    QTest::newRow("value runs past end") << hex("0001 0005 3132") << false << "";
    QTest::newRow("header cut") << hex("0001 00") << false << "";
    QTest::newRow("good then cut") << hex("0002 0001 ff 0003") << false << "";
}

void TestIcqCodecs::tlvChain()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, ok);
    QFETCH(QString, items);
    const auto chain = TlvChain::parse(data);
    QCOMPARE(chain.has_value(), ok);
    if (!ok)
        return;
    QStringList got;
    for (const Tlv &t : chain->items())
        got << QStringLiteral("%1=%2").arg(t.type).arg(QString::fromLatin1(t.value.toHex()));
    QCOMPARE(got.join(u' '), items);
    QCOMPARE(chain->encode(), data);
    // A 16-bit read of a TLV of the wrong size is refused, not read past its value.
    TlvChain c;
    c.add(8, hex("01"));
    QVERIFY(!c.value16(8));
}

void TestIcqCodecs::charsets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("ucs2");
    QTest::addColumn<QByteArray>("local");
    QTest::addColumn<bool>("ascii");
    QTest::newRow("ascii") << "Hi!" << hex("0048 0069 0021") << QByteArray("Hi!") << true;
    QTest::newRow("cyrillic") << QStringLiteral("Привет") << hex("041f04400438043204350442") << hex("cff0e8e2e5f2")
                              << false;
    QTest::newRow("yo and euro") << QStringLiteral("Ё€") << hex("0401 20ac") << hex("a8 88") << false;
    QTest::newRow("not in the code page") << QStringLiteral("a日b") << hex("0061 65e5 0062") << QByteArray("a?b")
                                          << false;
}

void TestIcqCodecs::charsets()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, ucs2);
    QFETCH(QByteArray, local);
    QFETCH(bool, ascii);
    QCOMPARE(Charsets::encodeUcs2Be(text), ucs2);
    QCOMPARE(Charsets::decodeUcs2Be(ucs2), text);
    QCOMPARE(Charsets::decode(Charsets::Ucs2Be, ucs2), text);
    QCOMPARE(Charsets::encodeLocal(text), local);
    QCOMPARE(Charsets::isPlainAscii(text), ascii);
    if (!local.contains('?')) {
        QCOMPARE(Charsets::decode(Charsets::LocalCodePage, local), text);
        QCOMPARE(Charsets::decode(Charsets::Ascii, local), text);
    }
    // An odd trailing byte is dropped, never read as half a character.
    QCOMPARE(Charsets::decodeUcs2Be(ucs2 + '\x04'), text);
}

void TestIcqCodecs::roast_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("roasted");
    QTest::newRow("password") << QByteArray("password") << hex("8347f2b74ee9a9f6");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // The table repeats after 16 bytes.
    QTest::newRow("17 zero bytes") << QByteArray(17, '\0') << hex("f32681c43986db9271a3b9e6537a957c f3");
}

void TestIcqCodecs::roast()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, roasted);
    QCOMPARE(LoginCrypto::roastPassword(password), roasted);
    QCOMPARE(LoginCrypto::roastPassword(roasted), password);
}

void TestIcqCodecs::md5Hash()
{
    const QByteArray key = "lBDeeDD110=e20fBf|ff5cD6e308";
    QCOMPARE(LoginCrypto::md5LoginHash(key, "secret"), hex("f7e9679428398355bd57855c5cfe3748"));
    QCOMPARE(LoginCrypto::md5LoginHashPlain(key, "secret"), hex("035e0bafa454a57e1af5422ae5ca76a0"));
    const QByteArray login = ClientPackets::md5Login(100002, key, "secret");
    const auto tlvs = TlvChain::parse(login);
    QVERIFY(tlvs);
    QCOMPARE(tlvs->value(0x0001), QByteArray("100002"));
    QCOMPARE(tlvs->value(0x0025), hex("f7e9679428398355bd57855c5cfe3748"));
    QVERIFY(tlvs->has(0x004C));
}

void TestIcqCodecs::plainText_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("plain");
    QTest::newRow("br forms") << "a<br>b<BR/>c<br />d" << "a\r\nb\r\nc\r\nd";
    QTest::newRow("tags removed") << "<b>Hi</b> <font color=\"clRed\">you</font><img src=\"idx:44\">"
                                  << "Hi you";
    QTest::newRow("entities") << "&lt;b&gt; &amp; &quot;x&quot; &#1046;&#x416;" << QStringLiteral("<b> & \"x\" ЖЖ");
    QTest::newRow("entity after tag strip stays text") << "&lt;br&gt;" << "<br>";
    QTest::newRow("lone angle kept") << "a < b > c" << "a < b > c";
    QTest::newRow("unknown entity kept") << "AT&T &bogus; &#0;" << "AT&T &bogus; &#0;";
    QTest::newRow("unclosed tag kept") << "x <b" << "x <b";
    QTest::newRow("cyrillic untouched") << QStringLiteral("Привет<br>мир") << QStringLiteral("Привет\r\nмир");
}

void TestIcqCodecs::plainText()
{
    QFETCH(QString, markup);
    QFETCH(QString, plain);
    QCOMPARE(PlainText::convert(markup), plain);
}

// The class-3 parameters of a real server: window 20, alert 5000, max 6000.
void TestIcqCodecs::rateLevel_data()
{
    QTest::addColumn<quint32>("current");
    QTest::addColumn<qint64>("since");
    QTest::addColumn<quint32>("level");
    QTest::addColumn<qint64>("wait");
    QTest::newRow("at rest") << 6000u << qint64(100000) << 6000u << qint64(0);
    QTest::newRow("burst from max") << 6000u << qint64(0) << 5700u << qint64(0);
    QTest::newRow("just at alert waits") << 5263u << qint64(0) << 4999u << qint64(23);
    QTest::newRow("after login") << 4423u << qint64(0) << 4201u << qint64(15983);
    QTest::newRow("steady state") << 5001u << qint64(5001) << 5001u << qint64(0);
    QTest::newRow("one ms short") << 5001u << qint64(5000) << 5000u << qint64(1);
}

void TestIcqCodecs::rateLevel()
{
    QFETCH(quint32, current);
    QFETCH(qint64, since);
    QFETCH(quint32, level);
    QFETCH(qint64, wait);
    RateClass c;
    c.window = 20;
    c.clear = 5100;
    c.alert = 5000;
    c.limit = 4000;
    c.disconnect = 3000;
    c.max = 6000;
    c.current = current;
    c.lastSendMs = 1000;
    QCOMPARE(c.levelAt(1000 + since), level);
    QCOMPARE(c.waitAboveAlert(1000 + since), wait);
    if (wait > 0)
        QVERIFY(c.levelAt(1000 + since + wait) > c.alert);
}

void TestIcqCodecs::rateInfo_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    // One class (id 3, window 20, clear 5100, alert 5000, limit 4000, disconnect 3000, current 4423,
    // max 6000, last 0, state 0) holding 04,06 and 02,05.
    const QByteArray cls = hex("0003 00000014 000013ec 00001388 00000fa0 00000bb8 00001147 00001770 00000000 00");
    QTest::newRow("one class") << hex("0001") + cls + hex("0003 0002 00040006 00020005") << true;
    QTest::newRow("count larger than data") << hex("0002") + cls << false;
    QTest::newRow("pair count larger than data") << hex("0001") + cls + hex("0003 0009 00040006") << false;
    QTest::newRow("group of unknown class") << hex("0001") + cls + hex("0007 0001 00040006") << false;
    QTest::newRow("zero window") << hex("0001 0003 00000000") + cls.mid(6) << false;
}

void TestIcqCodecs::rateInfo()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    const auto info = ServerPackets::rateInfo(body);
    QCOMPARE(info.has_value(), ok);
    if (!ok)
        return;
    QCOMPARE(info->classes.size(), 1);
    const RateClass &c = info->classes[0];
    QCOMPARE(c.window, 20u);
    QCOMPARE(c.alert, 5000u);
    QCOMPARE(c.current, 4423u);
    QCOMPARE(c.max, 6000u);
    QCOMPARE(info->members.value(0x00040006), quint16(3));
    QCOMPARE(info->members.value(0x00020005), quint16(3));
}

void TestIcqCodecs::incomingMessage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("uin");
    QTest::addColumn<QString>("text");
    const int text = int(IncomingMessage::Kind::Text);
    const QByteArray head1 = hex("0102030405060708 0001 06 313030303031 0000 0001 0001 0002 0050");
    QTest::newRow("ch1 ucs-2") << head1 + hex("0002 0011 0501 0001 01 0101 0008 0002 0000 041f0440")
                               << true << text << 100001u << QStringLiteral("Пр");
    QTest::newRow("ch1 local") << head1 + hex("0002 0010 0501 0001 01 0101 0007 0003 0000 cff0e8")
                               << true << text << 100001u << QStringLiteral("При");
    QTest::newRow("ch1 ascii") << head1 + hex("0002 000e 0501 0001 01 0101 0005 0000 0000 48") << true << text
                               << 100001u << "H";
    QTest::newRow("ch1 fragment too long") << head1 + hex("0002 000d 0501 0001 01 0101 0009 0002 0000") << false
                                           << 0 << 0u << "";
    QTest::newRow("ch1 fixed tlv count too large") << hex("0102030405060708 0001 06 313030303031 0000 0009 0001 0002 0050")
                                                  << false << 0 << 0u << "";
    QTest::newRow("screen name too long") << hex("0102030405060708 0001 40 3130") << false << 0 << 0u << "";
    // Channel 4: uin 100001 little-endian, type 1, text "Hi" NUL.
    QTest::newRow("ch4 text") << hex("0102030405060708 0004 06 313030303031 0000 0000 0005 000b a1860100 01 00 0300 486900")
                              << true << text << 100001u << "Hi";
    QTest::newRow("ch4 auth request")
        << hex("0102030405060708 0004 06 313030303031 0000 0000 0005 0014 a1860100 06 00 0c00 6efe66fe6cfe65fe31fe7900")
        << true << int(IncomingMessage::Kind::AuthRequest) << 100001u << "y";
    QTest::newRow("ch4 added you") << hex("0102030405060708 0004 06 313030303031 0000 0000 0005 0009 a1860100 0c 00 0100 00")
                                   << true << int(IncomingMessage::Kind::AddedYou) << 100001u << "";
    QTest::newRow("ch4 text length past end") << hex("0102030405060708 0004 06 313030303031 0000 0000 0005 0008 a1860100 01 00 ff00")
                                              << false << 0 << 0u << "";
    // Channel 2, ICQ server relay, plain message in UTF-8 by its GUID.
    const QByteArray utf8Guid = "{0946134E-4C7F-11D1-8222-444553540000}";
    QByteArray ext = hex("1b00") + QByteArray(0x1b, '\0') + hex("0e00") + QByteArray(0x0e, '\0') +
                     hex("01 00 0000 0100 0500") + QStringLiteral("Прив").toUtf8().left(4) + "\0" +
                     hex("00000000 ffffff00 26000000") + utf8Guid;
    ext = hex("1b00") + QByteArray(0x1b, '\0') + hex("0e00") + QByteArray(0x0e, '\0') + hex("01 00 0000 0100 0500") +
          QByteArray("\xd0\x9f\xd1\x80\0", 5) + hex("00000000 ffffff00 26000000") + utf8Guid;
    QByteArray rv = hex("0000 1112131415161718 094613494c7f11d18222444553540000 000a 0002 0001") + hex("2711") +
                    QByteArray(1, char(ext.size() >> 8)) + QByteArray(1, char(ext.size() & 0xff)) + ext;
    QByteArray ch2 = hex("0102030405060708 0002 06 313030303031 0000 0000 0005") +
                     QByteArray(1, char(rv.size() >> 8)) + QByteArray(1, char(rv.size() & 0xff)) + rv;
    QTest::newRow("ch2 utf-8") << ch2 << true << text << 100001u << QStringLiteral("Пр");
}

void TestIcqCodecs::incomingMessage()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(int, kind);
    QFETCH(quint32, uin);
    QFETCH(QString, text);
    const auto msg = ServerPackets::message(body);
    QCOMPARE(msg.has_value(), ok);
    if (!ok)
        return;
    QCOMPARE(int(msg->kind), kind);
    QCOMPARE(msg->senderUin, uin);
    QCOMPARE(msg->text, text);
}

void TestIcqCodecs::outgoingMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("body");
    const QByteArray head = hex("0102030405060708 0001 06 313030303032");
    QTest::newRow("ascii stays 8-bit") << "Hi" << head + hex("0002 000f 0501 0001 01 0101 0006 0000 0000 4869 0006 0000");
    QTest::newRow("cyrillic as ucs-2") << QStringLiteral("Да")
                                       << head + hex("0002 0011 0501 0001 01 0101 0008 0002 0000 04140430 0006 0000");
}

void TestIcqCodecs::outgoingMessage()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, body);
    QCOMPARE(ClientPackets::message(100002, text, hex("0102030405060708")), body);
}

void TestIcqCodecs::relayAck()
{
    // To 100001, cookie 0102..08, sequence 0xFFF3, plain message (type 1, flags 0), status away.
    const QByteArray expected =
        hex("0102030405060708 0002 06 313030303031 0003"
            "1b00 0900 00000000000000000000000000000000 0000 03000000 00 f3ff"
            "0e00 f3ff 000000000000000000000000"
            "01 00 0100 0000"
            "0100 00"
            "00000000 ffffff00");
    QCOMPARE(ClientPackets::relayAck(100001, hex("0102030405060708"), 0xFFF3, 0x01, 0x00, 0x0001), expected);
    // What the client reads from the relay message it acknowledges.
    const QByteArray ext = hex("1b00 0900") + QByteArray(16, '\0') + hex("0000 03000000 00 f3ff 0e00 f3ff") +
                           QByteArray(12, '\0') + hex("01 02 0000 0100 0300 486900");
    QByteArray rv = hex("0000 0102030405060708 094613494c7f11d18222444553540000 2711") +
                    QByteArray(1, char(ext.size() >> 8)) + QByteArray(1, char(ext.size() & 0xff)) + ext;
    const QByteArray body = hex("0102030405060708 0002 06 313030303031 0000 0000 0005") +
                            QByteArray(1, char(rv.size() >> 8)) + QByteArray(1, char(rv.size() & 0xff)) + rv;
    const auto msg = ServerPackets::message(body);
    QVERIFY(msg);
    QCOMPARE(msg->text, QStringLiteral("Hi"));
    QCOMPARE(msg->cookie, hex("0102030405060708"));
    QVERIFY(msg->wantsAck);
    QCOMPARE(msg->relaySequence, quint16(0xFFF3));
    QCOMPARE(msg->relayType, quint8(0x01));
    QCOMPARE(msg->relayFlags, quint8(0x02));
}

void TestIcqCodecs::offlineMessage()
{
    // Owner 100002, type 0x41, seq 2; from 100001 on 2024-03-05 14:07 UTC, type 1, "Hi".
    const QByteArray inner = hex("a2860100 4100 0200 a1860100 e807 03 05 0e 07 01 00 0300 486900");
    QByteArray tlv = QByteArray(1, char(inner.size())) + QByteArray(1, '\0') + inner;
    const QByteArray body = hex("0001") + QByteArray(1, '\0') + QByteArray(1, char(tlv.size())) + tlv;
    const auto m = ServerPackets::metaReply(body);
    QVERIFY(m);
    QCOMPARE(m->type, MetaReply::OfflineMessage);
    QCOMPARE(m->senderUin, 100001u);
    QCOMPARE(m->sent, QDateTime(QDate(2024, 3, 5), QTime(14, 7), Qt::UTC));
    QCOMPARE(m->text, QStringLiteral("Hi"));
    // The inner length says more than the TLV holds.
    QByteArray bad = body;
    bad[4] = char(0x7f);
    QVERIFY(!ServerPackets::metaReply(bad));
}

void TestIcqCodecs::metaInfoRoundTrip()
{
    // What the client writes for "set general info" is what the server's reply layout reads
    // back, apart from the reply's result byte and flags.
    GeneralInfo g;
    g.nickName = QStringLiteral("Бот");
    g.city = QStringLiteral("Москва");
    g.country = 7;
    g.timeZone = -6;
    const QByteArray req = ClientPackets::metaSetGeneral(100002, 5, g);
    const auto tlvs = TlvChain::parse(req);
    QVERIFY(tlvs);
    const QByteArray data = tlvs->value(1);
    QCOMPARE(data.mid(2, 10), hex("a2860100 d007 0500 ea03"));
    QCOMPARE(data.mid(12, 6), hex("0400 c1eef2 00"));
}

// Whatever a server advertises, the limiter keeps sane numbers: a SNAC either goes now or after a
// wait of its own, and waiting that long lets it go; it never asks to be polled every millisecond.
void TestIcqCodecs::hostileRateClass_data()
{
    QTest::addColumn<quint32>("window");
    QTest::addColumn<quint32>("alert");
    QTest::addColumn<quint32>("max");
    QTest::addColumn<quint32>("current");
    QTest::newRow("every field 0xFFFFFFFF") << 0xFFFFFFFFu << 0xFFFFFFFFu << 0xFFFFFFFFu << 0xFFFFFFFFu;
    QTest::newRow("alert above max") << 20u << 9000u << 6000u << 6000u;
    QTest::newRow("alert equal to max") << 20u << 6000u << 6000u << 0u;
    QTest::newRow("window and max 0") << 0u << 0u << 0u << 0u;
    QTest::newRow("huge window, level at 0") << 0xFFFFFFFFu << 5000u << 6000u << 0u;
    QTest::newRow("real class 3") << 20u << 5000u << 6000u << 4423u;
}

void TestIcqCodecs::hostileRateClass()
{
    QFETCH(quint32, window);
    QFETCH(quint32, alert);
    QFETCH(quint32, max);
    QFETCH(quint32, current);
    RateClass c;
    c.id = 3;
    c.window = window;
    c.clear = 0xFFFFFFFF;
    c.alert = alert;
    c.limit = 0xFFFFFFFF;
    c.disconnect = 0xFFFFFFFF;
    c.max = max;
    c.current = current;
    RateLimiter limiter;
    qint64 now = 1000;
    limiter.setClasses({c}, {{0x00040006, 3}}, now);
    const RateClass *model = limiter.classById(3);
    QVERIFY(model);
    QVERIFY(model->window >= 1 && model->window <= RateClass::kMaxWindow);
    QVERIFY(model->max >= 1 && model->max <= RateClass::kMaxLevel);
    QVERIFY(model->alert < model->max);
    QVERIFY(model->current <= model->max);
    // Ten messages in a row, each sent when the limiter says it may go.
    for (int i = 0; i < 10; ++i) {
        const qint64 wait = limiter.waitFor(0x0004, 0x0006, now);
        QVERIFY2(wait >= 0, qPrintable(QString::number(wait)));
        if (wait > 0) {
            // One wait is enough: at its end the message may go.
            now += wait;
            QCOMPARE(limiter.waitFor(0x0004, 0x0006, now), 0);
        }
        limiter.recordSent(0x0004, 0x0006, now);
    }
    // A rate change carrying the same numbers is brought inside the bounds too.
    limiter.updateFromServer(c, now);
    QVERIFY(limiter.classById(3)->alert < limiter.classById(3)->max);
    QVERIFY(limiter.waitFor(0x0004, 0x0006, now) >= 0);
}

QTEST_GUILESS_MAIN(TestIcqCodecs)
#include "tst_icqcodecs.moc"
