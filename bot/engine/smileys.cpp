#include "bot/engine/smileys.h"

#include <array>
#include <utility>

namespace mervok::engine {

QString Smileys::convert(const QString &text)
{
    static const std::array<std::pair<const char *, int>, 18> codes = {{
        {":-)", 0}, {":-(", 1}, {";-)", 2}, {":-D", 3}, {":'(", 4}, {"O_O", 5},
        {":-[", 6}, {":-P", 7}, {"*ANGEL*", 8}, {"]:->", 9}, {"*WASSUP*", 10}, {"8-)", 11},
        {":-*", 14}, {";D", 15}, {"*JOKINGLY*", 16}, {"*CRAZY*", 17}, {"*IN LOVE*", 19}, {"*ROFL*", 13},
    }};
    QString out = text;
    for (const auto &[code, index] : codes)
        out.replace(QLatin1String(code), QStringLiteral("<img src=\"idx:%1\">").arg(index));
    return out;
}

} // namespace mervok::engine
