// Site parsing against a loopback HTTP server: both ways of cutting the text, the clean-up of the
// result, the page cache and its timer, the time-out, the size bound, the proxy, and the user's
// parameter kept to its place in the address.

#include <QFile>
#include <QStringEncoder>
#include <QTimer>
#include <QtTest>

#include "bot/pools/poolmanager.h"
#include "bot/services/pageextractor.h"
#include "bot/services/parsefiles.h"
#include "bot/services/siteparseservice.h"
#include "servicefixture.h"
#include "support/http/loopbackhttpserver.h"
#include "support/proxy/loopbackproxy.h"

using mervok::services::PageExtractor;
using mervok::services::ParseCommand;
using mervok::services::ParseOptions;
using mervok::services::SiteParseService;
using mervok::tests::LoopbackHttpServer;

namespace {

const QByteArray kPage = "<html><body><h1>Погода</h1><div id=\"t\">+5 и ясно<br>ветер<BR/>слабый</div>"
                         "<p>конец</p></body></html>";

LoopbackHttpServer::Response page(const QByteArray &body, const QByteArray &type = "text/html; charset=utf-8")
{
    LoopbackHttpServer::Response r;
    r.headers.append({QByteArray("Content-Type"), type});
    r.body = body;
    return r;
}

ParseCommand command(const QString &word, const QString &address, const QString &start, const QString &end)
{
    ParseCommand c;
    c.word = word;
    c.address = address;
    c.startMarker = start;
    c.endMarker = end;
    return c;
}

} // namespace

class TestSiteParse : public QObject
{
    Q_OBJECT

private slots:
    void extraction_data();
    void extraction();
    void bothMethodsOnARealPage_data();
    void bothMethodsOnARealPage();
    void commandWordsAndTexts();
    void cacheIsUsedUntilTheTimerDeletesIt();
    void fetchFailures_data();
    void fetchFailures();
    void slowServerHitsTheTimeOutAndLaterMessagesWait();
    void parameterStaysInItsPlace_data();
    void parameterStaysInItsPlace();
    void goesThroughTheBotsProxy();
    void filesRoundTrip();
};

void TestSiteParse::extraction_data()
{
    QTest::addColumn<bool>("alternative");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");

    QTest::newRow("normal: between the markers") << false << "a[x]b[y]"
                                                 << "["
                                                 << "]" << 0 << "x";
    QTest::newRow("normal: start missing, from the beginning") << false << "abc]d"
                                                               << "<"
                                                               << "]" << 0 << "abc";
    QTest::newRow("normal: end missing, to the end") << false << "a[bcd"
                                                     << "["
                                                     << ">" << 0 << "bcd";
    QTest::newRow("normal: end before start is not used") << false << "]a[bc]d"
                                                          << "["
                                                          << "]" << 0 << "bc";
    QTest::newRow("alternative: found within the limit") << true << "a[xyz]b"
                                                         << "["
                                                         << "]" << 20 << "xyz";
    QTest::newRow("alternative: at the limit itself") << true << "[12345]"
                                                      << "["
                                                      << "]" << 5 << "12345";
    QTest::newRow("alternative: beyond the limit gives the text at the last position") << true << "[123456789]"
                                                                                       << "["
                                                                                       << "]" << 3 << "4";
    QTest::newRow("alternative: limit 0 means 255") << true << "[" + QString(300, u'x') + "]"
                                                    << "["
                                                    << "]" << 0 << "x";
    QTest::newRow("alternative: end missing near the page end") << true << "[ab"
                                                                << "["
                                                                << "]]" << 20 << "";
}

void TestSiteParse::extraction()
{
    QFETCH(bool, alternative);
    QFETCH(QString, page);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    const QString got = alternative ? PageExtractor::extractAlternative(page, start, end, limit)
                                    : PageExtractor::extractNormal(page, start, end);
    QCOMPARE(got, expected);
}

void TestSiteParse::bothMethodsOnARealPage_data()
{
    QTest::addColumn<bool>("alternative");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("expected");

    const QString small = ParseCommand::sizeNames().at(1);
    const QString tiny = ParseCommand::sizeNames().at(0);
    QTest::newRow("normal, bare result") << false << small << "<div id=\"t\">"
                                         << "</div>"
                                         << "-"
                                         << "-" << false << "+5 и ясно<br>ветер<BR/>слабый";
    QTest::newRow("normal, line breaks, prefix and ending")
        << false << small << "<div id=\"t\">"
        << "</div>"
        << "Сейчас:<br>"
        << " (данные сайта)" << true << "Сейчас:\n+5 и ясно\nветер\nслабый (данные сайта)";
    QTest::newRow("normal, markers missing: the whole page") << false << small << "<nope>"
                                                             << "</nope>"
                                                             << "-"
                                                             << "-" << false << QString::fromUtf8(kPage);
    QTest::newRow("alternative within the size") << true << small << "<h1>"
                                                 << "</h1>"
                                                 << "-"
                                                 << "-" << false << "Погода";
    QTest::newRow("alternative, end beyond the tiny size") << true << tiny << "<div id=\"t\">"
                                                           << "</div>"
                                                           << "-"
                                                           << "-" << false << "R/>сла";
    QTest::newRow("alternative, start marker missing") << true << small << "<nope>"
                                                       << "<html>"
                                                       << "-"
                                                       << "-" << false << "";
}

void TestSiteParse::bothMethodsOnARealPage()
{
    QFETCH(bool, alternative);
    QFETCH(QString, size);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, prefix);
    QFETCH(QString, ending);
    QFETCH(bool, wrap);
    QFETCH(QString, expected);

    LoopbackHttpServer server;
    QVERIFY(server.listen());
    server.setResponse("/weather", page(kPage));
    ServiceFixture f;
    auto *parse = f.services.siteParse;
    ParseOptions o = parse->options();
    o.method = alternative ? ParseOptions::Method::Alternative : ParseOptions::Method::Normal;
    o.autoWordWrap = wrap;
    parse->setOptions(o);
    ParseCommand c = command("!погода", server.url("/weather"), start, end);
    c.size = size;
    c.prefix = prefix;
    c.ending = ending;
    QCOMPARE(parse->parseSite(c, QString()), expected);
    QVERIFY(f.errors.isEmpty());
}

void TestSiteParse::commandWordsAndTexts()
{
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    QStringEncoder toCp1251("Windows-1251");
    server.setResponse("/cp", page(toCp1251.encode(QStringLiteral("<b>Курс: 90 руб.</b>")), "text/html"));
    server.setResponse("/utf", page("<b>один два</b>"));
    ServiceFixture f;
    f.addUser(500, 1, "Петя");
    auto *parse = f.services.siteParse;
    ParseOptions o = parse->options();
    o.deleteTexts = true;
    o.textsToDelete = {"руб."};
    o.replaceTexts = true;
    o.resultReplacements = {{"Курс", "Доллар"}, {"один", "1"}};
    parse->setOptions(o);
    ParseCommand cp = command("!КУРС", server.url("/cp"), "<b>", "</b>");
    cp.encoding = "Windows-1251";
    parse->addCommand(cp);
    parse->addCommand(command("!слова", server.url("/utf"), "<b>", "</b>"));
    ParseCommand closed = command("!закрыто", server.url("/utf"), "<b>", "</b>");
    closed.open = false;
    parse->addCommand(closed);
    parse->addCommand(command("!найти", server.url("/find?q={MESSAGE}"), "<b>", "</b>"));

    // A command word in capital letters matches small letters; removal and replacement apply.
    f.engine->processMessage(nullptr, "!курс", "500");
    QCOMPARE(f.take().value(0), (QPair<quint32, QString>{500, "Доллар: 90 "}));
    f.engine->processMessage(nullptr, "!слова\r\n", "500");
    QCOMPARE(f.take().value(0), (QPair<quint32, QString>{500, "1 два"}));
    // A closed command answers; the message goes on as a chat line.
    f.engine->processMessage(nullptr, "!закрыто", "500");
    QCOMPARE(f.take().value(0), (QPair<quint32, QString>{500, SiteParseService::closedText()}));
    // The word alone for an address that takes a parameter: nothing is fetched.
    const int before = int(server.requestedPaths().size());
    f.engine->processMessage(nullptr, "!найти", "500");
    QCOMPARE(f.take().value(0), (QPair<quint32, QString>{500, SiteParseService::emptyParameterText()}));
    QCOMPARE(server.requestedPaths().size(), before);
}

void TestSiteParse::cacheIsUsedUntilTheTimerDeletesIt()
{
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    server.setResponse("/first", page("<i>первая</i>"));
    server.setResponse("/second", page("<i>вторая</i>"));
    ServiceFixture f;
    auto *parse = f.services.siteParse;
    ParseOptions o = parse->options();
    o.method = ParseOptions::Method::Alternative;
    o.useCache = true;
    o.cacheMinutes = 10;
    parse->setOptions(o);
    const ParseCommand first = command("!один", server.url("/first"), "<i>", "</i>");
    const ParseCommand second = command("!два", server.url("/second"), "<i>", "</i>");

    QCOMPARE(parse->parseSite(first, {}), QString("первая"));
    QVERIFY(QFile::exists(f.path("Temp/Parse.html")));
    // Another command with another address answers from the first one's page, without a fetch.
    QCOMPARE(parse->parseSite(second, {}), QString("первая"));
    QCOMPARE(server.requestedPaths(), QStringList{"/first"});

    f.clock->advance(9 * 60 * 1000);
    QCOMPARE(parse->parseSite(second, {}), QString("первая"));
    f.clock->advance(60 * 1000);
    QVERIFY(!QFile::exists(f.path("Temp/Parse.html")));
    QCOMPARE(parse->parseSite(second, {}), QString("вторая"));
    QCOMPARE(server.requestedPaths(), (QStringList{"/first", "/second"}));

    // The normal method never reads the cache.
    o.method = ParseOptions::Method::Normal;
    parse->setOptions(o);
    QCOMPARE(parse->parseSite(first, {}), QString("первая"));
}

void TestSiteParse::fetchFailures_data()
{
    QTest::addColumn<QString>("address"); // "SERVER" stands for the loopback server's address
    QTest::addColumn<QString>("reason");  // a part of the recorded error

    QTest::newRow("missing page") << "SERVER/missing"
                                  << "";
    QTest::newRow("server error") << "SERVER/broken"
                                  << "";
    QTest::newRow("page above the size bound") << "SERVER/huge"
                                               << "Страница больше";
    QTest::newRow("file address") << "file:///etc/hostname"
                                  << "Адрес не поддерживается";
    QTest::newRow("ftp address") << "ftp://127.0.0.1/x"
                                 << "Адрес не поддерживается";
    QTest::newRow("no address") << ""
                                << "Адрес не поддерживается";
    QTest::newRow("nothing listening") << "http://127.0.0.1:1/"
                                       << "";
}

void TestSiteParse::fetchFailures()
{
    QFETCH(QString, address);
    QFETCH(QString, reason);
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    LoopbackHttpServer::Response broken;
    broken.status = 500;
    broken.reason = "Internal Server Error";
    server.setResponse("/broken", broken);
    server.setResponse("/huge", page(QByteArray(300 * 1024, 'x')));
    ServiceFixture f;
    auto *parse = f.services.siteParse;
    parse->fetcher().setMaxBytes(256 * 1024);
    const ParseCommand c = command("!x", QString(address).replace("SERVER", server.url("")), "<", ">");
    QCOMPARE(parse->parseSite(c, {}), SiteParseService::failedText());
    QCOMPARE(f.errors.size(), 1);
    QCOMPARE(f.errors.first().first, 0);
    QVERIFY2(f.errors.first().second.startsWith("Неудача парсинга [") && f.errors.first().second.endsWith("]"),
             qPrintable(f.errors.first().second));
    QVERIFY2(f.errors.first().second.contains(reason), qPrintable(f.errors.first().second));
}

void TestSiteParse::slowServerHitsTheTimeOutAndLaterMessagesWait()
{
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    LoopbackHttpServer::Response hang;
    hang.stall = true;
    server.setResponse("/slow", hang);
    ServiceFixture f;
    f.addUser(500, 1, "Петя");
    f.addUser(600, 2, "Вася", -1);
    auto *parse = f.services.siteParse;
    parse->fetcher().setTimeoutMs(400);
    parse->addCommand(command("!долго", server.url("/slow"), "<", ">"));

    // A message that arrives during the wait is processed after the current one has ended.
    QTimer::singleShot(50, f.engine.get(), [&] { f.engine->processMessage(nullptr, "привет", "600"); });
    QElapsedTimer timer;
    timer.start();
    f.engine->processMessage(nullptr, "!долго", "500");
    QVERIFY(timer.elapsed() >= 350); // a coarse timer may fire a little early
    const auto sent = f.take();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0), (QPair<quint32, QString>{500, SiteParseService::failedText()}));
    QCOMPARE(sent.at(1).first, 600u);
    QCOMPARE(f.errors.size(), 1);
    QVERIFY(f.errors.first().second.contains("Время ожидания"));
}

void TestSiteParse::parameterStaysInItsPlace_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("target"); // the request target the server must see

    QTest::newRow("path: slash") << "/city/{message}/now"
                                 << "a/b"
                                 << "/city/a%2Fb/now";
    QTest::newRow("path: parent step") << "/city/{message}/now"
                                       << "../../admin"
                                       << "/city/..%2F..%2Fadmin/now";
    QTest::newRow("path: a parameter that is a step up is refused") << "/city/{message}/now"
                                                                    << ".."
                                                                    << "";
    QTest::newRow("path: dots inside a step are fine") << "/city/{message}/now"
                                                       << "a..b"
                                                       << "/city/a..b/now";
    QTest::newRow("path: question mark and hash") << "/city/{message}/now"
                                                  << "x?y#z"
                                                  << "/city/x%3Fy%23z/now";
    QTest::newRow("query: ampersand and equals") << "/find?q={message}&lang=ru"
                                                 << "a&lang=en=1"
                                                 << "/find?q=a%26lang%3Den%3D1&lang=ru";
    QTest::newRow("query: spaces and hash")
        << "/find?q={message}&n=1"
        << "Нижний Новгород #1"
        << "/find?q=%D0%9D%D0%B8%D0%B6%D0%BD%D0%B8%D0%B9%20%D0%9D%D0%BE%D0%B2%D0%B3%D0%BE%D1%80%D0%BE%D0%B4%20%231&n=1";
    QTest::newRow("twice, any letter case") << "/{Message}/{message}"
                                            << "a b"
                                            << "/a%20b/a%20b";
    QTest::newRow("a Windows-1251 site gets its own bytes") << "/cp1251?q={message}"
                                                            << "Тверь"
                                                            << "/cp1251?q=%D2%E2%E5%F0%FC";
}

void TestSiteParse::parameterStaysInItsPlace()
{
    QFETCH(QString, address);
    QFETCH(QString, parameter);
    QFETCH(QString, target);
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    ParseCommand c = command("!x", server.url(address), "<b>", "</b>");
    QByteArray body = QStringLiteral("<b>найдено</b>").toUtf8();
    if (address.startsWith("/cp1251")) {
        c.encoding = "Windows-1251";
        body = QStringEncoder("Windows-1251").encode(QStringLiteral("<b>найдено</b>"));
    }
    server.setResponse(target, page(body));
    ServiceFixture f;
    auto *parse = f.services.siteParse;
    const QString answer = parse->parseSite(c, parameter);
    if (target.isEmpty()) {
        QCOMPARE(answer, SiteParseService::failedText());
        QVERIFY(server.requestedPaths().isEmpty());
        QCOMPARE(f.errors.size(), 1);
        return;
    }
    QCOMPARE(answer, QString("найдено"));
    QCOMPARE(server.requestedPaths(), QStringList{target});
}

void TestSiteParse::goesThroughTheBotsProxy()
{
    LoopbackHttpServer server;
    QVERIFY(server.listen());
    server.setResponse("/p", page("<b>через прокси</b>"));
    mervok::icq::testing::LoopbackProxy proxy(mervok::icq::testing::LoopbackProxy::Kind::Socks5);
    proxy.setCredentials("botuser", "proxy-secret");
    QVERIFY(proxy.listen());
    mervok::pools::PoolManager *pools = nullptr;
    ServiceFixture f([&](ServiceFixture &fx) {
        pools = fx.engine->addService(std::make_unique<mervok::pools::PoolManager>(*fx.engine));
        fx.services.siteParse->useProxyOptions(pools->options());
    });
    mervok::pools::PoolOptions &o = pools->options();
    o.proxyType = "SOCKS5";
    o.proxyHost = "127.0.0.1";
    o.proxyPort = proxy.port();
    o.proxyAuth = true;
    o.proxyLogin = "botuser";
    o.proxyPassword = "proxy-secret";
    auto *parse = f.services.siteParse;
    const ParseCommand c = command("!x", server.url("/p"), "<b>", "</b>");
    QCOMPARE(parse->parseSite(c, {}), QString("через прокси"));
    QCOMPARE(proxy.tunnelsOpened(), 1);

    // A kind of proxy that cannot carry the request fails instead of going around it.
    o.proxyType = "SOCKS4";
    QCOMPARE(parse->parseSite(c, {}), SiteParseService::failedText());
    QCOMPARE(server.requestedPaths().size(), 1);
    QVERIFY(!f.errors.isEmpty() && !f.errors.last().second.contains("proxy-secret"));
}

void TestSiteParse::filesRoundTrip()
{
    ParseCommand a = command("!погода", "http://example.test/{message}", "<div id=\"t\">", "</div>");
    a.size = ParseCommand::sizeNames().at(3);
    a.prefix = "Погода: ";
    a.encoding = "Windows-1251";
    ParseCommand b = command("!курс", "https://example.test/rates", "a=b", "</td>");
    b.open = false;
    b.prefix.clear();
    QTemporaryDir dir;
    {
        ServiceFixture f({}, dir.path());
        auto *parse = f.services.siteParse;
        parse->addCommand(a);
        parse->addCommand(b);
        ParseOptions o = parse->options();
        o.useCache = true;
        o.cacheMinutes = 45;
        o.autoWordWrap = false;
        o.deleteTexts = true;
        o.textsToDelete = {"&nbsp;", "<p>"};
        o.replaceTexts = true;
        o.resultReplacements = {{"C", "°C"}};
        o.parameterReplacements = {{"Питер", "Санкт-Петербург"}};
        parse->setOptions(o);
    } // the shutdown writes Settings.ini and the list files
    ServiceFixture again({}, dir.path());
    auto *parse = again.services.siteParse;
    b.prefix = "-"; // an empty prefix is kept as "-"
    QCOMPARE(parse->commands(), (QList<ParseCommand>{a, b}));
    const ParseOptions &o = parse->options();
    QVERIFY(o.useCache && !o.autoWordWrap && o.deleteTexts && o.replaceTexts);
    QCOMPARE(o.cacheMinutes, 45);
    QCOMPARE(o.textsToDelete, (QStringList{"&nbsp;", "<p>"}));
    QCOMPARE(o.resultReplacements, (QList<mervok::services::TextPair>{{"C", "°C"}}));
    QCOMPARE(o.parameterReplacements, (QList<mervok::services::TextPair>{{"Питер", "Санкт-Петербург"}}));
}

QTEST_GUILESS_MAIN(TestSiteParse)
#include "tst_siteparse.moc"
