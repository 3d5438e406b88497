#include "testwindow.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "bot/console/imagelist.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pages/usereditor.h"
#include "bot/console/prompter.h"
#include "bot/engine/engine.h"
#include "bot/engine/testusers.h"
#include "bot/store/table.h"
#include "testchattab.h"

namespace mervok::console {

TestWindow::TestWindow(engine::Engine &engine, QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_tabs(new QTabWidget)
    , m_timingToggle(new QCheckBox(QStringLiteral("Показывать время обработки")))
    , m_timing(new QFrame)
    , m_spent(new QLabel)
    , m_frequency(new QLabel)
{
    setObjectName(QStringLiteral("TestForm"));
    setWindowTitle(QStringLiteral("Тест обработки сообщений и команд"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(false);
    resize(760, 560);

    m_tabs->setObjectName(QStringLiteral("pcTestUsers"));
    m_tabs->setTabsClosable(true);
    m_tabs->setDocumentMode(true);
    for (quint32 uin = 1; uin <= 3; ++uin) {
        auto *tab = new TestChatTab(m_engine, uin);
        m_all << tab;
        connect(tab, &TestChatTab::stateChanged, this, [this, tab] { showTabState(tab); });
        connect(tab, &TestChatTab::userLinkActivated, this, &TestWindow::userLinkActivated);
        connect(tab, &TestChatTab::processed, this, [this](qint64 ns) {
            m_spent->setText(QStringLiteral(" Затраченное время на обработку: ")
                             + QLocale::c().toString(double(ns) / 1e9, 'f', 6) + QStringLiteral(" секунд"));
        });
    }
    showAllTabs();
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &TestWindow::closeTab);

    m_timing->setObjectName(QStringLiteral("pnTiming"));
    m_timing->setFrameShape(QFrame::StyledPanel);
    m_spent->setObjectName(QStringLiteral("lbSpentTime"));
    m_frequency->setObjectName(QStringLiteral("lbFrequency"));
    m_frequency->setText(frequencyText());
    m_spent->setText(QStringLiteral(" Затраченное время на обработку: —"));
    auto *hide = new QToolButton;
    hide->setAutoRaise(true);
    hide->setText(QStringLiteral("✕"));
    hide->setToolTip(QStringLiteral("Скрыть"));
    auto *timingRow = new QHBoxLayout(m_timing);
    auto *timingText = new QVBoxLayout;
    timingText->addWidget(m_spent);
    timingText->addWidget(m_frequency);
    timingRow->addLayout(timingText, 1);
    timingRow->addWidget(hide, 0, Qt::AlignTop);
    // Hiding the panel switches the option off.
    connect(hide, &QToolButton::clicked, this, [this] { setTimingShown(false); });
    m_timingToggle->setObjectName(QStringLiteral("chShowTiming"));
    connect(m_timingToggle, &QCheckBox::toggled, m_timing, &QWidget::setVisible);
    m_timing->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_timing);
    auto *footer = new QHBoxLayout;
    footer->addWidget(m_timingToggle);
    footer->addStretch(1);
    layout->addLayout(footer);
}

TestWindow *TestWindow::open(PageContext &context)
{
    const auto isOpen = [&context](const char *name) {
        store::Table *t = context.table(QString::fromLatin1(name));
        return t && t->isOpen();
    };
    if (!context.engine || !isOpen("Commands") || !isOpen("Users") || !isOpen("Rooms")) {
        context.prompter->inform(context.window, QStringLiteral("БД не загружена, тест невозможен."));
        return nullptr;
    }
    QWidget *owner = context.window;
    auto *window = owner ? owner->findChild<TestWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) {
        window = new TestWindow(*context.engine, owner);
        connect(window, &TestWindow::userLinkActivated, window, [&context, window](quint32 uin) {
            store::Table *users = context.table(QStringLiteral("Users"));
            if (!users || !users->locate(QStringLiteral("UIN"), uin))
                return;
            UserEditor editor(context, users->currentRowId(), QStringLiteral("Редактирование данных пользователя"),
                              window);
            editor.exec();
        });
    }
    window->showAllTabs();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TestWindow::showAllTabs()
{
    for (int i = 0; i < m_all.size(); ++i) {
        TestChatTab *tab = m_all.at(i);
        if (m_tabs->indexOf(tab) < 0)
            m_tabs->insertTab(i, tab, tab->name());
        tab->refresh();
        showTabState(tab);
    }
}

TestChatTab *TestWindow::tab(quint32 uin) const
{
    return uin >= 1 && uin <= quint32(m_all.size()) ? m_all.at(int(uin) - 1) : nullptr;
}

int TestWindow::visibleTabCount() const
{
    return m_tabs->count();
}

void TestWindow::closeTab(int index)
{
    m_tabs->removeTab(index); // the tab keeps its lines; opening the window shows it again
    if (m_tabs->count() == 0)
        close();
}

void TestWindow::showTabState(TestChatTab *tab)
{
    const int index = m_tabs->indexOf(tab);
    if (index < 0)
        return;
    const bool connected = m_engine.testUsers().isConnected(tab->uin());
    m_tabs->setTabIcon(index, ImageList::instance().pixmap(TestChatTab::statePicture(connected)));
}

void TestWindow::setTimingShown(bool shown)
{
    m_timingToggle->setChecked(shown);
    m_timing->setVisible(shown);
}

bool TestWindow::isTimingShown() const
{
    return m_timingToggle->isChecked();
}

QString TestWindow::timingText() const
{
    return m_spent->text();
}

QString TestWindow::frequencyText()
{
    // The monotonic clock counts nanoseconds; a counter that is not monotonic has no fixed rate.
    if (!QElapsedTimer::isMonotonic())
        return QStringLiteral("Не удалось получить сведения о тактовой частоте. Действие отменено.");
    return QStringLiteral("Тактовая частота процессора (количество тактов в секунду): ") + QString::number(1000000000);
}

} // namespace mervok::console
