#pragma once
// The list of automatic group change rules and its file "AutoChangeGroupRules.dat", a list-view
// file of "source=target¦condition¦threshold¦message¦flag" lines.

#include <QList>
#include <QString>

#include "bot/groups/groupchangerule.h"

namespace mervok::groups {

class GroupChangeRules
{
public:
    static QString fileName() { return QStringLiteral("AutoChangeGroupRules.dat"); }

    // Reads the file; a missing file gives no rules. Lines whose numbers or condition cannot be
    // read are left out rather than turned into rules that would move users by accident.
    bool load(const QString &path);
    bool save(const QString &path, QString *error = nullptr) const;

    static QString formatLine(const GroupChangeRule &rule);
    static std::optional<GroupChangeRule> parseLine(const QString &line);

    QList<GroupChangeRule> &rules() { return m_rules; }
    const QList<GroupChangeRule> &rules() const { return m_rules; }

    // The first enabled rule of the source group, from index from on, whose condition holds; -1
    // when none does.
    int firstApplying(int groupId, const GroupChangeFigures &figures, const QDate &today, int from = 0) const;

private:
    QList<GroupChangeRule> m_rules;
};

} // namespace mervok::groups
