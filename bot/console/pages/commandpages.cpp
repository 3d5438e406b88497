#include "commandpages.h"

#include <QList>

#include "../formpage.h"
#include "bot/commands/commandtable.h"
#include "bot/engine/engine.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "fieldcommandeditor.h"
#include "../moderation/moderationpages.h"

namespace mervok::console {

namespace {

struct CommandPage
{
    const char *id;
    const char *caption;
    QList<const char *> commands; // Commands columns
    QList<QPair<const char *, const char *>> profileColumns; // Settings columns with their labels
};

const QList<CommandPage> &commandPages()
{
    static const QList<CommandPage> pages = {
        {"commands.main", "Основные", {"help", "registration", "enter", "exit", "admhelp", "addcompliant"},
         {{"eReg", "Регистрация включена"}, {"eCompliant", "Книга жалоб включена"},
          {"TextForRepeatMsg", "Повтор последнего сообщения:"}}},
        {"commands.users", "Пользователи",
         {"profile", "userprofile", "edituserinfo", "renamenick", "sendprivatemsg", "findusers", "shownickhistory",
          "showmail", "delfromusers"},
         {{"eProfile", "Просмотр своей анкеты включен"}, {"eUser", "Просмотр чужих анкет включен"},
          {"eEditUserInfo", "Изменение анкеты включено"}, {"eRenameNick", "Смена ника включена"},
          {"ePrivate", "Личные сообщения включены"}}},
        {"commands.chatsettings", "Настройки чата",
         {"browsesettings", "EditstatusICQ", "EditxstatusICQ", "EditxstatusICQtext", "editrules", "showadmins",
          "showtopactiveusers", "watchuser", "invisibleenter"},
         {}},
        {"commands.rooms", "Комнаты",
         {"browserooms", "changeroom", "createroom", "deleteroom", "roomabout", "editroomname", "inviteinroom",
          "invitepeoples", "onlinecount", "showonlineuserlist"},
         {{"eOnline", "Список онлайн включен"}}},
        {"commands.bot", "Чат Бот", {"botinfo", "rules"},
         {{"eBotInfo", "Информация о боте включена"}, {"eRules", "Правила чата включены"}}},
        {"commands.polls", "Опросы", {"votepoll", "browsepoll"}, {}},
        {"commands.jokes", "Анекдоты", {"joke", "addjoke", "jokerate", "jokelike", "browsejokes"}, {}},
        {"commands.news", "Новости", {"asendnews", "shownews", "addnewstolist", "delnewsfromlist", "editnews"}, {}},
        {"commands.points", "Поинты",
         {"sendpoints", "addpoints", "shop", "browseshops", "browsemyshopitems", "buyaddjokes", "browsegames",
          "browsenotes", "browseforums"},
         {{"eSendPoints", "Передача поинтов включена"}}},
        {"commands.profileedit", "Редактирование профиля",
         {"editusername", "editusersurname", "editusersex", "editusercity", "editusersite", "edituserage",
          "edituseradditional", "editusersymbols"},
         {}},
        {"commands.userdata", "Данные пользователя",
         {"ban", "unban", "kick", "mute", "renameothernick", "setrate", "admsetlvl", "admsetrate",
          "admeditgroupforuser", "weddusers", "unweddusers"},
         {}},
        {"commands.access", "Права доступа",
         {"editaccessban", "editaccesskick", "editaccessedituser", "editaccessprivate", "editaccessstatusicq",
          "editaccessnews", "editaccessroomcreate", "editaccessroomedit", "editaccessroomdelete",
          "editaccessjokeadd"},
         {}},
    };
    return pages;
}

// The command's description from the command table; the column name for a column it does not list.
QString describe(const QString &column)
{
    const commands::CommandInfo *info = commands::CommandTable::byColumn(column);
    const bool described = info && !info->description.isEmpty() && info->description != info->column;
    if (!described) {
        if (const QString caption = moderationCommandCaption(column); !caption.isEmpty())
            return caption;
    }
    return info && !info->description.isEmpty() ? info->description : column;
}

} // namespace

void registerCommandPages(PageRegistry &registry)
{
    for (const CommandPage &page : commandPages()) {
        registry.add({QString::fromLatin1(page.id), QStringLiteral("Команды"), QString::fromUtf8(page.caption),
                      [&page](PageContext &context) -> QWidget * {
                          auto *form = new FormPage(context);
                          form->group(QStringLiteral("Команды"));
                          form->note(QStringLiteral("Несколько слов одной команды разделяются разделителем команд."));
                          for (const char *c : page.commands) {
                              const QString column = QString::fromLatin1(c);
                              QWidget *w = form->commandField(column, describe(column) + QLatin1Char(':'));
                              w->setToolTip(column);
                          }
                          if (!page.profileColumns.isEmpty()) {
                              form->group(QStringLiteral("Включение команд"));
                              for (const auto &p : page.profileColumns)
                                  form->profileField(QString::fromLatin1(p.first), QString::fromUtf8(p.second));
                          }
                          if (QLatin1String(page.id) == QLatin1String("commands.chatsettings") && context.engine) {
                              // Not stored: every run starts with watching allowed.
                              form->group(QStringLiteral("Слежение"));
                              form->runtimeCheck(context.engine->consoleOptions().watchUser,
                                                 QStringLiteral("Следить за польз.:"), QStringLiteral("chWatchUser"));
                          }
                          if (QLatin1String(page.id) == QLatin1String("commands.profileedit"))
                              form->block(new FieldCommandEditor(context));
                          form->finish();
                          return form;
                      }});
    }
}

} // namespace mervok::console
