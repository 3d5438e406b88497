#include "profilecolumnpages.h"

#include <QComboBox>
#include <QList>

#include "../formpage.h"
#include "../pagecontext.h"
#include "../pageregistry.h"
#include "bot/engine/engine.h"
#include "bot/pools/poolmanager.h"
#include "poolstatusoptions.h"
#include "settingsfilepages.h"

namespace mervok::console {

namespace {

struct Column
{
    const char *name;
    const char *label;
};

struct Group
{
    const char *title;
    QList<Column> columns;
};

struct ProfilePage
{
    const char *id;
    const char *caption;
    QList<Group> groups;
};

const QList<ProfilePage> &profilePages()
{
    static const QList<ProfilePage> pages = {
        {"settings.icq", "Настройки ICQ",
         {{"Клиент ICQ",
           {{"SafeEnter", "Безопасный вход (после сбоя подключаться с осторожностью)"},
            {"SendTyping", "Отправлять уведомление о наборе текста"},
            {"PlainText", "Отправлять сообщения без разметки"},
            {"Autorization", "Требовать авторизацию"},
            {"OfflineMsg", "Получать оффлайн-сообщения"}}}}},
        {"settings.main", "Основные настройки",
         {{"Автоматическое отключение",
           {{"AutoKickDeActive", "Выкидывать неактивных пользователей из чата"},
            {"AutoKickMin", "Время неактивности, минут:"}}},
          {"Сообщения чата",
           {{"ShowBanReason", "Показывать причину бана"},
            {"ReplaceIDtoNickinMsg", "Заменять ID на ники в сообщениях"}}}}},
        {"settings.messages", "Сообщения",
         {{"Вход и выход",
           {{"sEnter", "Вход в чат:"},
            {"sExit", "Выход из чата:"},
            {"sNeedEnter", "Требуется вход:"},
            {"sNeedReg", "Требуется регистрация:"},
            {"sBotAdded", "Бот добавлен:"},
            {"sBotOff", "Бот отключен:"},
            {"sAutorize", "Запрос авторизации:"}}},
          {"Ответы на команды",
           {{"sHelpHeader", "Заголовок справки:"},
            {"sProfile", "Заголовок анкеты:"},
            {"sHeaderOnlineList", "Заголовок списка онлайн:"},
            {"sJoke", "Заголовок анекдота:"},
            {"sUserNoFound", "Пользователь не найден:"},
            {"sAccess", "Нет доступа:"},
            {"sCmdNA", "Команда недоступна:"},
            {"sNickDont", "Ник не подходит:"}}},
          {"Наказания",
           {{"sBan", "Бан:"}, {"sUnban", "Разбан:"}, {"sAntiFlood", "Антифлуд:"}}}}},
        {"settings.notifications", "Уведомления",
         {{"Уведомлять пользователей",
           {{"sendallenteruser", "Сообщать всем о входе пользователя"},
            {"SendAllRenameUserNick", "Сообщать всем о смене ника"},
            {"SendAllRenameUserNickByModer", "Сообщать всем о смене ника модератором"},
            {"SendAllKickUser", "Сообщать всем о выкидывании пользователя"},
            {"SendWarnCmdNA", "Предупреждать о недоступной команде"},
            {"SendMsgBL", "Отвечать пользователям из черного списка"},
            {"SendMsgChangeGroup", "Сообщать пользователю о смене группы"}}}}},
        {"settings.rooms", "Настройка комнат",
         {{"Шаблоны комнат",
           {{"CustomRoomName", "Название комнаты в списке:"}, {"CustomRoomInfo", "Описание комнаты:"}}}}},
        {"settings.profiletemplates", "Анкеты пользователей",
         {{"Шаблоны анкет",
           {{"CustomAnketa", "Своя анкета:"}, {"CustomOwnerAnketa", "Анкета другого пользователя:"}}}}},
        {"settings.logs", "Логи",
         {{"Отчет", {{"AddDateInReport", "Добавлять дату к событиям"}, {"MaxEvents", "Максимум событий:"}}}}},
        {"settings.blacklist", "Черный список",
         {{"Черный список",
           {{"BlackList", "UIN в черном списке:"}, {"sBlackList", "Ответ пользователю из списка:"}}}}},
        {"settings.userdisplay", "Отображение пользователей",
         {{"Свой шаблон имени", {{"CustomFormatNick", "Шаблон:"}}}}},
        {"settings.delivery", "Рассылка сообщений",
         {{"Рассылка",
           {{"SymbolInMsg", "Разделитель ника и сообщения:"},
            {"PauseIn", "Пауза входящих, мс:"},
            {"PauseOut", "Пауза исходящих, мс:"}}}}},
    };
    return pages;
}

} // namespace

void registerProfileColumnPages(PageRegistry &registry)
{
    for (const ProfilePage &page : profilePages()) {
        registry.add({QString::fromLatin1(page.id), QStringLiteral("Настройки"), QString::fromUtf8(page.caption),
                      [&page](PageContext &context) -> QWidget * {
                          auto *form = new FormPage(context);
                          for (const Group &g : page.groups) {
                              form->group(QString::fromUtf8(g.title));
                              for (const Column &c : g.columns) {
                                  QWidget *w = form->profileField(QString::fromUtf8(c.name), QString::fromUtf8(c.label));
                                  w->setToolTip(QString::fromUtf8(c.name));
                              }
                          }
                          if (QLatin1String(page.id) == QLatin1String("settings.main"))
                              addMainSettingsOptions(*form);
                          if (QLatin1String(page.id) == QLatin1String("settings.icq")) {
                              if (auto *pools = context.services.pools)
                                  addPoolStatusOptions(*form, *pools);
                          }
                          addFileOptions(*form, QString::fromLatin1(page.id));
                          form->finish();
                          return form;
                      }});
    }
}

} // namespace mervok::console
