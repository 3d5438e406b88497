#pragma once
// One rule of the automatic group change: users of a source group who reach a threshold move to
// a target group and are told so.

#include <optional>

#include <QDate>
#include <QString>

namespace mervok::groups {

// What a rule measures, with the texts the rules file and the editor name them by.
enum class GroupChangeCondition { MessageCount, DaysSinceRegistration, Rating, Points };

// The figures of one user that a rule is tested against.
struct GroupChangeFigures
{
    qlonglong msgCount = 0;
    QDate regDate;
    qlonglong rate = 0;
    qlonglong points = 0;
};

struct GroupChangeRule
{
    int sourceGroupId = 1;
    int targetGroupId = 2;
    GroupChangeCondition condition = GroupChangeCondition::MessageCount;
    qlonglong threshold = 200;
    QString message = QStringLiteral("Ваша группа изменена.");
    bool enabled = true;

    static QString conditionText(GroupChangeCondition condition);
    static std::optional<GroupChangeCondition> conditionFromText(const QString &text);

    // Whether the user's figures reach the threshold; a missing registration date never does.
    bool holds(const GroupChangeFigures &figures, const QDate &today) const;

    bool operator==(const GroupChangeRule &) const = default;
};

} // namespace mervok::groups
