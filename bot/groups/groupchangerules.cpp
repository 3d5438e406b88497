#include "bot/groups/groupchangerules.h"

#include <algorithm>

#include "bot/store/listviewfile.h"

namespace mervok::groups {

namespace {

// Source group first, then target, condition, threshold and message; the flag ends the line.
const store::ListViewFile &format()
{
    static const store::ListViewFile file(4, true);
    return file;
}

store::ListViewFile::Row toRow(const GroupChangeRule &rule)
{
    store::ListViewFile::Row row;
    row.cells = {QString::number(rule.sourceGroupId), QString::number(rule.targetGroupId),
                 GroupChangeRule::conditionText(rule.condition), QString::number(rule.threshold), rule.message};
    row.enabled = rule.enabled;
    return row;
}

std::optional<GroupChangeRule> fromRow(const store::ListViewFile::Row &row)
{
    bool okSource = false, okTarget = false, okThreshold = false;
    GroupChangeRule rule;
    rule.sourceGroupId = row.cells.value(0).trimmed().toInt(&okSource);
    rule.targetGroupId = row.cells.value(1).trimmed().toInt(&okTarget);
    const auto condition = GroupChangeRule::conditionFromText(row.cells.value(2));
    rule.threshold = row.cells.value(3).trimmed().toLongLong(&okThreshold);
    if (!okSource || !okTarget || !okThreshold || !condition)
        return std::nullopt;
    rule.condition = *condition;
    rule.message = row.cells.value(4);
    rule.enabled = row.enabled;
    return rule;
}

} // namespace

QString GroupChangeRules::formatLine(const GroupChangeRule &rule)
{
    return format().formatLine(toRow(rule));
}

std::optional<GroupChangeRule> GroupChangeRules::parseLine(const QString &line)
{
    return fromRow(format().parseLine(line));
}

bool GroupChangeRules::load(const QString &path)
{
    m_rules.clear();
    const auto rows = format().read(path);
    if (!rows)
        return true;
    for (const store::ListViewFile::Row &row : *rows) {
        if (auto rule = fromRow(row))
            m_rules.append(*rule);
    }
    return true;
}

bool GroupChangeRules::save(const QString &path, QString *error) const
{
    QList<store::ListViewFile::Row> rows;
    for (const GroupChangeRule &rule : m_rules)
        rows.append(toRow(rule));
    return format().write(path, rows, error);
}

int GroupChangeRules::firstApplying(int groupId, const GroupChangeFigures &figures, const QDate &today,
                                    int from) const
{
    for (int i = std::max(from, 0); i < m_rules.size(); ++i) {
        const GroupChangeRule &rule = m_rules.at(i);
        if (rule.enabled && rule.sourceGroupId == groupId && rule.holds(figures, today))
            return i;
    }
    return -1;
}

} // namespace mervok::groups
