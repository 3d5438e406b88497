#include "bot/app/screenshotsamples.h"

#include <QDate>
#include <QVariantHash>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/database.h"
#include "bot/store/table.h"
#include "bot/groups/groupservice.h"
#include "bot/polls/pollservice.h"
#include "bot/moderation/moderationservice.h"

namespace mervok::app {

void ScreenshotSamples::fill(engine::Engine &engine, groups::GroupService *service,
                             moderation::ModerationService *moderation)
{
    // The sample rows go in as the window's table pages add rows.
    auto openTable = [&engine](const QString &name) {
        store::Table *t = engine.database().table(name);
        return t && t->isOpen() ? t : nullptr;
    };
    store::Table *groups = openTable(QStringLiteral("Groups"));
    store::Table *rooms = openTable(QStringLiteral("Rooms"));
    store::Table *users = openTable(QStringLiteral("Users"));
    if (!groups || !rooms || !users)
        return;

    groups->append({{QStringLiteral("GName"), QStringLiteral("Модераторы")},
                    {QStringLiteral("GSymbol"), QStringLiteral("%")},
                    {QStringLiteral("GDiscreption"), QStringLiteral("Следят за порядком")},
                    {QStringLiteral("Icon"), 0},
                    {QStringLiteral("canBan"), true},
                    {QStringLiteral("canKick"), true}});
    groups->append({{QStringLiteral("GName"), QStringLiteral("Завсегдатаи")},
                    {QStringLiteral("GSymbol"), QStringLiteral("*")},
                    {QStringLiteral("GDiscreption"), QStringLiteral("Больше тысячи сообщений")},
                    {QStringLiteral("Icon"), 0},
                    {QStringLiteral("canAddJokes"), true}});

    const QString now = engine.clock().now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const struct
    {
        const char *name;
        const char *description;
        int type;
        bool enabled;
    } roomRows[] = {{"Флудилка", "Обо всём и ни о чём", 0, true},
                    {"Знакомства", "Для тех, кто ищет друзей", 0, true},
                    {"Викторина", "Вопросы каждые пять минут", 0, false}};
    int roomId = rooms->recordCount();
    for (const auto &r : roomRows)
        rooms->append({{QStringLiteral("ID"), ++roomId},
                       {QStringLiteral("roomName"), QString::fromUtf8(r.name)},
                       {QStringLiteral("roomDiscreption"), QString::fromUtf8(r.description)},
                       {QStringLiteral("maxpeoples"), 50},
                       {QStringLiteral("authorroom"), QStringLiteral("Администратор")},
                       {QStringLiteral("datecreated"), now},
                       {QStringLiteral("access"), 0},
                       {QStringLiteral("asvip"), false},
                       {QStringLiteral("enabled"), r.enabled},
                       {QStringLiteral("roompassword"), QStringLiteral("0")},
                       {QStringLiteral("messages"), QStringLiteral("-")},
                       {QStringLiteral("icon"), 0},
                       {QStringLiteral("moderator"), QStringLiteral("Администратор")},
                       {QStringLiteral("StartMsg"), QStringLiteral("Добро пожаловать!")},
                       {QStringLiteral("roomType"), r.type},
                       {QStringLiteral("feedbackUIN"), 0}});

    const struct
    {
        const char *nick, *name, *sex, *city, *group;
        int age, room, level, rate, points, messages;
        bool ban, mute;
    } userRows[] = {
        {"Ёжик", "Иван", "Мужской", "Москва", "Администраторы", 34, 1, 12, 340, 1250, 5230, false, false},
        {"Марго", "Маргарита", "Женский", "Санкт-Петербург", "Модераторы", 27, 2, 8, 120, 610, 1874, false, false},
        {"Штурман", "Пётр", "Мужской", "Новосибирск", "Завсегдатаи", 41, 1, 5, 64, 300, 1120, false, false},
        {"Незнакомка", "Ольга", "Женский", "Казань", "Пользователи", 22, -1, 2, 10, 55, 96, false, true},
        {"Гость_42", "Не указано", "Не указан", "Не указано", "Пользователи", 18, -1, 1, 0, 50, 3, true, false},
        {"Дед Мороз", "Николай", "Мужской", "Великий Устюг", "Пользователи", 65, 0, 3, 25, 180, 240, false, false},
    };
    int id = 0;
    for (const auto &u : userRows) {
        ++id;
        users->append({{QStringLiteral("ID"), id},
                       {QStringLiteral("UIN"), 100000 + id * 7919},
                       {QStringLiteral("Nick"), QString::fromUtf8(u.nick)},
                       {QStringLiteral("username"), QString::fromUtf8(u.name)},
                       {QStringLiteral("Sex"), QString::fromUtf8(u.sex)},
                       {QStringLiteral("City"), QString::fromUtf8(u.city)},
                       {QStringLiteral("Group"), QString::fromUtf8(u.group)},
                       {QStringLiteral("age"), u.age},
                       {QStringLiteral("Room"), u.room},
                       {QStringLiteral("lastRoom"), 1},
                       {QStringLiteral("level"), u.level},
                       {QStringLiteral("Rate"), u.rate},
                       {QStringLiteral("points"), u.points},
                       {QStringLiteral("MsgCount"), u.messages},
                       {QStringLiteral("Ban"), u.ban},
                       {QStringLiteral("Mute"), u.mute},
                       {QStringLiteral("step"), QStringLiteral("nil")},
                       {QStringLiteral("RegDate"), engine.clock().now().date().addDays(-30 * id)},
                       {QStringLiteral("Additional"), QStringLiteral("Люблю этот чат")}});
    }
    engine.users().setLastAssignedId(id);
    users->first();

    if (service) {
        groups::GroupChangeRule toRegulars;
        toRegulars.targetGroupId = 4;
        toRegulars.threshold = 1000;
        toRegulars.message = QStringLiteral("Поздравляем! Теперь Вы в группе «Завсегдатаи».");
        groups::GroupChangeRule byDays;
        byDays.condition = groups::GroupChangeCondition::DaysSinceRegistration;
        byDays.targetGroupId = 4;
        byDays.threshold = 365;
        byDays.enabled = false;
        service->rules().rules() = {toRegulars, byDays};
    }
    if (moderation) {
        moderation::BanLists &lists = moderation->lists();
        lists.addTempBan(100005, lists.endDateAfterDays(3), QStringLiteral("Флуд в общей комнате"), QStringLiteral("100001"), false);
        lists.addTempBan(100007, QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("[AntiFlood System]"), false);
        lists.setWhiteList({QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100003")});
        engine.setProfileValue(store::Settings::BlackList, QStringLiteral("100009\r\n100010"));
    }
}

void ScreenshotSamples::fillPolls(polls::PollService &service)
{
    if (!service.polls().isEmpty() || !service.addPoll(QStringLiteral("Лучший день недели"), QStringLiteral("Какой день недели лучший?")))
        return;
    polls::Poll poll;
    if (service.openForEdit(0, &poll)) {
        poll.options = {{QStringLiteral("Пятница"), 12}, {QStringLiteral("Суббота"), 9}, {QStringLiteral("Воскресенье"), 4}};
        service.savePoll(0, poll);
    }
    if (service.addPoll(QStringLiteral("Новый дизайн"), QStringLiteral("Нравится ли вам новый дизайн?")))
        service.setActive(1, false);
}

} // namespace mervok::app
