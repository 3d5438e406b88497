#include "bot/engine/stepmenu.h"

namespace mervok::engine {

namespace {

QString numbered(int number, const QString &entry, StepMenu::NumberStyle style)
{
    if (style == StepMenu::NumberStyle::Brackets)
        return QLatin1Char('[') + QString::number(number) + QStringLiteral("] ") + entry;
    return QString::number(number) + QStringLiteral(". ") + entry;
}

} // namespace

QString StepMenu::format(const QStringList &entries, const QString &exitEntry, const QString &instruction,
                         NumberStyle style)
{
    QStringList lines;
    lines.reserve(entries.size() + 2);
    for (int i = 0; i < entries.size(); ++i)
        lines.append(numbered(i + 1, entries[i], style));
    if (!exitEntry.isEmpty())
        lines.append(numbered(0, exitEntry, style));
    if (!instruction.isEmpty())
        lines.append(instruction);
    return lines.join(QLatin1Char('\n'));
}

std::optional<int> StepMenu::parseNumber(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

MenuAnswer StepMenu::parseAnswer(const QString &text, int entryCount)
{
    const auto number = parseNumber(text);
    if (!number)
        return {};
    if (*number == 0)
        return {MenuAnswer::Leave, 0};
    if (*number >= 1 && *number <= entryCount)
        return {MenuAnswer::Choice, *number};
    return {};
}

std::optional<bool> StepMenu::parseYesNo(const QString &text)
{
    const QString answer = text.trimmed().toLower();
    if (answer == QStringLiteral("да"))
        return true;
    if (answer == QStringLiteral("нет"))
        return false;
    return std::nullopt;
}

} // namespace mervok::engine
