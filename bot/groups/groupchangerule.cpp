#include "bot/groups/groupchangerule.h"

namespace mervok::groups {

QString GroupChangeRule::conditionText(GroupChangeCondition condition)
{
    switch (condition) {
    case GroupChangeCondition::MessageCount: return QStringLiteral("Отправить необходимое количество сообщений");
    case GroupChangeCondition::DaysSinceRegistration:
        return QStringLiteral("Необходимое количество дней с момента регистрации");
    case GroupChangeCondition::Rating: return QStringLiteral("Набрать необходимое количество рейтинга");
    case GroupChangeCondition::Points: return QStringLiteral("Набрать необходимое количество поинтов");
    }
    return {};
}

std::optional<GroupChangeCondition> GroupChangeRule::conditionFromText(const QString &text)
{
    for (auto c : {GroupChangeCondition::MessageCount, GroupChangeCondition::DaysSinceRegistration,
                   GroupChangeCondition::Rating, GroupChangeCondition::Points}) {
        if (conditionText(c) == text)
            return c;
    }
    return std::nullopt;
}

bool GroupChangeRule::holds(const GroupChangeFigures &figures, const QDate &today) const
{
    switch (condition) {
    case GroupChangeCondition::MessageCount: return figures.msgCount >= threshold;
    case GroupChangeCondition::DaysSinceRegistration:
        return figures.regDate.isValid() && figures.regDate.daysTo(today) >= threshold;
    case GroupChangeCondition::Rating: return figures.rate >= threshold;
    case GroupChangeCondition::Points: return figures.points >= threshold;
    }
    return false;
}

} // namespace mervok::groups
