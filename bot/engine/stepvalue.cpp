#include "bot/engine/stepvalue.h"

namespace mervok::engine {

bool StepValue::is(const QString &step, QStringView keyword)
{
    return QStringView(step) == keyword;
}

bool StepValue::startsWith(const QString &step, QStringView keyword)
{
    return step.startsWith(keyword);
}

std::optional<QString> StepValue::data(const QString &step, QStringView keyword)
{
    if (!step.startsWith(keyword))
        return std::nullopt;
    return step.mid(keyword.size());
}

std::optional<qint64> StepValue::number(const QString &step, QStringView keyword)
{
    const auto rest = data(step, keyword);
    if (!rest)
        return std::nullopt;
    bool ok = false;
    const qint64 value = rest->toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<qint64> StepValue::answerNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<int> StepValue::answerInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString StepValue::make(QStringView keyword, const QString &data)
{
    return keyword.toString() + data;
}

} // namespace mervok::engine
