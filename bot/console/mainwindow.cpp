#include "mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "menuregistry.h"
#include "optionstore.h"
#include "pagecontext.h"
#include "pageregistry.h"
#include "titlestrip.h"
#include "bot/rooms/roomservice.h"

namespace mervok::console {

namespace {

// Main pages with this many sub-pages get a list at the side: a row of thirty tabs reads badly.
constexpr int kListNavigationFrom = 10;

constexpr int kDesignedWidth = 980;
constexpr int kDesignedHeight = 680;

QWidget *scrollable(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

QString mainPageId(const QString &caption)
{
    static const QStringList ids = {"menu",     "chat",     "users",      "rooms", "settings",
                                    "commands", "services", "statistics", "report"};
    const int i = int(PageRegistry::mainPages().indexOf(caption));
    return i >= 0 ? ids.at(i) : QString();
}

} // namespace

QString MainWindow::windowTitleText()
{
    return QStringLiteral("Mervok 1.3 Beta 6 (Build 752)");
}

MainWindow::MainWindow(PageContext &context, const PageRegistry &pages, const MenuRegistry &menu, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_registry(pages)
    , m_pages(new QTabWidget)
    , m_strip(new TitleStrip)
    , m_menu(new QMenu(QStringLiteral("Меню"), this))
    , m_status(new QLabel)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(windowTitleText());
    setMinimumSize(760, 520);
    m_context.window = this;
    m_menu->setObjectName(QStringLiteral("pmMain"));

    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("pnMain"));
    auto *col = new QVBoxLayout(central);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(m_strip);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 6, 6, 4);
    body->addWidget(m_pages);
    col->addLayout(body, 1);
    setCentralWidget(central);

    m_pages->setObjectName(QStringLiteral("pcMain"));
    m_pages->setDocumentMode(false);
    m_pages->setUsesScrollButtons(true);
    QStringList stripPages;
    for (const QString &caption : PageRegistry::mainPages()) {
        if (caption == PageRegistry::menuPage()) {
            auto *placeholder = new QWidget;
            placeholder->setObjectName(QStringLiteral("tsMenu"));
            m_pages->addTab(placeholder, caption);
            continue;
        }
        m_pages->addTab(buildMainPage(caption), caption);
        stripPages << caption;
    }
    m_pages->setCurrentIndex(1);
    m_strip->setPages(stripPages);
    m_strip->setCurrentPage(0);
    m_strip->setMenu(m_menu);
    m_strip->setTitle(windowTitleText());

    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) {
            openMenuFromTab();
            return;
        }
        m_lastPage = index;
        m_strip->setCurrentPage(index - 1);
    });
    connect(m_strip, &TitleStrip::pageChosen, this, [this](int index) { m_pages->setCurrentIndex(index + 1); });

    buildMenu(menu);

    m_status->setObjectName(QStringLiteral("lbStatus"));
    statusBar()->setObjectName(QStringLiteral("sbMain"));
    statusBar()->addWidget(m_status, 1);
    // A relayed chat line shows in the status bar in the chosen display form.
    if (rooms::RoomService *rooms = m_context.services.rooms)
        connect(rooms, &rooms::RoomService::statusBarText, this, &MainWindow::setStatusText);
    setSkinned(false);
}

QWidget *MainWindow::buildMainPage(const QString &caption)
{
    const QList<PageRegistration> subs = m_registry.subPages(caption);
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("ts") + mainPageId(caption).left(1).toUpper() + mainPageId(caption).mid(1));
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(4, 6, 4, 4);

    if (subs.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("Раздел пока пуст."));
        empty->setAlignment(Qt::AlignCenter);
        empty->setEnabled(false);
        layout->addWidget(empty);
        return holder;
    }
    if (subs.size() == 1 && subs.first().caption == caption) {
        QWidget *w = subs.first().create(m_context);
        w->setObjectName(subs.first().id);
        layout->addWidget(w);
        m_subPages.append({subs.first().id, caption, w, nullptr, 0});
        return holder;
    }
    if (subs.size() >= kListNavigationFrom) {
        auto *list = new QListWidget;
        list->setObjectName(QStringLiteral("lv") + mainPageId(caption) + QStringLiteral("Pages"));
        auto *stack = new QStackedWidget;
        for (const auto &sub : subs) {
            QWidget *w = sub.create(m_context);
            w->setObjectName(sub.id);
            m_subPages.append({sub.id, caption, w, stack, stack->addWidget(scrollable(w))});
            list->addItem(sub.caption);
        }
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = qMax(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
        list->setFixedWidth(widest + 36);
        list->setCurrentRow(0);
        connect(list, &QListWidget::currentRowChanged, stack, &QStackedWidget::setCurrentIndex);
        connect(stack, &QStackedWidget::currentChanged, list, [list](int i) {
            const QSignalBlocker block(list);
            list->setCurrentRow(i);
        });
        auto *row = new QHBoxLayout;
        row->addWidget(list);
        row->addWidget(stack, 1);
        layout->addLayout(row);
        return holder;
    }
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("pc") + mainPageId(caption).left(1).toUpper() + mainPageId(caption).mid(1));
    tabs->setUsesScrollButtons(true);
    for (const auto &sub : subs) {
        QWidget *w = sub.create(m_context);
        w->setObjectName(sub.id);
        m_subPages.append({sub.id, caption, w, tabs, tabs->addTab(scrollable(w), sub.caption)});
    }
    layout->addWidget(tabs);
    return holder;
}

void MainWindow::buildMenu(const MenuRegistry &menu)
{
    QHash<QString, QMenu *> subMenus;
    for (const auto &entry : menu.entries()) {
        QMenu *target = m_menu;
        if (!entry.parentCaption.isEmpty()) {
            target = subMenus.value(entry.parentCaption);
            if (!target) {
                target = m_menu->addMenu(entry.parentCaption);
                subMenus.insert(entry.parentCaption, target);
            }
        }
        QAction *a = target->addAction(entry.caption);
        a->setObjectName(entry.id);
        a->setCheckable(entry.checkable);
        const auto trigger = entry.trigger;
        connect(a, &QAction::triggered, this, [this, trigger] { trigger(m_context); });
        // Separators between the designed groups of entries.
        if (entry.caption == QLatin1String("Сменить статус") || entry.caption == QLatin1String("Управление группами")
            || entry.caption == QLatin1String("Сохранить изменения") || entry.caption == QLatin1String("О программе"))
            target->addSeparator();
    }
}

void MainWindow::openMenuFromTab()
{
    // "Меню" is no page: go back to the page that was shown and open the menu under the tab.
    {
        const QSignalBlocker block(m_pages);
        m_pages->setCurrentIndex(m_lastPage);
    }
    QTabBar *bar = m_pages->tabBar();
    if (isVisible())
        m_menu->popup(bar->mapToGlobal(bar->tabRect(0).bottomLeft()));
}

void MainWindow::setSkinned(bool skinned)
{
    m_skinned = skinned;
    m_strip->setVisible(skinned);
    m_pages->tabBar()->setVisible(!skinned && !m_startingUp);
}

void MainWindow::setStartingUp(bool starting)
{
    m_startingUp = starting;
    if (starting)
        showMainPage(QStringLiteral("Настройки"));
    setSkinned(m_skinned);
}

QStringList MainWindow::mainPageCaptions() const
{
    return PageRegistry::mainPages().mid(1);
}

QStringList MainWindow::subPageIds(const QString &mainPage) const
{
    QStringList out;
    for (const auto &s : m_subPages)
        if (s.mainPage == mainPage)
            out << s.id;
    return out;
}

bool MainWindow::showMainPage(const QString &caption)
{
    const int i = int(PageRegistry::mainPages().indexOf(caption));
    if (i <= 0)
        return false;
    m_pages->setCurrentIndex(i);
    return true;
}

bool MainWindow::showSubPage(const QString &id)
{
    for (const auto &s : std::as_const(m_subPages)) {
        if (s.id != id)
            continue;
        showMainPage(s.mainPage);
        if (auto *tabs = qobject_cast<QTabWidget *>(s.container))
            tabs->setCurrentIndex(s.indexInContainer);
        else if (auto *stack = qobject_cast<QStackedWidget *>(s.container))
            stack->setCurrentIndex(s.indexInContainer);
        return true;
    }
    return false;
}

QString MainWindow::currentMainPage() const
{
    return PageRegistry::mainPages().value(m_pages->currentIndex());
}

QWidget *MainWindow::page(const QString &id) const
{
    for (const auto &s : m_subPages)
        if (s.id == id)
            return s.widget;
    return nullptr;
}

void MainWindow::setStatusText(const QString &text)
{
    m_status->setText(text);
}

void MainWindow::restorePlacement()
{
    QRect screen(0, 0, 1920, 1080);
    if (const QScreen *s = QApplication::primaryScreen())
        screen = s->availableGeometry();
    int w = kDesignedWidth, h = kDesignedHeight;
    int left = screen.x() + (screen.width() - w) / 2, top = screen.y() + (screen.height() - h) / 2;
    if (m_context.options) {
        const auto number = [this](const char *key, int fallback) {
            bool ok = false;
            const int v = m_context.options->option(QStringLiteral("MainForm"), QString::fromLatin1(key)).toInt(&ok);
            return ok ? v : fallback;
        };
        w = number("Width", w);
        h = number("Height", h);
        left = number("Left", left);
        top = number("Top", top);
    }
    w = qBound(minimumWidth(), w, qMax(minimumWidth(), screen.width()));
    h = qBound(minimumHeight(), h, qMax(minimumHeight(), screen.height()));
    // A place saved on a screen that is no longer there would put the window out of reach.
    if (!screen.intersects(QRect(left, top, w, h)))
        left = screen.x() + (screen.width() - w) / 2, top = screen.y() + (screen.height() - h) / 2;
    resize(w, h);
    move(left, top);
}

void MainWindow::storePlacement()
{
    if (!m_context.options)
        return;
    const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
    m_context.options->setOption(QStringLiteral("MainForm"), QStringLiteral("Height"), g.height());
    m_context.options->setOption(QStringLiteral("MainForm"), QStringLiteral("Width"), g.width());
    m_context.options->setOption(QStringLiteral("MainForm"), QStringLiteral("Left"), g.x());
    m_context.options->setOption(QStringLiteral("MainForm"), QStringLiteral("Top"), g.y());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    storePlacement();
    emit closing();
    event->accept();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Coming back from the tray or a minimised state shows it again; only the first time counts.
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    emit firstShown();
}

} // namespace mervok::console
