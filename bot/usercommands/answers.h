#pragma once
// How the users' answers are read: whole numbers, the number at the end of a step value, and the
// one-letter sex answers.

#include <optional>

#include <QString>

#include "bot/engine/stepvalue.h"

namespace mervok::usercommands::answers {

inline const QString kMale = QStringLiteral("Мужской");
inline const QString kFemale = QStringLiteral("Женский");
inline const QString kNil = QStringLiteral("nil");

inline std::optional<qint64> wholeNumber(const QString &text)
{
    return engine::StepValue::answerNumber(text);
}

// A step value "prefix" + number.
inline std::optional<qint64> stepNumber(const QString &step, const QString &prefix)
{
    if (!step.startsWith(prefix))
        return std::nullopt;
    return wholeNumber(step.mid(prefix.size()));
}

// "м" and "ж" in any case; nothing for anything else.
inline std::optional<QString> sexOfAnswer(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"м")
        return kMale;
    if (t == u"ж")
        return kFemale;
    return std::nullopt;
}

} // namespace mervok::usercommands::answers
