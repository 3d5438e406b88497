#include "liveviews.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "bot/console/menuregistry.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/console/prompter.h"
#include "bot/console/screenshotwriter.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/lifecycle.h"
#include "chatconsolepage.h"
#include "errorlistpage.h"
#include "eventlogpage.h"
#include "liveviewshots.h"
#include "messagewindow.h"
#include "queuepage.h"
#include "recordsmodel.h"
#include "statisticschart.h"
#include "statisticspage.h"
#include "testwindow.h"

namespace mervok::console {

namespace {

QWidget *recordsPage(PageContext &c)
{
    auto *page = new QWidget;
    auto *table = new QTableView;
    table->setObjectName(QStringLiteral("lvRecords"));
    table->setModel(new RecordsModel(engine::Lifecycle::of(*c.engine).records(), table));
    table->verticalHeader()->hide();
    table->setAlternatingRowColors(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->resizeSection(1, 200);
    table->horizontalHeader()->resizeSection(2, 150);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(table);
    return page;
}

QWidget *errorsPage(PageContext &c)
{
    auto *diagnostics = c.engine->service<diagnostics::DiagnosticsService>();
    if (!diagnostics)
        return new QWidget;
    ErrorListPage::Actions actions;
    actions.repair = [&c, diagnostics](const QString &href) {
        QString error;
        if (!diagnostics->repair(href, &error) && !error.isEmpty())
            c.prompter->warn(c.window, QString(), error);
    };
    actions.check = [&c, diagnostics] {
        diagnostics->runCheckAction(engine::Lifecycle::of(*c.engine).anyAccountOnline());
    };
    actions.show = [&c](const QString &text) { c.prompter->inform(c.window, text); };
    return new ErrorListPage(diagnostics->errorList(), std::move(actions));
}

} // namespace

void registerLiveViews(PageRegistry &pages, MenuRegistry &menu)
{
    pages.add({QStringLiteral("chat.console"), QStringLiteral("Чат"), QStringLiteral("Чат"),
               [](PageContext &c) -> QWidget * { return new ChatConsolePage(c); }});
    pages.add({QStringLiteral("statistics.numbers"), QStringLiteral("Статистика"), QStringLiteral("Цифры"),
               [](PageContext &c) -> QWidget * { return new StatisticsPage(c); }});
    pages.add({QStringLiteral("statistics.charts"), QStringLiteral("Статистика"), QStringLiteral("Графики"),
               [](PageContext &c) -> QWidget * { return new StatisticsChart(c); }});
    pages.add({QStringLiteral("statistics.inbox"), QStringLiteral("Статистика"), QStringLiteral("Входящие"),
               [](PageContext &c) -> QWidget * { return new QueuePage(c, QueueModel::Direction::Incoming); }});
    pages.add({QStringLiteral("statistics.outbox"), QStringLiteral("Статистика"), QStringLiteral("Исходящие"),
               [](PageContext &c) -> QWidget * { return new QueuePage(c, QueueModel::Direction::Outgoing); }});
    pages.add({QStringLiteral("statistics.records"), QStringLiteral("Статистика"), QStringLiteral("Рекорды"),
               recordsPage});
    pages.add({QStringLiteral("report.events"), QStringLiteral("Отчет"), QStringLiteral("События"),
               [](PageContext &c) -> QWidget * { return new EventLogPage(c); }});
    pages.add({QStringLiteral("report.errors"), QStringLiteral("Отчет"), QStringLiteral("Ошибки"), errorsPage});

    menu.add({QStringLiteral("miSendMessage"), QStringLiteral("Отправить соообщение"),
              [](PageContext &c) { MessageWindow::open(c); }});
    menu.add({QStringLiteral("miTestWindow"), QStringLiteral("Тестовая отправка сообщений"),
              [](PageContext &c) { TestWindow::open(c); }});
    menu.add({QStringLiteral("miCheckErrors"), QStringLiteral("Проверка бота на наличие конфликтов и ошибок"),
              [](PageContext &c) {
                  if (auto *d = c.engine->service<diagnostics::DiagnosticsService>())
                      d->runCheckAction(engine::Lifecycle::of(*c.engine).anyAccountOnline());
              }});

    static const bool shotsAdded = [] {
        ScreenshotWriter::addExtra({&LiveViewShots::prepare, &LiveViewShots::shoot});
        return true;
    }();
    Q_UNUSED(shotsAdded)
}

} // namespace mervok::console
