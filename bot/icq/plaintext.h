#pragma once
// Turns the console mark-up of the bot's replies into plain text for ICQ.

#include <QString>

namespace mervok::icq {

class PlainText
{
public:
    // "<br>" becomes a line break (CR LF), every other tag is removed, entities are decoded.
    // A '<' that does not open a tag ("a < b") is kept.
    static QString convert(const QString &markup);
};

} // namespace mervok::icq
