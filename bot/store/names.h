#pragma once
// What happens when code names a table column or a settings key that is not declared: a typo must
// never read as an empty value. Debug builds and tests (MERVOK_STRICT_NAMES=1) stop at once;
// a release build logs a critical message and the call fails.

#include <functional>

#include <QString>

namespace mervok::store {

void reportUnknownName(const QString &what);

// Replaces the reaction for the lifetime of the returned guard (tests check that a typo is caught).
class UnknownNameCatcher
{
public:
    explicit UnknownNameCatcher(std::function<void(const QString &)> handler);
    ~UnknownNameCatcher();
    UnknownNameCatcher(const UnknownNameCatcher &) = delete;
    UnknownNameCatcher &operator=(const UnknownNameCatcher &) = delete;

private:
    std::function<void(const QString &)> m_previous;
};

} // namespace mervok::store
