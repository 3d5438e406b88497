// The rates plug-in against a rates table served from 127.0.0.1; the address is set in
// valuta.ini beside the library, where the operator sets it.

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/http/loopbackhttpserver.h"
#include "testpluginhost.h"

using mervok::tests::LoopbackHttpServer;
using mervok::tests::TestPluginHost;

namespace {

const QString kFailure = QStringLiteral("Не удалось получить информацию.");
const QString kHeader = QStringLiteral("#---- Курсы ЦБ РФ ----");
const QString kUsd = QStringLiteral("USD ЦБ РФ,12/05/2009,31.5000,+0.12");
const QString kEur = QStringLiteral("EUR ЦБ РФ,12/05/2009,43.0100,-0.05");
const QString kGbp = QStringLiteral("GBP ЦБ РФ,12/05/2009,48.2000,+0.30");
const QString kFiller = QStringLiteral("JPY ЦБ РФ,12/05/2009,32.9000,+0.01");

QByteArray cp1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString table(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The answer with its time of day replaced by a fixed one, so rows can compare whole texts.
QString withoutTime(QString answer)
{
    static const QRegularExpression time(QStringLiteral("^Курс валют на \\d\\d:\\d\\d:\\d\\d: "));
    return answer.replace(time, QStringLiteral("Курс валют на ЧЧ:ММ:СС: "));
}

QString ratesAnswer(const QString &dollar, const QString &euro, const QString &pound)
{
    return QStringLiteral("Курс валют на ЧЧ:ММ:СС: \n\r\n\r  Доллар США: ") + dollar + QStringLiteral("\n\r  Евро: ") +
           euro + QStringLiteral("\n\r  Английский фунт стерлингов: ") + pound;
}

struct Valuta
{
    QTemporaryDir data;
    TestPluginHost host{QStringLiteral("valuta"), data.path(), QStringLiteral("Plugins")};
    LoopbackHttpServer server;

    bool setUp()
    {
        if (!host.load() || !server.listen())
            return false;
        setAddress(server.url(QStringLiteral("/rates.csv")));
        return true;
    }
    void setAddress(const QString &address)
    {
        QSettings settings(host.pluginFolder() + QStringLiteral("/valuta.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Rates/Address"), address);
    }
    void serve(const QString &path, const QByteArray &body, int status = 200,
               const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        LoopbackHttpServer::Response response;
        response.status = status;
        response.reason = status == 200 ? "OK" : "Status";
        response.headers = headers;
        response.body = body;
        server.setResponse(path, response);
    }
};

} // namespace

class ValutaTest : public QObject
{
    Q_OBJECT

private slots:
    void ratesTable_data();
    void ratesTable();
    void fetchFailures_data();
    void fetchFailures();
    void followsRedirection();
    void answerIsWindows1251AndEventsKeepFlowing();
    void firstRunWritesSettingsTemplate();
};

void ValutaTest::ratesTable_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("expected");

    const auto rows = [](const QStringList &lines) { return cp1251(table(lines)); };
    QTest::newRow("three rates") << rows({"Курсы валют", kHeader, kUsd, kEur, kGbp, kFiller, kFiller, kFiller})
                                 << QByteArray() << ratesAnswer("31.5000", "43.0100", "48.2000");
    QTest::newRow("header in other letter case")
        << rows({QStringLiteral("#---- КУРСЫ цб рф ----"), kUsd, kEur, kGbp, kFiller, kFiller, kFiller})
        << QByteArray() << ratesAnswer("31.5000", "43.0100", "48.2000");
    QTest::newRow("header not found gives empty rates")
        << rows({"#---- Курсы ММВБ ----", kUsd, kEur, kGbp, kFiller, kFiller, kFiller}) << QByteArray()
        << ratesAnswer("", "", "");
    QTest::newRow("header followed by four lines") << rows({kHeader, kUsd, kEur, kGbp, kFiller}) << QByteArray()
                                                   << kFailure;
    QTest::newRow("header followed by exactly six lines")
        << rows({kHeader, kFiller, kFiller, kFiller, kUsd, kEur, kGbp}) << QByteArray()
        << ratesAnswer("31.5000", "43.0100", "48.2000");
    QTest::newRow("rate beyond the six lines is not read")
        << rows({kHeader, kEur, kGbp, kFiller, kFiller, kFiller, kFiller, kUsd}) << QByteArray()
        << ratesAnswer("", "43.0100", "48.2000");
    QTest::newRow("last matching line wins")
        << rows({kHeader, kUsd, QStringLiteral("USD ЦБ РФ,13/05/2009,31.7000,+0.20"), kEur, kGbp, kFiller, kFiller})
        << QByteArray() << ratesAnswer("31.7000", "43.0100", "48.2000");
    QTest::newRow("rate at the end of its line")
        << rows({kHeader, QStringLiteral("USD ЦБ РФ,12/05/2009,31.5000"), kEur, kGbp, kFiller, kFiller, kFiller})
        << QByteArray() << ratesAnswer("31.5000", "43.0100", "48.2000");
    // Twenty characters from the comma after the rate are dropped, whatever follows stays.
    QTest::newRow("long tail after the rate")
        << rows({kHeader, kUsd, QStringLiteral("EUR ЦБ РФ,12/05/2009,43.0100,+0.05,") + QString(32, u'x'), kGbp,
                 kFiller, kFiller, kFiller})
        << QByteArray() << ratesAnswer("31.5000", QStringLiteral("43.0100") + QString(19, u'x'), "48.2000");
    QTest::newRow("line without a date")
        << rows({kHeader, kUsd, kEur, QStringLiteral("GBP ЦБ РФ,48.2000,+0.30"), kFiller, kFiller, kFiller})
        << QByteArray() << ratesAnswer("31.5000", "43.0100", "48.2000");
    QTest::newRow("LF line ends, UTF-8 named by the server")
        << (QStringList{kHeader, kUsd, kEur, kGbp, kFiller, kFiller, kFiller}.join(u'\n')).toUtf8()
        << QByteArray("text/csv; charset=utf-8") << ratesAnswer("31.5000", "43.0100", "48.2000");
    QTest::newRow("empty body") << QByteArray() << QByteArray() << ratesAnswer("", "", "");
}

void ValutaTest::ratesTable()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, expected);

    Valuta valuta;
    QVERIFY(valuta.setUp());
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!contentType.isEmpty())
        headers.append({"Content-Type", contentType});
    valuta.serve(QStringLiteral("/rates.csv"), body, 200, headers);
    QCOMPARE(withoutTime(valuta.host.pluginText().value_or(QString())), expected);
}

void ValutaTest::fetchFailures_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("status");

    QTest::newRow("HTTP error status") << "/rates.csv" << 500;
    QTest::newRow("missing page") << "/other.csv" << 200;
    QTest::newRow("no server listening") << "closed" << 200;
    QTest::newRow("no address set") << "" << 200;
    QTest::newRow("not an HTTP address") << "ftp://127.0.0.1/rates.csv" << 200;
}

void ValutaTest::fetchFailures()
{
    QFETCH(QString, address);
    QFETCH(int, status);

    Valuta valuta;
    QVERIFY(valuta.setUp());
    valuta.serve(QStringLiteral("/rates.csv"), cp1251(table({kHeader, kUsd, kEur, kGbp, kFiller, kFiller, kFiller})),
                 status);
    if (address == QLatin1String("closed")) {
        valuta.server.close();
        valuta.setAddress(valuta.server.url(QStringLiteral("/rates.csv")));
    } else if (address.startsWith(u'/')) {
        valuta.setAddress(valuta.server.url(address));
    } else {
        valuta.setAddress(address);
    }
    QCOMPARE(valuta.host.pluginText(), std::optional<QString>(kFailure));
}

void ValutaTest::followsRedirection()
{
    Valuta valuta;
    QVERIFY(valuta.setUp());
    valuta.setAddress(valuta.server.url(QStringLiteral("/old.csv")));
    valuta.serve(QStringLiteral("/old.csv"), {}, 302, {{"Location", "/rates.csv"}});
    valuta.serve(QStringLiteral("/rates.csv"), cp1251(table({kHeader, kUsd, kEur, kGbp, kFiller, kFiller, kFiller})));
    QCOMPARE(withoutTime(valuta.host.pluginText().value_or(QString())), ratesAnswer("31.5000", "43.0100", "48.2000"));
    QCOMPARE(valuta.server.requestedPaths(), (QStringList{"/old.csv", "/rates.csv"}));
}

void ValutaTest::answerIsWindows1251AndEventsKeepFlowing()
{
    Valuta valuta;
    QVERIFY(valuta.setUp());
    valuta.serve(QStringLiteral("/rates.csv"), cp1251(table({kHeader, kUsd, kEur, kGbp, kFiller, kFiller, kFiller})));
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start(20);
    const std::optional<QByteArray> bytes = valuta.host.pluginTextBytes();
    QVERIFY(bytes.has_value());
    QVERIFY(bytes->startsWith(cp1251(QStringLiteral("Курс валют на "))));
    QVERIFY(bytes->endsWith(cp1251(QStringLiteral("Английский фунт стерлингов: 48.2000"))));
    // The timer fired while the plug-in was inside its call: its pause lets events through.
    // (Counted right after the call returns, so a blocking call would leave it at zero.)
    QVERIFY2(ticks > 0, qPrintable(QString::number(ticks)));
}

void ValutaTest::firstRunWritesSettingsTemplate()
{
    QTemporaryDir data;
    TestPluginHost host(QStringLiteral("valuta"), data.path(), QStringLiteral("Plugins"));
    QVERIFY(host.load());
    QCOMPARE(host.pluginText(), std::optional<QString>(kFailure));
    QSettings settings(host.pluginFolder() + QStringLiteral("/valuta.ini"), QSettings::IniFormat);
    QVERIFY(settings.contains(QStringLiteral("Rates/Address")));
    QCOMPARE(settings.value(QStringLiteral("Rates/Address")).toString(), QString());
}

QTEST_GUILESS_MAIN(ValutaTest)
#include "tst_valuta.moc"
