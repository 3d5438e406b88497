#pragma once
// Puts text that a person typed into a line of console mark-up so that it shows as typed: its
// "<" and "&" cannot open tags, links or entities, while smiley codes still become pictures.

#include <QString>

namespace mervok::console {

class SafeMarkup
{
public:
    // Line breaks become "<br>", smiley codes their pictures, everything else literal text.
    static QString userText(const QString &text);
};

} // namespace mervok::console
