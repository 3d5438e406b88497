// The contract itself: the shared allocator, and the information exports of all four plug-ins
// as the host reads them (Windows-1251 bytes, looked up by name).

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "testpluginhost.h"

using mervok::tests::TestPluginHost;

class PluginApiTest : public QObject
{
    Q_OBJECT

private slots:
    void stringsCrossTheBoundary();
    void assignReplacesAndReleases();
    void utf16Texts();
    void informationExports_data();
    void informationExports();
    void exportsOfEachKind_data();
    void exportsOfEachKind();
    void settingsWindowNeedsWidgetApplication();
};

void PluginApiTest::stringsCrossTheBoundary()
{
    QCOMPARE(mervok_string_new("abc", 0), nullptr);
    QCOMPARE(mervok_string_new(nullptr, 3), nullptr);
    QCOMPARE(mervok_string_length(nullptr), size_t(0));
    mervok_string_free(nullptr);

    // A length shorter than the text copies only that part, closed by a NUL.
    char *string = mervok_string_new("abcdef", 3);
    QVERIFY(string != nullptr);
    QCOMPARE(mervok_string_length(string), size_t(3));
    QCOMPARE(QByteArray(string), QByteArray("abc"));
    mervok_string_free(string);
}

void PluginApiTest::assignReplacesAndReleases()
{
    char *slot = nullptr;
    QVERIFY(mervok_string_assign(&slot, "first", 5));
    QCOMPARE(QByteArray(slot), QByteArray("first"));
    // The old string is released by the assignment (the sanitizer build sees a leak or a
    // double release otherwise).
    QVERIFY(mervok_string_assign(&slot, "second one", 10));
    QCOMPARE(QByteArray(slot), QByteArray("second one"));
    QCOMPARE(mervok_string_length(slot), size_t(10));
    QVERIFY(mervok_string_assign(&slot, "", 0));
    QCOMPARE(slot, nullptr);
    QVERIFY(!mervok_string_assign(nullptr, "x", 1));
}

void PluginApiTest::utf16Texts()
{
    const QString text = QStringLiteral("Привет");
    uint16_t *copy = mervok_text16_new(reinterpret_cast<const uint16_t *>(text.utf16()), size_t(text.size()));
    QCOMPARE(mervok_text16_length(copy), size_t(text.size()));
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(copy)), text);
    mervok_text16_free(copy);
    QCOMPARE(mervok_text16_new(nullptr, 0), nullptr);
}

void PluginApiTest::informationExports_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("exportName");
    QTest::addColumn<QString>("expected");

    const QString author = QStringLiteral("Dovra Software");
    const struct
    {
        const char *library;
        const char *folder;
        QStringList values;
    } plugins[] = {
        {"spinlot", "Games",
         {"GAME", "3", "Spinlot", "0.1", "!Spinlot", QStringLiteral("Классическая игра в \"Spinlot\".")}},
        {"valuta", "Plugins",
         {"REPLY", "1", QStringLiteral("Курс валют"), "1.0.1", QStringLiteral("!курс"),
          QStringLiteral("Курс валют: Доллар США, Евро, Английский фунт стерлингов.")}},
        {"hostlook", "Plugins",
         {"CMD", "1", "Get IP from Domain", "0.2.1", QStringLiteral("!домен"),
          QStringLiteral("Получение IP-адреса из домена. Пример использования команды: !getip example.com")}},
        {"rebooter", "Plugins",
         {"REPLY", "1", QStringLiteral("Рестарт бота"), "1.0", QStringLiteral("!рестарт"),
          QStringLiteral("Перезапускает бота и заново устанавливает соединение.")}},
    };
    const char *exports[] = {"PluginType", "PluginCore", "PluginName", "PluginVersion", "PluginCmd",
                             "PluginDiscreption"};
    for (const auto &plugin : plugins) {
        for (int i = 0; i < 6; ++i) {
            QTest::addRow("%s %s", plugin.library, exports[i])
                << plugin.library << plugin.folder << QByteArray(exports[i]) << plugin.values.at(i);
        }
        QTest::addRow("%s PluginAuthor", plugin.library)
            << plugin.library << plugin.folder << QByteArray("PluginAuthor") << author;
    }
}

void PluginApiTest::informationExports()
{
    QFETCH(QString, library);
    QFETCH(QString, folder);
    QFETCH(QByteArray, exportName);
    QFETCH(QString, expected);

    QTemporaryDir data;
    TestPluginHost host(library, data.path(), folder);
    QVERIFY2(host.load(), qPrintable(host.errorString()));
    const std::optional<QByteArray> bytes = host.infoBytes(exportName.constData());
    QVERIFY(bytes.has_value());
    QStringEncoder cp1251("windows-1251");
    QCOMPARE(*bytes, QByteArray(cp1251.encode(expected)));
}

void PluginApiTest::exportsOfEachKind_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("spinlot") << "spinlot" << QStringList{"InitPlugin", "RunGame", "ShowSettingsForm", "FinishPlugin"}
                             << QStringList{"PluginText", "command", "ExecuteDLL"};
    QTest::newRow("valuta") << "valuta" << QStringList{"PluginText"} << QStringList{"InitPlugin", "command"};
    QTest::newRow("hostlook") << "hostlook" << QStringList{"PluginText", "command"} << QStringList{"InitPlugin"};
    QTest::newRow("rebooter") << "rebooter" << QStringList{"PluginText"} << QStringList{"InitPlugin", "command"};
}

void PluginApiTest::exportsOfEachKind()
{
    QFETCH(QString, library);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    QTemporaryDir data;
    TestPluginHost host(library, data.path(), QStringLiteral("Plugins"));
    QVERIFY2(host.load(), qPrintable(host.errorString()));
    const int version = host.info("PluginCore").value_or(QString()).toInt();
    QVERIFY(version >= 1 && version <= MERVOK_PLUGIN_INTERFACE_VERSION);
    for (const QString &name : present)
        QVERIFY2(host.hasExport(name.toLatin1().constData()), qPrintable(name));
    for (const QString &name : absent)
        QVERIFY2(!host.hasExport(name.toLatin1().constData()), qPrintable(name));
}

// A bot running headless has no widget application; the game must say it has no window
// instead of aborting the process.
void PluginApiTest::settingsWindowNeedsWidgetApplication()
{
    QTemporaryDir data;
    TestPluginHost host(QStringLiteral("spinlot"), data.path(), QStringLiteral("Games"));
    QVERIFY(host.load());
    host.initPlugin();
    QCOMPARE(host.showSettingsForm(), nullptr);
    host.finishPlugin();
}

QTEST_GUILESS_MAIN(PluginApiTest)
#include "tst_pluginapi.moc"
