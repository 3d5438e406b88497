#include "liveviews.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "bot/console/itemlistaccess.h"
#include "bot/console/listeditor.h"
#include "bot/console/mainwindow.h"
#include "bot/console/menuregistry.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pageregistry.h"
#include "bot/console/prompter.h"
#include "bot/console/screenshotwriter.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/records.h"
#include "bot/engine/templatelist.h"
#include "bot/engine/variablelist.h"
#include "bot/pools/poolmanager.h"
#include "chatconsolepage.h"
#include "errorlistpage.h"
#include "eventlogpage.h"
#include "liveviewshots.h"
#include "messagewindow.h"
#include "onlinelistpage.h"
#include "owndetailspage.h"
#include "pooleditor.h"
#include "poollistpage.h"
#include "queuepage.h"
#include "recordsmodel.h"
#include "repairwindow.h"
#include "statisticschart.h"
#include "statisticspage.h"
#include "statuswindow.h"
#include "templatespage.h"
#include "testwindow.h"
#include "trayicon.h"

namespace mervok::console {

namespace {

QWidget *recordsPage(PageContext &c)
{
    auto *page = new QWidget;
    auto *table = new QTableView;
    table->setObjectName(QStringLiteral("lvRecords"));
    table->setModel(new RecordsModel(c.engine->records(), table));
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

pools::PoolManager *poolsOf(PageContext &c)
{
    return c.services.pools;
}

// The links of the error list that need the window: dialogs, pages and messages.
void windowAction(PageContext &c, diagnostics::DiagnosticsService &diagnostics, const QString &href)
{
    if (href == u"CreatePool") {
        if (auto *pools = poolsOf(c))
            PoolEditor::run(*pools, 0, c.window);
        return;
    }
    if (href.startsWith(u"stack")) {
        c.prompter->inform(c.window, diagnostics::DiagnosticsService::stackDetail(href));
        return;
    }
    if (href.startsWith(u"ec") || href.startsWith(u"dc") || href.startsWith(u"ei") || href.startsWith(u"cbii")) {
        if (RepairWindow *w = RepairWindow::create(diagnostics, href, c.window))
            w->exec();
        return;
    }
    auto *window = qobject_cast<MainWindow *>(c.window);
    if (!window)
        return;
    if (href == u"settings")
        window->showMainPage(QStringLiteral("Настройки"));
    else if (href == u"fix_regfields")
        window->showMainPage(QStringLiteral("Настройки"));
}

QWidget *variablesPage(PageContext &c)
{
    engine::Engine *engine = c.engine;
    ItemListAccess<engine::Variable>::Format format;
    format.headers = {QStringLiteral("Переменная"), QStringLiteral("Значение")};
    format.cells = [](const engine::Variable &v) { return QStringList{v.name, v.value}; };
    format.values = [](const engine::Variable &v) { return QVariantList{v.name, v.value}; };
    format.item = [](const QVariantList &v) -> std::optional<engine::Variable> {
        const QString name = v.value(0).toString().trimmed();
        // A name with "=" could not be read back from the name=value line.
        if (name.isEmpty() || name.contains(u'='))
            return std::nullopt;
        return engine::Variable{name, v.value(1).toString()};
    };
    auto *editor = new ListEditor(
        std::make_unique<ItemListAccess<engine::Variable>>([engine]() -> QList<engine::Variable> & {
            return engine->variables().rows();
        }, format),
        QStringLiteral("lvVars"), QStringLiteral("Переменная"));
    auto *name = new QLineEdit;
    name->setObjectName(QStringLiteral("eVarName"));
    auto *value = new QLineEdit;
    value->setObjectName(QStringLiteral("eVarValue"));
    editor->addField(QStringLiteral("Переменная:"), name, QString());
    editor->addField(QStringLiteral("Значение:"), value, QString());
    c.bindList(editor);
    return editor;
}

QWidget *errorsPage(PageContext &c)
{
    auto *diagnostics = c.services.diagnostics;
    if (!diagnostics)
        return new QWidget;
    ErrorListPage::Actions actions;
    actions.repair = [&c, diagnostics](const QString &href) {
        QString error;
        if (!diagnostics->repair(href, &error) && !error.isEmpty())
            c.prompter->warn(c.window, QString(), error);
    };
    actions.check = [&c, diagnostics] {
        diagnostics->runCheckAction(c.engine->anyAccountOnline());
    };
    actions.show = [&c](const QString &text) { c.prompter->inform(c.window, text); };
    auto *page = new ErrorListPage(diagnostics->errorList(), std::move(actions));
    // The page lives as long as the window, so it carries the window's answers to the service.
    QObject::connect(diagnostics, &diagnostics::DiagnosticsService::windowActionRequested, page,
                     [&c, diagnostics](const QString &href) { windowAction(c, *diagnostics, href); });
    QObject::connect(diagnostics, &diagnostics::DiagnosticsService::balloon, page,
                     [&c](const QString &title, const QString &text, diagnostics::DiagnosticsService::BalloonIcon icon) {
                         if (TrayIcon *tray = TrayIcon::of(c))
                             tray->showBalloon(title, text, icon);
                     });
    return page;
}

} // namespace

void registerLiveViews(PageRegistry &pages, MenuRegistry &menu)
{
    pages.add({QStringLiteral("chat.online"), QStringLiteral("Чат"), QStringLiteral("Онлайн"),
               [](PageContext &c) -> QWidget * { return new OnlineListPage(c); }});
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
    pages.add({QStringLiteral("settings.pools"), QStringLiteral("Настройки"), QStringLiteral("Список номеров"),
               [](PageContext &c) -> QWidget * {
                   if (auto *pools = poolsOf(c))
                       return new PoolListPage(c, *pools);
                   return new QWidget;
               }});
    pages.add({QStringLiteral("settings.owndetails"), QStringLiteral("Настройки"), QStringLiteral("Личные данные"),
               [](PageContext &c) -> QWidget * {
                   auto *pools = poolsOf(c);
                   if (!pools)
                       return new QWidget;
                   auto *page = new OwnDetailsPage(c, *pools);
                   QObject::connect(page, &OwnDetailsPage::createPoolRequested, page,
                                    [&c, pools] { PoolEditor::run(*pools, 0, c.window); });
                   return page;
               }});
    pages.add({QStringLiteral("settings.templates"), QStringLiteral("Настройки"), QStringLiteral("Шаблоны"),
               [](PageContext &c) -> QWidget * {
                   if (auto *templates = c.services.templates)
                       return new TemplatesPage(c, *templates);
                   return new QWidget;
               }});
    pages.add({QStringLiteral("settings.variables"), QStringLiteral("Настройки"), QStringLiteral("Переменные"),
               variablesPage});

    menu.add({QStringLiteral("miConnect"), QStringLiteral("Подключиться"), [](PageContext &c) {
                  if (auto *pools = poolsOf(c))
                      pools->connectAction();
              }});
    menu.add({QStringLiteral("miDisconnect"), QStringLiteral("Отключиться"), [](PageContext &c) {
                  if (auto *pools = poolsOf(c))
                      pools->disconnectAction();
              }});
    menu.add({QStringLiteral("miChangeStatus"), QStringLiteral("Сменить статус"), [](PageContext &c) {
                  if (auto *pools = poolsOf(c))
                      StatusWindow::run(*pools, c.window);
              }});
    menu.add({QStringLiteral("miMiniWindow"), QStringLiteral("Мини-окно"),
              [](PageContext &c) {
                  auto *entry = c.window ? c.window->findChild<QAction *>(QStringLiteral("miMiniWindow")) : nullptr;
                  if (TrayIcon *tray = TrayIcon::of(c))
                      tray->setMiniWindowShown(entry && entry->isChecked());
              },
              true});
    menu.add({QStringLiteral("miTray"), QStringLiteral("Свернуть в трей"), [](PageContext &c) {
                  if (TrayIcon *tray = TrayIcon::of(c))
                      tray->minimizeToTray();
              }});

    menu.add({QStringLiteral("miSendMessage"), QStringLiteral("Отправить соообщение"),
              [](PageContext &c) { MessageWindow::open(c); }});
    menu.add({QStringLiteral("miTestWindow"), QStringLiteral("Тестовая отправка сообщений"),
              [](PageContext &c) { TestWindow::open(c); }});
    menu.add({QStringLiteral("miCheckErrors"), QStringLiteral("Проверка бота на наличие конфликтов и ошибок"),
              [](PageContext &c) {
                  if (auto *d = c.services.diagnostics)
                      d->runCheckAction(c.engine->anyAccountOnline());
              }});

    static const bool shotsAdded = [] {
        ScreenshotWriter::addExtra({&LiveViewShots::prepare, &LiveViewShots::shoot});
        return true;
    }();
    Q_UNUSED(shotsAdded)
}

} // namespace mervok::console
