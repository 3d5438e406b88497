#include "quickactionspage.h"

#include <functional>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "bot/console/pagecontext.h"
#include "bot/mail/mailservice.h"
#include "bot/rooms/roomservice.h"
#include "bot/usercommands/usercommandservice.h"

namespace mervok::console {

namespace {

QCheckBox *check(const QString &name, const QString &text, bool &option, QWidget *parent,
                 std::function<void()> changed = {})
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(option);
    QObject::connect(box, &QCheckBox::toggled, parent, [&option, changed](bool on) {
        option = on;
        if (changed)
            changed();
    });
    return box;
}

} // namespace

QuickActionsPage::QuickActionsPage(PageContext &context, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Меню действий в ответах бота"), this);
    auto *inner = new QVBoxLayout(group);
    const ConsoleServices &s = context.services;
    if (rooms::RoomService *rooms = s.rooms) {
        inner->addWidget(check(QStringLiteral("chVisibleRoomActions"), QStringLiteral("Комнаты"),
                               rooms->options().visibleRoomActions, group, [rooms] { rooms->updateTimers(); }));
    }
    if (mail::MailService *mail = s.mail) {
        inner->addWidget(check(QStringLiteral("chVisiblePMActions"), QStringLiteral("Личные сообщения"),
                               mail->options().replyMenu, group));
    }
    if (usercommands::UserCommandService *users = s.userCommands) {
        inner->addWidget(check(QStringLiteral("chUserCardActions"), QStringLiteral("Анкеты пользователей"),
                               users->options().userCardActions, group));
        inner->addWidget(check(QStringLiteral("chModerCardActions"), QStringLiteral("Анкеты пользователей (для модератора)"),
                               users->options().moderatorCardActions, group));
    }
    auto *hint = new QLabel(QStringLiteral("Включенное меню добавляется к ответу строкой вида «[1] Ответить. [2] …»; "
                                           "пользователь выбирает действие, отправив его номер."),
                            group);
    hint->setWordWrap(true);
    inner->addWidget(hint);
    layout->addWidget(group);
    layout->addStretch(1);
}

} // namespace mervok::console
