#pragma once
// The conventions all dialog menus share: entries numbered from 1, "0" to leave, a wrong answer
// kept in the dialog with a text that says what is expected, and yes/no questions.

#include <optional>

#include <QString>
#include <QStringList>

namespace mervok::engine {

struct MenuAnswer
{
    enum Kind { Leave, Choice, Invalid };
    Kind kind = Invalid;
    int choice = 0; // 1-based entry, set for Choice
};

class StepMenu
{
public:
    enum class NumberStyle { Brackets, Dot }; // "[1] entry" or "1. entry"

    // One message: the entries numbered from 1, the exit entry numbered 0 (when given), then the
    // instruction line (when given), one per line.
    static QString format(const QStringList &entries, const QString &exitEntry, const QString &instruction,
                          NumberStyle style = NumberStyle::Brackets);

    // The whole message read as a whole number: "0" leaves, 1..entryCount chooses, anything else
    // (empty, not a number, out of range) is a wrong answer.
    static MenuAnswer parseAnswer(const QString &text, int entryCount);

    // The whole message as a number when it is one.
    static std::optional<int> parseNumber(const QString &text);

    // "да" or "нет" in any letter case; nothing for any other answer.
    static std::optional<bool> parseYesNo(const QString &text);
};

} // namespace mervok::engine
