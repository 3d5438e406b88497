#include "botinfopage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "../pagecontext.h"
#include "bot/engine/engine.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"
#include "bot/usercommands/usercommandservice.h"

namespace mervok::console {

BotInfoPage::BotInfoPage(PageContext &context, usercommands::UserCommandService &service, QWidget *parent)
    : QWidget(parent)
    , m_path(context.engine ? context.engine->dataPath(QStringLiteral("Resources/BotInfo.txt")) : QString())
    , m_text(new QPlainTextEdit(this))
    , m_state(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);

    auto *info = new QGroupBox(QStringLiteral("Информация о боте"), this);
    auto *infoLayout = new QVBoxLayout(info);
    auto *hint = new QLabel(QStringLiteral("Ответ на команду информации о боте. Подстановки: %chatname% (имя бота), "
                                           "%chatdisc% (описание), %admuin% (UIN администратора), %users%, %rooms%, "
                                           "%jokes%, %polls% (число пользователей, комнат, анекдотов, опросов), "
                                           "%onlinetime% (время работы)."),
                            info);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    infoLayout->addWidget(hint);
    m_text->setObjectName(QStringLiteral("mBotInfo"));
    m_text->setPlainText(service.botInfoTemplate());
    infoLayout->addWidget(m_text, 1);
    m_state->setObjectName(QStringLiteral("lbBotInfoState"));
    infoLayout->addWidget(m_state);
    layout->addWidget(info, 1);

    // Written a moment after the last key, and at the latest when the page goes.
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(700);
    connect(&m_saveSoon, &QTimer::timeout, this, &BotInfoPage::save);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        m_state->clear();
        m_saveSoon.start();
    });

    auto *admins = new QGroupBox(QStringLiteral("Администраторы"), this);
    auto *form = new QFormLayout(admins);
    usercommands::UserCommandOptions &o = service.options();
    auto *group = new QComboBox(admins);
    group->setObjectName(QStringLiteral("cbAdminGroup"));
    group->addItem(QString());
    if (context.engine) {
        for (const QVariant &name : context.engine->rows(store::TableId::Groups).list(store::Groups::GName))
            group->addItem(name.toString());
    }
    group->setCurrentIndex(std::max(0, group->findText(o.adminGroup)));
    connect(group, &QComboBox::currentTextChanged, this, [&o](const QString &text) { o.adminGroup = text; });
    form->addRow(QStringLiteral("Группа администраторов (при запросе списка администраторов чата):"), group);
    layout->addWidget(admins);
}

BotInfoPage::~BotInfoPage()
{
    flush();
}

bool BotInfoPage::flush()
{
    if (!m_saveSoon.isActive())
        return true;
    m_saveSoon.stop();
    return save();
}

bool BotInfoPage::save()
{
    if (m_path.isEmpty())
        return false;
    QString error;
    if (!store::writeTextFileAtomic(m_path, m_text->toPlainText(), &error)) {
        m_state->setText(QStringLiteral("Не удалось сохранить: ") + error);
        return false;
    }
    m_state->setText(QStringLiteral("Сохранено"));
    return true;
}

} // namespace mervok::console
