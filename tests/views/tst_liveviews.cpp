// The live views of the window driven offscreen on a real database, with a fake clock and a
// client that records what it sends instead of a network.

#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include "bot/store/database.h"
#include "bot/console/markupview.h"
#include "bot/console/views/chatconsolepage.h"
#include "bot/console/views/errorlistpage.h"
#include "bot/console/views/eventlogpage.h"
#include "bot/console/views/linemodel.h"
#include "bot/console/views/queuepage.h"
#include "bot/console/views/safemarkup.h"
#include "bot/console/views/statisticschart.h"
#include "bot/console/views/testchattab.h"
#include "bot/console/views/testwindow.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/diagnostics/errorlist.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/messagequeue.h"
#include "bot/engine/statistics.h"
#include "bot/engine/testtransport.h"
#include "bot/engine/testusers.h"
#include "bot/app/wiring.h"
#include "bot/store/table.h"
#include "support/datafolders.h"
#include "support/windowfixture.h"

using namespace mervok;
using namespace mervok::console;

namespace {

// One running bot with its window on a fake clock; the accounts are a recording client.
struct Session : WindowParts
{
    explicit Session(const QString &dir)
        : clock(new engine::FakeClock(QDateTime(QDate(2024, 3, 8), QTime(9, 30, 15))))
        , engine(dir, std::unique_ptr<engine::Clock>(clock))
        , features(app::wireFeatures(engine))
        , view(engine, features.console())
    {
        QString why;
        started = engine.start(&why);
        if (!started)
            QTest::qFail(qPrintable(QStringLiteral("the engine did not start: ") + why), __FILE__, __LINE__);
        transport.setSettings([] {
            icq::ConnectionSettings s;
            s.uin = 700100200;
            return s;
        }());
        // The recording client takes the place of the pools' answer.
        engine.hooks().clientByUin.reset();
        engine.hooks().clientByUin = [this](quint32 uin) {
            return uin == transport.uin() ? static_cast<icq::IcqClient *>(&transport) : nullptr;
        };
        build(view);
        show();
    }
    ~Session()
    {
        window.reset();
        engine.shutdown();
    }

    engine::FakeClock *clock;
    engine::Engine engine;
    app::Features features;
    EngineView view;
    engine::TestTransport transport;
    bool started = false;
};

QString lastLineOf(QListView *list)
{
    const int rows = list->model()->rowCount();
    return rows ? list->model()->index(rows - 1, 0).data().toString() : QString();
}

} // namespace

class TestLiveViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_folders.isValid()); }

    void testWindowAnswersInTheTabThatWrote();
    void testWindowSendKeys_data();
    void testWindowSendKeys();
    void testWindowTabsAndConnection();
    void userTextIsShownAsTyped();
    void runtimeErrorAppearsWithItsDate();
    void repairLinkRemovesTheEntryAfterTheCheck();
    void queuedOutgoingRowIsSentBySend();
    void incomingRowIsProcessedByProcess();
    void chartGainsAPointPerInterval();
    void eventLogFollowsTheEngine();
    void eventLogFollowsItsEndThroughABurst();

private:
    DataFolders m_folders;
};

void TestLiveViews::testWindowAnswersInTheTabThatWrote()
{
    Session s(m_folders.fresh());
    QVERIFY(s.started);
    QStringList delivered;
    connect(&s.engine.testUsers(), &engine::TestUsers::textDelivered, this,
            [&delivered](quint32 uin, const QString &text) { delivered << QString::number(uin) + u':' + text; });

    TestWindow *test = TestWindow::open(s.context);
    QVERIFY(test);
    TestChatTab *tab = test->tab(1);
    tab->input()->setPlainText(QStringLiteral("Привет"));
    QTest::keyClick(tab->input(), Qt::Key_Return);

    // The unregistered user gets the need-registration notice, in his own tab only.
    QCOMPARE(delivered.size(), 1);
    QVERIFY(delivered.first().startsWith(QStringLiteral("1:")));
    const QString notice = delivered.first().mid(2);
    QVERIFY(!notice.isEmpty());
    QCOMPARE(notice, [&] {
        QString t = s.engine.profileText(store::Settings::sNeedReg);
        return t.replace(QStringLiteral("%reg%"), s.engine.commandWord(store::Commands::registration));
    }().replace(QStringLiteral("%bot%"), s.engine.profileText(store::Settings::BotName)));
    const QString shown = tab->messages()->toPlainText();
    QVERIFY(shown.contains(QStringLiteral("Иван Иванов (09:30:15 08.03.2024)")));
    QVERIFY(shown.contains(QStringLiteral("Mervok (09:30:15 08.03.2024)")));
    QVERIFY(shown.indexOf(QStringLiteral("Привет")) < shown.indexOf(QStringLiteral("Mervok")));
    QVERIFY(test->tab(2)->messages()->toPlainText().indexOf(QStringLiteral("Mervok")) < 0);
    QVERIFY(tab->input()->toPlainText().isEmpty());
}

void TestLiveViews::testWindowSendKeys_data()
{
    QTest::addColumn<bool>("ctrlEnterMode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sends");
    QTest::newRow("Enter sends") << false << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Enter breaks the line") << false << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Enter mode: Enter breaks the line") << true << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+Enter mode: Ctrl+Enter sends") << true << int(Qt::ControlModifier) << true;
}

void TestLiveViews::testWindowSendKeys()
{
    QFETCH(bool, ctrlEnterMode);
    QFETCH(int, modifiers);
    QFETCH(bool, sends);
    Session s(m_folders.fresh());
    TestWindow *test = TestWindow::open(s.context);
    TestChatTab *tab = test->tab(1);
    tab->findChild<QCheckBox *>(QStringLiteral("chCtrlEnter"))->setChecked(ctrlEnterMode);
    const qint64 before = s.engine.statistics().counters().testChars;
    QTest::keyClicks(tab->input(), QStringLiteral("abc"));
    QTest::keyClick(tab->input(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(s.engine.statistics().counters().testChars > before, sends);
    QCOMPARE(tab->input()->toPlainText().isEmpty(), sends);
    if (!sends)
        QCOMPARE(tab->input()->toPlainText(), QStringLiteral("abc\n"));
}

void TestLiveViews::testWindowTabsAndConnection()
{
    Session s(m_folders.fresh());
    TestWindow *test = TestWindow::open(s.context);
    QCOMPARE(test->visibleTabCount(), 3);
    QVERIFY(s.engine.testUsers().isConnected(1));
    QVERIFY(!s.engine.testUsers().isConnected(2));

    // A disconnected user cannot write; connecting him adds the "в сети" line to his tab.
    TestChatTab *second = test->tab(2);
    second->input()->setPlainText(QStringLiteral("тест"));
    second->send();
    QCOMPARE(s.engine.statistics().counters().testChars, 0);
    second->findChild<QPushButton *>(QStringLiteral("btnConnect"))->click();
    QVERIFY(second->messages()->toPlainText().contains(QStringLiteral("Петр Петров в сети.")));
    second->send();
    QCOMPARE(s.engine.statistics().counters().testChars, 4);
    second->findChild<QPushButton *>(QStringLiteral("btnDisconnect"))->click();
    QVERIFY(second->messages()->toPlainText().contains(QStringLiteral("Петр Петров не в сети.")));

    // Closing tabs hides them; the last one closes the window; opening again shows all three.
    for (int i = 0; i < 3; ++i)
        emit test->tabs()->tabCloseRequested(0);
    QCOMPARE(test->visibleTabCount(), 0);
    QVERIFY(!test->isVisible());
    QCOMPARE(TestWindow::open(s.context), test);
    QCOMPARE(test->visibleTabCount(), 3);
    QVERIFY(test->tab(2)->messages()->toPlainText().contains(QStringLiteral("не в сети.")));
}

void TestLiveViews::userTextIsShownAsTyped()
{
    // What a person typed never becomes a tag, a link or an entity; smileys still become pictures.
    QCOMPARE(SafeMarkup::userText(QStringLiteral("<a href=\"bl\">x</a> &amp; :-)")),
             QStringLiteral("&lt;a href=\"bl\">x&lt;/a> &amp;amp; <img src=\"idx:0\">"));
    QCOMPARE(SafeMarkup::userText(QStringLiteral("]:->\r\nдва\nтри")),
             QStringLiteral("<img src=\"idx:9\"><br>два<br>три"));
}

void TestLiveViews::runtimeErrorAppearsWithItsDate()
{
    Session s(m_folders.fresh());
    auto *page = s.page<ErrorListPage>(QStringLiteral("report.errors"));
    QVERIFY(page);
    const int before = page->list()->model()->rowCount();
    s.engine.addError(-1, QStringLiteral("Ошибка в команде (5/текст)"));
    QCOMPARE(page->list()->model()->rowCount(), before + 1);
    const QString line = lastLineOf(page->list());
    QVERIFY(line.contains(QStringLiteral("idx:139")));
    QVERIFY(line.contains(QStringLiteral("Ошибка в команде (5/текст)")));
    QVERIFY(line.contains(QStringLiteral("08.03.2024")));
    QVERIFY(line.contains(QStringLiteral("09:30:15")));

    // A double-click shows the entry without its labels.
    page->showEntry(page->list()->model()->rowCount() - 1);
    QVERIFY(!s.prompter.shown.isEmpty());
    QVERIFY(s.prompter.shown.last().contains(QStringLiteral("Ошибка в команде (5/текст)")));
    QVERIFY(!s.prompter.shown.last().contains(QStringLiteral("idx:")));
}

void TestLiveViews::repairLinkRemovesTheEntryAfterTheCheck()
{
    Session s(m_folders.fresh());
    store::Table *commands = s.engine.database().table(QStringLiteral("Commands"));
    QVERIFY(commands && commands->first());
    QVERIFY(commands->setValue(QStringLiteral("rules"), QString()));
    auto *diagnostics = s.features.diagnostics;
    QVERIFY(diagnostics);
    auto *page = s.page<ErrorListPage>(QStringLiteral("report.errors"));
    QVERIFY(page);

    diagnostics->runSelfCheck();
    diagnostics::ErrorList &list = diagnostics->errorList();
    const QString href = QStringLiteral("acrules");
    QVERIFY2(list.rowOfLink(href) >= 0, qPrintable(list.lines().join(u'\n')));
    QCOMPARE(page->list()->model()->rowCount(), list.lineCount());

    page->activateLink(href);
    QCOMPARE(list.rowOfLink(href), -1);
    QCOMPARE(page->list()->model()->rowCount(), list.lineCount());
    QVERIFY(commands->first());
    QCOMPARE(commands->text(QStringLiteral("rules")), QStringLiteral("!rules"));
}

void TestLiveViews::queuedOutgoingRowIsSentBySend()
{
    Session s(m_folders.fresh());
    auto *page = s.page<QueuePage>(QStringLiteral("statistics.outbox"));
    QVERIFY(page);
    s.engine.delivery().addToOutgoingQueue(111222, QStringLiteral("первый"), s.transport.uin());
    s.engine.delivery().addToOutgoingQueue(333444, QStringLiteral("второй"), s.transport.uin());
    QCOMPARE(page->table()->model()->rowCount(), 2);
    QCOMPARE(page->table()->model()->index(1, 0).data().toString(), QStringLiteral("333444"));
    QCOMPARE(page->table()->model()->index(1, 3).data().toString(), QStringLiteral("700100200"));
    QCOMPARE(page->table()->model()->index(1, 2).data().toString(), QStringLiteral("09:30:15 08.03.2024"));

    page->table()->selectRow(1);
    page->findChild<QPushButton *>(QStringLiteral("btnSend"))->click();
    const auto sent = s.transport.takeSent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().first, 333444u);
    QCOMPARE(sent.first().second, QStringLiteral("второй"));
    QCOMPARE(page->table()->model()->rowCount(), 1);
    QCOMPARE(page->table()->model()->index(0, 1).data().toString(), QStringLiteral("первый"));

    page->findChild<QPushButton *>(QStringLiteral("btnClear"))->click();
    QCOMPARE(page->table()->model()->rowCount(), 0);
}

void TestLiveViews::incomingRowIsProcessedByProcess()
{
    Session s(m_folders.fresh());
    auto *page = s.page<QueuePage>(QStringLiteral("statistics.inbox"));
    QVERIFY(page);
    s.engine.incomingQueue().append({2, QStringLiteral("из очереди"), QStringLiteral("09:30:15 08.03.2024"), 0});
    s.engine.testUsers().setConnected(2, true);
    QCOMPARE(page->table()->model()->rowCount(), 1);
    QCOMPARE(page->table()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("От кого"));
    page->table()->selectRow(0);
    page->findChild<QPushButton *>(QStringLiteral("btnProcess"))->click();
    QCOMPARE(page->table()->model()->rowCount(), 0);
    QCOMPARE(s.engine.statistics().counters().testChars, qint64(QStringLiteral("из очереди").size()));
}

void TestLiveViews::chartGainsAPointPerInterval()
{
    Session s(m_folders.fresh());
    auto *chart = s.page<StatisticsChart>(QStringLiteral("statistics.charts"));
    QVERIFY(chart);
    chart->intervalBar()->setValue(2);
    chart->buildSwitch()->setChecked(true);
    QCOMPARE(chart->pointCount(0), 0);
    s.clock->advance(2000);
    QCOMPARE(chart->pointCount(0), 1);
    s.clock->advance(6000);
    QCOMPARE(chart->pointCount(0), 4);

    // Another series takes the next points; switching off stops them.
    chart->seriesChoice()->setCurrentIndex(2);
    s.clock->advance(4000);
    QCOMPARE(chart->pointCount(0), 4);
    QCOMPARE(chart->pointCount(2), 2);
    chart->buildSwitch()->setChecked(false);
    s.clock->advance(10000);
    QCOMPARE(chart->pointCount(2), 2);
}

void TestLiveViews::eventLogFollowsTheEngine()
{
    Session s(m_folders.fresh());
    auto *page = s.page<EventLogPage>(QStringLiteral("report.events"));
    QVERIFY(page);
    const int before = page->list()->model()->rowCount();
    s.engine.addEventLog(QStringLiteral("первое событие"));
    s.engine.addEventLog(QStringLiteral("второе событие"));
    QCOMPARE(page->list()->model()->rowCount(), before + 2);
    QVERIFY(lastLineOf(page->list()).endsWith(QStringLiteral("второе событие")));

    // The formatted view is the engine's: its lines are written for it from then on.
    page->setHtmlView(true);
    QVERIFY(s.engine.eventLog().htmlView());
    s.engine.addEventLog(QStringLiteral("третье"));
    QVERIFY(lastLineOf(page->list()).startsWith(QStringLiteral("<b>[")));
    page->setHtmlView(false);
    QVERIFY(!s.engine.consoleOptions().eventLogHtml);

    s.engine.eventLog().clear();
    QCOMPARE(page->list()->model()->rowCount(), 0);
}

void TestLiveViews::eventLogFollowsItsEndThroughABurst()
{
    Session s(m_folders.fresh());
    auto *page = s.page<EventLogPage>(QStringLiteral("report.events"));
    QVERIFY(page);
    engine::EventLog &log = s.engine.eventLog();
    log.setMaxLines(0);
    const int before = page->model()->rowCount();
    for (int i = 0; i < 3000; ++i)
        log.add(QStringLiteral("строка %1").arg(i));
    QScrollBar *bar = page->list()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
    QCOMPARE(page->model()->rowCount(), before + 3000);

    // The operator looks at an early line: new lines leave him there.
    page->list()->setCurrentIndex(page->model()->index(10, 0));
    page->list()->scrollTo(page->model()->index(10, 0), QAbstractItemView::PositionAtTop);
    const int looked = bar->value();
    for (int i = 0; i < 500; ++i)
        log.add(QStringLiteral("ещё %1").arg(i));
    QApplication::processEvents();
    QApplication::processEvents();
    QCOMPARE(page->model()->rowCount(), before + 3500);
    QCOMPARE(bar->value(), looked);
}

QTEST_MAIN(TestLiveViews)
#include "tst_liveviews.moc"
