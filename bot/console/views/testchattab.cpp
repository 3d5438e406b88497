#include "testchattab.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "bot/commands/commandtable.h"
#include "bot/console/imagelist.h"
#include "bot/console/markupview.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/testusers.h"
#include "paperstyle.h"
#include "safemarkup.h"
#include "smileypanel.h"

namespace mervok::console {

namespace {

struct QuickCommand
{
    const char *caption;
    int number; // column position of the Commands row
};

constexpr QuickCommand kQuickCommands[] = {
    {"Справка по командам", 0}, {"Вход в чат", 2},     {"Выйти из чата", 3},  {"Просмотр своей анкеты", 5},
    {"Обзор комнат", 10},       {"Правила чата", 16}, {"Сервисы чата", 29}, {"Обзор опросов", 15},
};

} // namespace

int TestChatTab::statePicture(bool connected)
{
    return connected ? ImageList::Online : ImageList::Offline;
}

TestChatTab::TestChatTab(engine::Engine &engine, quint32 uin, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_uin(uin)
    , m_statePicture(new QLabel)
    , m_stateText(new QLabel)
    , m_uinLabel(new QLabel)
    , m_connect(new QPushButton(QStringLiteral("Подключиться")))
    , m_disconnect(new QPushButton(QStringLiteral("Отключиться")))
    , m_deleteFromDb(new QPushButton(QStringLiteral("Удалиться из БД")))
    , m_messages(new MarkupView)
    , m_commands(new QListWidget)
    , m_input(new QPlainTextEdit)
    , m_ctrlEnter(new QCheckBox(QStringLiteral("Отправка по Ctrl+Enter")))
    , m_quick(new QToolButton)
    , m_send(new QPushButton(QStringLiteral("Отправить")))
{
    setObjectName(QStringLiteral("tsTest%1").arg(uin));
    m_connect->setObjectName(QStringLiteral("btnConnect"));
    m_disconnect->setObjectName(QStringLiteral("btnDisconnect"));
    m_deleteFromDb->setObjectName(QStringLiteral("btnDeleteFromDB"));
    m_messages->setObjectName(QStringLiteral("lbMessages"));
    m_commands->setObjectName(QStringLiteral("lbCommands"));
    m_input->setObjectName(QStringLiteral("mmMessage"));
    m_ctrlEnter->setObjectName(QStringLiteral("chCtrlEnter"));
    m_quick->setObjectName(QStringLiteral("tbQuickCommands"));
    m_send->setObjectName(QStringLiteral("btnSend"));

    // Header: who this tab is and whether the bot can hear him.
    auto *header = new QHBoxLayout;
    header->addWidget(m_statePicture);
    QFont bold = m_stateText->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_stateText->setFont(bold);
    header->addWidget(m_stateText);
    header->addSpacing(12);
    header->addWidget(m_uinLabel);
    header->addStretch(1);
    header->addWidget(m_connect);
    header->addWidget(m_disconnect);
    header->addWidget(m_deleteFromDb);

    m_messages->setMinimumHeight(200);
    PaperStyle::apply(m_messages);
    m_commands->setToolTip(QStringLiteral("Команды бота: выберите, чтобы вставить в сообщение"));
    m_commands->setMaximumWidth(220);
    auto *commandsBox = new QWidget;
    auto *commandsColumn = new QVBoxLayout(commandsBox);
    commandsColumn->setContentsMargins(0, 0, 0, 0);
    commandsColumn->addWidget(new QLabel(QStringLiteral("Команды:")));
    commandsColumn->addWidget(m_commands);
    auto *split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_messages);
    split->addWidget(commandsBox);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);

    auto *smileys = new SmileyPanel(SmileyPanel::testWindowCodes());
    smileys->setObjectName(QStringLiteral("pnSmileys"));
    connect(smileys, &SmileyPanel::codeChosen, this, &TestChatTab::insertAtCursor);

    m_input->setPlaceholderText(QStringLiteral("Сообщение боту от имени тестового пользователя"));
    m_input->setFixedHeight(m_input->fontMetrics().lineSpacing() * 3 + 14);
    m_input->installEventFilter(this);

    m_quick->setText(QStringLiteral("Быстрые команды"));
    m_quick->setPopupMode(QToolButton::InstantPopup);
    auto *quickMenu = new QMenu(m_quick);
    for (const QuickCommand &q : kQuickCommands) {
        const int number = q.number;
        quickMenu->addAction(QString::fromUtf8(q.caption), this, [this, number] {
            if (const auto *info = commands::CommandTable::byNumber(number))
                sendText(m_engine.commandWord(info->column));
        });
    }
    m_quick->setMenu(quickMenu);

    auto *clear = new QPushButton(QStringLiteral("Очистить сообщения"));
    clear->setObjectName(QStringLiteral("btnClear"));
    m_send->setDefault(true);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_ctrlEnter);
    bottom->addWidget(m_quick);
    bottom->addWidget(clear);
    bottom->addStretch(1);
    bottom->addWidget(m_send);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(split, 1);
    layout->addWidget(smileys);
    layout->addWidget(m_input);
    layout->addLayout(bottom);

    engine::TestUsers &users = m_engine.testUsers();
    for (const QString &line : users.lines(m_uin))
        m_messages->appendMarkup(line);
    connect(&users, &engine::TestUsers::lineAdded, this, [this](quint32 uin, const QString &line) {
        if (uin == m_uin)
            m_messages->appendMarkup(line);
    });
    connect(&users, &engine::TestUsers::connectedChanged, this, [this](quint32 uin, bool) {
        if (uin == m_uin) {
            showState();
            emit stateChanged();
        }
    });
    connect(&m_engine, &engine::Engine::messageProcessed, this, [this] { refresh(); });

    connect(m_connect, &QPushButton::clicked, this, [this] { m_engine.testUsers().setConnected(m_uin, true); });
    connect(m_disconnect, &QPushButton::clicked, this, [this] { m_engine.testUsers().setConnected(m_uin, false); });
    connect(m_deleteFromDb, &QPushButton::clicked, this, [this] {
        m_engine.users().deleteUser(m_uin);
        refresh();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_engine.testUsers().clearLines(m_uin);
        m_messages->clear();
    });
    connect(m_send, &QPushButton::clicked, this, &TestChatTab::send);
    connect(m_commands, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { insertAtCursor(item->text()); });
    connect(m_messages, &MarkupView::userLinkActivated, this, &TestChatTab::userLinkActivated);

    refresh();
}

QString TestChatTab::name() const
{
    return engine::TestUsers::tabName(m_uin);
}

bool TestChatTab::hasUsersRow()
{
    return m_engine.users().exists(m_uin);
}

void TestChatTab::refresh()
{
    m_hasRow = hasUsersRow();
    m_deleteFromDb->setVisible(m_hasRow);
    m_quick->setEnabled(m_hasRow);
    m_quick->setToolTip(m_hasRow ? QString() : QStringLiteral("Доступно после регистрации тестового пользователя"));

    // The profile's command words, refreshed in place so the operator's scroll position stays.
    QStringList words;
    for (const auto &info : commands::CommandTable::all()) {
        if (info.number == commands::CommandTable::kIdColumn)
            continue;
        const QString word = m_engine.commandWord(info.column);
        if (!word.isEmpty())
            words << word;
    }
    bool same = m_commands->count() == words.size();
    for (int i = 0; same && i < words.size(); ++i)
        same = m_commands->item(i)->text() == words.at(i);
    if (!same) {
        m_commands->clear();
        m_commands->addItems(words);
    }
    showState();
}

void TestChatTab::showState()
{
    const bool connected = m_engine.testUsers().isConnected(m_uin);
    m_statePicture->setPixmap(ImageList::instance().pixmap(statePicture(connected)));
    m_stateText->setText(name());
    m_uinLabel->setText(QStringLiteral("UIN: ") + QString::number(m_uin)
                        + (m_hasRow ? QStringLiteral("  ·  зарегистрирован") : QStringLiteral("  ·  нет в базе")));
    m_connect->setEnabled(!connected);
    m_disconnect->setEnabled(connected);
    m_send->setEnabled(connected);
    m_input->setPlaceholderText(connected ? QStringLiteral("Сообщение боту от имени тестового пользователя")
                                          : QStringLiteral("Пользователь не в сети: подключите его, чтобы писать боту"));
}

void TestChatTab::insertAtCursor(const QString &text)
{
    m_input->insertPlainText(text);
    m_input->setFocus();
}

void TestChatTab::send()
{
    const QString text = m_input->toPlainText();
    if (text.isEmpty() || !m_engine.testUsers().isConnected(m_uin))
        return;
    sendText(text);
    m_input->clear();
    m_input->setFocus();
}

void TestChatTab::sendText(const QString &text)
{
    if (text.isEmpty() || !m_engine.testUsers().isConnected(m_uin))
        return;
    const engine::Clock &clock = m_engine.clock();
    const QString who = m_hasRow ? QStringLiteral("<a href=\"u%1\">%2</a>").arg(m_uin).arg(name()) : name();
    m_engine.testUsers().addOwnLine(m_uin, QStringLiteral("<img src=\"idx:45\"><font color=\"clBlue\"><b> ") + who
                                               + QStringLiteral(" (") + clock.timeText() + u' ' + clock.dateText()
                                               + QStringLiteral(")</b></font><br>") + SafeMarkup::userText(text)
                                               + QStringLiteral("<hr>"));
    // The processing time shown beside the text is measured, not read from the bot's clock: a
    // monotonic timer, which a fake clock does not move.
    QElapsedTimer timer;
    timer.start();
    m_engine.processTestMessage(m_uin, text);
    const qint64 spent = timer.nsecsElapsed();
    emit processed(spent);
    m_engine.delay(50);
    refresh();
}

bool TestChatTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool ctrl = key->modifiers() & Qt::ControlModifier;
            // With "Отправка по Ctrl+Enter" a plain Enter is a line break; without it Enter sends and
            // Shift+Enter breaks the line.
            const bool sends = m_ctrlEnter->isChecked() ? ctrl : !(key->modifiers() & Qt::ShiftModifier);
            if (sends) {
                send();
                return true;
            }
            if (m_ctrlEnter->isChecked() || (key->modifiers() & Qt::ShiftModifier)) {
                m_input->insertPlainText(QStringLiteral("\n"));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mervok::console
