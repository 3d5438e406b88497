#include "messagewindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "bot/console/mainwindow.h"
#include "bot/console/pagecontext.h"
#include "bot/engine/engine.h"
#include "bot/engine/templatelist.h"
#include "bot/icq/icqclient.h"
#include "smileypanel.h"
#include "userlinks.h"

namespace mervok::console {

MessageWindow::MessageWindow(PageContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_uin(new QLineEdit)
    , m_text(new QPlainTextEdit)
    , m_sender(new QComboBox)
    , m_templates(new QListWidget)
    , m_sendByEnter(new QCheckBox(QStringLiteral("Отправка по ENTER")))
    , m_closeAfterSend(new QCheckBox(QStringLiteral("Закрыть окно после отправки сообщения")))
{
    setObjectName(QStringLiteral("MessageForm"));
    setWindowTitle(QStringLiteral("Сообщение"));
    setModal(false);
    resize(520, 380);
    m_uin->setObjectName(QStringLiteral("eUIN"));
    m_uin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,10}")), m_uin));
    m_text->setObjectName(QStringLiteral("mmText"));
    m_text->installEventFilter(this);
    m_sender->setObjectName(QStringLiteral("cbSender"));
    m_sender->setPlaceholderText(QStringLiteral("по пулу пользователя"));
    m_sendByEnter->setObjectName(QStringLiteral("chSendByEnter"));
    m_sendByEnter->setChecked(true);
    m_closeAfterSend->setObjectName(QStringLiteral("chCloseAfterSend"));

    m_templates->setObjectName(QStringLiteral("lbTemplates"));
    m_templates->setMaximumWidth(170);
    if (context.engine) {
        if (auto *list = context.services.templates)
            connect(list, &engine::TemplateList::changed, this, &MessageWindow::rebuildTemplates);
    }
    connect(m_templates, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { insertTemplate(m_templates->row(item)); });
    rebuildTemplates();

    auto *smileys = new SmileyPanel(SmileyPanel::messageWindowCodes());
    connect(smileys, &SmileyPanel::codeChosen, this, [this](const QString &code) {
        m_text->insertPlainText(code);
        m_text->setFocus();
    });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("UIN:"), m_uin);
    form->addRow(QStringLiteral("Отправитель:"), m_sender);
    auto *send = new QPushButton(QStringLiteral("Отправить"));
    send->setObjectName(QStringLiteral("btnSend"));
    send->setDefault(true);
    auto *profile = new QPushButton(QStringLiteral("Просмотреть анкету"));
    profile->setObjectName(QStringLiteral("btnViewProfile"));
    auto *editTemplates = new QPushButton(QStringLiteral("Редактировать шаблоны"));
    editTemplates->setObjectName(QStringLiteral("btnEditTemplates"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(profile);
    buttons->addWidget(editTemplates);
    buttons->addStretch(1);
    buttons->addWidget(send);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Текст сообщения:")));
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(m_text, 1);
    textRow->addWidget(m_templates);
    layout->addLayout(textRow, 1);
    layout->addWidget(smileys);
    layout->addWidget(m_sendByEnter);
    layout->addWidget(m_closeAfterSend);
    layout->addLayout(buttons);

    connect(send, &QPushButton::clicked, this, &MessageWindow::send);
    connect(profile, &QPushButton::clicked, this,
            [this] { UserLinks::openUser(m_context, m_uin->text().toUInt(), this); });
    connect(editTemplates, &QPushButton::clicked, this, [this] {
        if (auto *window = qobject_cast<MainWindow *>(m_context.window))
            window->showSubPage(QStringLiteral("settings.templates"));
    });
}

void MessageWindow::rebuildTemplates()
{
    m_templates->clear();
    if (!m_context.engine)
        return;
    if (auto *list = m_context.services.templates) {
        for (const engine::MessageTemplate &t : list->privateTemplates()) {
            auto *item = new QListWidgetItem(t.name, m_templates);
            item->setData(Qt::UserRole, t.content);
        }
    }
}

void MessageWindow::insertTemplate(int row)
{
    const QListWidgetItem *item = m_templates->item(row);
    if (!item)
        return;
    m_text->insertPlainText(engine::TemplateList::toEditorText(item->data(Qt::UserRole).toString()));
    m_text->setFocus();
}

MessageWindow *MessageWindow::open(PageContext &context, quint32 uin)
{
    QWidget *owner = context.window;
    auto *window = owner ? owner->findChild<MessageWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window)
        window = new MessageWindow(context, owner);
    window->setUin(uin);
    window->m_text->clear();
    window->show();
    window->raise();
    window->m_text->setFocus();
    return window;
}

void MessageWindow::setUin(quint32 uin)
{
    m_uin->setText(uin ? QString::number(uin) : QString());
}

void MessageWindow::refreshSenders()
{
    m_sender->clear();
    if (!m_context.engine)
        return;
    if (const icq::IcqClient *client = m_context.engine->defaultClient(); client && client->uin())
        m_sender->addItem(QString::number(client->uin()));
    m_sender->setCurrentIndex(-1); // none chosen: the user's own pool serves him
}

bool MessageWindow::send()
{
    const QString text = m_text->toPlainText();
    const quint32 uin = m_uin->text().toUInt();
    if (text.isEmpty() || uin == 0 || !m_context.engine)
        return false;
    icq::IcqClient *account = nullptr;
    if (m_sender->currentIndex() >= 0)
        account = m_context.engine->clientByUin(m_sender->currentText().toUInt());
    m_context.engine->sendToUser(uin, text, account);
    m_text->clear();
    m_text->setFocus();
    if (m_closeAfterSend->isChecked())
        close();
    return true;
}

bool MessageWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress && m_sendByEnter->isChecked()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            send();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MessageWindow::showEvent(QShowEvent *event)
{
    refreshSenders();
    QDialog::showEvent(event);
}

} // namespace mervok::console
