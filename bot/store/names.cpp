#include "bot/store/names.h"

#include <QtGlobal>

namespace mervok::store {

namespace {

std::function<void(const QString &)> &handler()
{
    static std::function<void(const QString &)> h;
    return h;
}

bool strict()
{
#ifndef QT_NO_DEBUG
    return true;
#else
    static const bool fromEnvironment = qEnvironmentVariableIntValue("MERVOK_STRICT_NAMES") != 0;
    return fromEnvironment;
#endif
}

} // namespace

void reportUnknownName(const QString &what)
{
    if (handler()) {
        handler()(what);
        return;
    }
    if (strict())
        qFatal("unknown name: %s", qUtf8Printable(what));
    qCritical("unknown name: %s", qUtf8Printable(what));
}

UnknownNameCatcher::UnknownNameCatcher(std::function<void(const QString &)> h) : m_previous(std::move(handler()))
{
    handler() = std::move(h);
}

UnknownNameCatcher::~UnknownNameCatcher()
{
    handler() = std::move(m_previous);
}

} // namespace mervok::store
