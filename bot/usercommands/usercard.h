#pragma once
// The user card: a template's placeholders filled for a viewer with the values of a target user
// (the viewer himself for his own card). Another user's card hides the UIN and the points from a
// viewer without the private-access right and names the target with "%user%".

#include <QString>

namespace mervok::engine {
class Engine;
}

namespace mervok::usercommands {

class UserCard
{
public:
    // ExpandUserCard. A target without a Users row gets the fallbacks throughout.
    static QString expand(engine::Engine &engine, quint32 viewer, quint32 target, const QString &text);
    // The first "<gender:men:women>" replaced by the text for the sex; the rest left as it is.
    static QString chooseGender(const QString &text, const QString &sex);
};

} // namespace mervok::usercommands
