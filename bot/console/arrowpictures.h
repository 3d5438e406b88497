#pragma once
// Small arrow and check-mark pictures that the skins name in their url(...) rules, drawn on first
// use in any colour ("arrow-down-c9ccd1.png", "check-ffffff.png"), so a skin is one text file.

#include <QString>

namespace mervok::console {

class ArrowPictures
{
public:
    // The file of a picture name of the forms above, drawn when first asked for; empty for any other
    // name or when it could not be written.
    static QString pathFor(const QString &name);
};

} // namespace mervok::console
