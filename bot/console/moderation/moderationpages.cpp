#include "moderationpages.h"

#include <QHash>

#include "../formpage.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "tempbanlistpage.h"
#include "whitelistpage.h"
#include "bot/moderation/moderationservice.h"

namespace mervok::console {

QString moderationCommandCaption(const QString &column)
{
    static const QHash<QString, QString> captions = {
        {"editstatusicq", "Сменить статус ICQ"},
        {"admhelp", "Справка администратора"},
        {"editxstatusicq", "Сменить X-статус"},
        {"editxstatusicqtext", "Сменить текст X-статуса"},
        {"ban", "Забанить пользователя"},
        {"unban", "Разбанить пользователя"},
        {"kick", "Кикнуть пользователя"},
        {"renameothernick", "Сменить ник пользователю"},
        {"setrate", "Изменить рейтинг пользователя"},
        {"browsesettings", "Настройки бота"},
        {"mute", "Запретить или разрешить писать"},
        {"addpoints", "Добавить поинты пользователю"},
        {"inviteinroom", "Переместить в свою комнату"},
        {"admsetlvl", "Уровень пользователя (без действия)"},
        {"admsetrate", "Рейтинг пользователя (без действия)"},
        {"editaccessban", "Право банить"},
        {"editaccesskick", "Право кикать"},
        {"editaccessedituser", "Право изменять пользователей"},
        {"editaccessprivate", "Право на приват"},
        {"editaccessstatusicq", "Право менять статус ICQ"},
        {"editaccessnews", "Право на новости"},
        {"editaccessroomcreate", "Право создавать комнаты"},
        {"editaccessroomedit", "Право изменять комнаты"},
        {"editaccessroomdelete", "Право удалять комнаты"},
        {"editaccessjokeadd", "Право добавлять анекдоты"},
    };
    return captions.value(column.toLower());
}

void registerModerationPages(PageRegistry &pages)
{
    pages.add({QStringLiteral("settings.whitelist"), QStringLiteral("Настройки"), QStringLiteral("Белый список"),
               [](PageContext &c) -> QWidget * {
                   if (moderation::ModerationService *m = c.services.moderation)
                       return new WhiteListPage(c, m->lists());
                   return new FormPage(c);
               }});
    pages.add({QStringLiteral("settings.tempbanlist"), QStringLiteral("Настройки"),
               QStringLiteral("Временный бан-лист"), [](PageContext &c) -> QWidget * {
                   if (moderation::ModerationService *m = c.services.moderation)
                       return new TempBanListPage(c, m->lists());
                   return new FormPage(c);
               }});
}

} // namespace mervok::console
