#pragma once
// The smiley codes and the console pictures they become in the test window and the chat console.

#include <QString>

namespace mervok::engine {

class Smileys
{
public:
    static QString convert(const QString &text);
};

} // namespace mervok::engine
