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

QString StepValue::make(QStringView keyword, const QString &data)
{
    return keyword.toString() + data;
}

} // namespace mervok::engine
