#pragma once
// The placeholders of a user's own card ("%nick%", "%city%", "%ban%", ...) filled from that user's
// Users row, the profile and the Groups table; what SendUserText sends while no fuller card
// expansion is installed.

#include <QString>

namespace mervok::engine {

class Engine;

class UserCard
{
public:
    // The card of uin for uin itself. Placeholders whose source is empty get their fallback; a UIN
    // without a Users row gets the fallbacks throughout.
    static QString expandOwn(Engine &engine, quint32 uin, const QString &text);
};

} // namespace mervok::engine
