#include "chatconsolepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "bot/console/markup.h"
#include "bot/console/markupdelegate.h"
#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/engine/engine.h"
#include "bot/engine/broadcast.h"
#include "bot/engine/chatview.h"
#include "bot/engine/templatelist.h"
#include "bot/store/textfile.h"
#include "linemodel.h"
#include "listfollower.h"
#include "paperstyle.h"
#include "userlinks.h"

namespace mervok::console {

ChatConsolePage::ChatConsolePage(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_model(nullptr)
    , m_list(new QListView)
    , m_input(new QLineEdit)
    , m_templates(new QComboBox)
    , m_forRoom(new QCheckBox(QStringLiteral("Для комнаты:")))
    , m_room(new QSpinBox)
{
    engine::ChatView *chat = context.services.chatView;
    m_model = new LineModel([chat] { return chat ? int(chat->lines().size()) : 0; },
                            [chat](int row) { return chat->lines().at(row); }, this);
    // Queued, so the chat view has taken the line before the list asks for it.
    connect(context.engine, &engine::Engine::chatLine, this, [this] { m_model->linesAppended(); },
            Qt::QueuedConnection);

    auto *delegate = new MarkupDelegate(this);
    m_list->setObjectName(QStringLiteral("lbChat"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(delegate);
    m_list->setUniformItemSizes(true);
    PaperStyle::apply(m_list);
    m_list->setAlternatingRowColors(true);
    new ListFollower(m_list);
    connect(delegate, &MarkupDelegate::linkActivated, this,
            [this](const QString &href) { UserLinks::open(m_context, href, this); });

    m_input->setObjectName(QStringLiteral("eChatMessage"));
    m_input->setPlaceholderText(QStringLiteral("Сообщение всем пользователям чата"));
    m_templates->setObjectName(QStringLiteral("cbChatTemplates"));
    m_templates->setPlaceholderText(QStringLiteral("Шаблоны"));
    m_templates->setMinimumContentsLength(12);
    m_templates->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto *list = context.services.templates)
        connect(list, &engine::TemplateList::changed, this, &ChatConsolePage::rebuildTemplates);
    connect(m_templates, &QComboBox::activated, this, &ChatConsolePage::insertTemplate);
    rebuildTemplates();
    m_forRoom->setObjectName(QStringLiteral("chForRoom"));
    m_room->setObjectName(QStringLiteral("seRoom"));
    m_room->setRange(1, 1000000);
    m_room->setEnabled(false);
    connect(m_forRoom, &QCheckBox::toggled, m_room, &QWidget::setEnabled);
    auto *send = new QPushButton(QStringLiteral("Отправить всем"));
    send->setObjectName(QStringLiteral("btnSendAll"));
    auto *save = new QPushButton(QStringLiteral("Сохранить..."));
    save->setObjectName(QStringLiteral("btnSaveChat"));
    auto *clear = new QPushButton(QStringLiteral("Очистить"));
    clear->setObjectName(QStringLiteral("btnClearChat"));

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(save);
    top->addWidget(clear);
    auto *row = new QHBoxLayout;
    row->addWidget(m_templates);
    row->addWidget(m_input, 1);
    row->addWidget(m_forRoom);
    row->addWidget(m_room);
    row->addWidget(send);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(row);

    connect(send, &QPushButton::clicked, this, &ChatConsolePage::sendToAll);
    connect(m_input, &QLineEdit::returnPressed, this, &ChatConsolePage::sendToAll);
    connect(clear, &QPushButton::clicked, this, &ChatConsolePage::clearAfterAsking);
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить чат"), QString(),
                                                          QStringLiteral("Текст (*.txt)"));
        if (!path.isEmpty())
            saveToFile(path);
    });
}

void ChatConsolePage::rebuildTemplates()
{
    m_templates->clear();
    if (auto *list = m_context.services.templates) {
        for (const engine::MessageTemplate &t : list->chatTemplates())
            m_templates->addItem(t.name, t.content);
    }
    m_templates->setCurrentIndex(-1);
}

void ChatConsolePage::insertTemplate(int index)
{
    if (index < 0 || index >= m_templates->count())
        return;
    m_input->insert(engine::TemplateList::toEditorText(m_templates->itemData(index).toString()));
    m_templates->setCurrentIndex(-1);
    m_input->setFocus();
}

int ChatConsolePage::sendToAll()
{
    const QString text = m_input->text();
    if (text.isEmpty())
        return 0;
    const int sent = engine::Broadcast::send(*m_context.engine, text, m_forRoom->isChecked() ? m_room->value() : 0);
    m_input->clear();
    return sent;
}

void ChatConsolePage::saveToFile(const QString &path)
{
    QStringList plain;
    if (m_context.services.chatView) {
        for (const QString &line : m_context.services.chatView->lines())
            plain << Markup::toPlainText(line);
    }
    if (!store::writeTextLinesAtomic(path, plain))
        m_context.prompter->warn(this, QString(), QStringLiteral("Не удалось сохранить файл ") + path);
}

void ChatConsolePage::clearAfterAsking()
{
    if (!m_context.prompter->ask(this, QStringLiteral("Предупреждение"),
                                 QStringLiteral("Вы действительно хотите удалить все сообщения чата?")))
        return;
    if (m_context.services.chatView)
        m_context.services.chatView->clear();
    m_model->linesReset();
}

} // namespace mervok::console
