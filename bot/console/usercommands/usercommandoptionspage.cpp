#include "usercommandoptionspage.h"

#include <QFormLayout>
#include <QGroupBox>

#include "../pagecontext.h"
#include "bot/usercommands/usercommandservice.h"
#include "../optioncontrols.h"

namespace mervok::console {

using namespace optioncontrols;

UserCommandOptionsPage::UserCommandOptionsPage(PageContext &, usercommands::UserCommandService &service,
                                               QWidget *parent)
    : QWidget(parent)
{
    usercommands::UserCommandOptions &o = service.options();
    QWidget *inner = nullptr;
    QVBoxLayout *column = scrolled(this, &inner);

    auto *cards = new QGroupBox(QStringLiteral("Анкеты"), inner);
    auto *cf = new QFormLayout(cards);
    cf->addRow(check(QStringLiteral("chUseStepEditUserInfo"), QStringLiteral("Использовать пошаговое редактирование анкеты"),
                     o.stepEditing, cards));
    cf->addRow(check(QStringLiteral("chDelProfile"), QStringLiteral("Удалить анкету:"), o.deleteProfile, cards));
    column->addWidget(cards);

    auto *nicks = new QGroupBox(QStringLiteral("Ники"), inner);
    auto *nf = new QFormLayout(nicks);
    nf->addRow(check(QStringLiteral("chAVNickHistory"), QStringLiteral("История ника:"), o.nickHistory, nicks));
    nf->addRow(check(QStringLiteral("chNoCapitals"), QStringLiteral("Запретить использование ЗАГЛАВНЫХ букв"),
                     o.noCapitalsInNicks, nicks));
    column->addWidget(nicks);

    auto *invites = new QGroupBox(QStringLiteral("Приглашения"), inner);
    auto *inf = new QFormLayout(invites);
    inf->addRow(check(QStringLiteral("chInvitePeoples"), QStringLiteral("Пригласить в чат:"), o.invitations, invites));
    inf->addRow(check(QStringLiteral("chInviteToWhiteList"), QStringLiteral("Добавить приглашенного в белый список "),
                      o.inviteToWhiteList, invites));
    inf->addRow(QStringLiteral("Текст приглашения:"), edit(QStringLiteral("eInviteText"), o.invitationText, invites));
    column->addWidget(invites);

    auto *lists = new QGroupBox(QStringLiteral("Списки пользователей"), inner);
    auto *lf = new QFormLayout(lists);
    lf->addRow(check(QStringLiteral("chTopActive"), QStringLiteral("TOP активных:"), o.topActive, lists));
    lf->addRow(QStringLiteral("MAX активных:"), spin(QStringLiteral("eMaxActive"), 1, 1000, o.topActiveMax, lists));
    lf->addRow(check(QStringLiteral("chShowAdmins"), QStringLiteral("Администраторы:"), o.admins, lists));
    lf->addRow(check(QStringLiteral("chOnlineUsers"), QStringLiteral("Все кто в чате:"), o.onlineUsers, lists));
    column->addWidget(lists);
    column->addStretch();
}

} // namespace mervok::console
