// The anti-flood, word filter and limits pages on a running bot, offscreen: each control edits
// what the feature reads at the next message.

#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "bot/antiflood/wordfilter.h"
#include "bot/app/wiring.h"
#include "bot/console/antiflood/antifloodpages.h"
#include "bot/console/engineview.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/engine/clock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"

using namespace mervok;
namespace keys = store::ini::Settings;

namespace {

struct Bot
{
    QTemporaryDir dir;
    engine::Engine engine{dir.path()};
    app::Features features = app::wireFeatures(engine);
    console::EngineView view{engine, features.console()};
    console::PageContext context;
    bool started = false;

    Bot()
    {
        started = engine.start();
        view.attach(context);
    }
    ~Bot() { engine.shutdown(); }
    std::unique_ptr<QWidget> page(const QString &id)
    {
        console::PageRegistry pages;
        console::registerAntiFloodPages(pages);
        std::unique_ptr<QWidget> w(pages.find(id)->create(context));
        w->show();
        return w;
    }
    store::SettingsIni &ini() { return engine.configFile().settings(); }
};

template<class T>
T *child(const std::unique_ptr<QWidget> &w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qWarning() << "no child" << name;
    return c;
}

} // namespace

class TestAntiFloodPages : public QObject
{
    Q_OBJECT
private slots:
    void antiFloodPageEditsSettingsFile();
    void filterListTakesEffectAtOnce();
    void limitsNotice();
};

void TestAntiFloodPages::antiFloodPageEditsSettingsFile()
{
    Bot bot;
    QVERIFY(bot.started);
    auto page = bot.page("settings.antiflood");
    auto *on = child<QCheckBox>(page, "chAntiFloodSystem");
    auto *interval = child<QSpinBox>(page, "eAFInterval");
    auto *days = child<QSpinBox>(page, "eAntiFloodBanTime");
    auto *text = child<QLineEdit>(page, "eAntiFloodMsg");
    QVERIFY(on && interval && days && text && child<QCheckBox>(page, "chAntiFloodAddToBL"));
    // The designed values; the interval follows the switch, the rest stays editable.
    QVERIFY(!on->isChecked());
    QCOMPARE(interval->value(), 2);
    QCOMPARE(days->value(), 7);
    QCOMPARE(text->text(), QString("Вы не можете отправлять сообщения так часто"));
    QVERIFY(!interval->isEnabled());
    QVERIFY(days->isEnabled());
    on->click();
    QVERIFY(interval->isEnabled());
    QVERIFY(bot.ini().boolValue(keys::AntiFloodSystem));
    interval->setValue(5);
    text->selectAll();
    QTest::keyClicks(text, "Slow down");
    QCOMPARE(bot.ini().intValue(keys::AntiFloodInterval), 5);
    QCOMPARE(bot.ini().value(keys::AntiFloodMsg), QString("Slow down"));
    on->click();
    QVERIFY(!interval->isEnabled());
}

void TestAntiFloodPages::filterListTakesEffectAtOnce()
{
    Bot bot;
    QVERIFY(bot.started);
    bot.features.wordFilter->setWords({"старое"});
    auto page = bot.page("settings.wordfilter");
    auto *list = child<QPlainTextEdit>(page, "mFilter");
    QVERIFY(list && child<QCheckBox>(page, "dbFilterReplace") && child<QLineEdit>(page, "dbFilterReplaceText")
            && child<QSpinBox>(page, "dbFilterChangeRateValue"));
    QCOMPARE(list->toPlainText(), QString("старое"));
    // Lines as they are, blanks included; the line break after the last one makes no word.
    list->setPlainText("дурак\n плохо \n");
    QCOMPARE(bot.features.wordFilter->words(), (QStringList{"дурак", " плохо "}));
}

void TestAntiFloodPages::limitsNotice()
{
    Bot bot;
    QVERIFY(bot.started);
    auto page = bot.page("settings.limits");
    auto *notice = child<QLineEdit>(page, "eMaxLengthMsgNotify");
    QVERIFY(notice && page->findChild<QWidget *>("dbMaxLengthMsg") && page->findChild<QWidget *>("dbSetLengthMsg"));
    QCOMPARE(notice->text(), QString("Максимальная длина сообщения равна %s символов."));
    notice->setText("Не длиннее %s");
    QCOMPARE(bot.engine.consoleOptions().maxLengthMsgNotify, QString("Не длиннее %s"));
}

QTEST_MAIN(TestAntiFloodPages)
#include "tst_antifloodpages.moc"
