#pragma once
// The text work of a parse command: the address with the user's parameter in its place, the two
// ways of cutting the wanted text out of a page, and the clean-up of the result.

#include <optional>

#include <QByteArray>
#include <QString>

#include "bot/services/parsecommand.h"
#include "bot/services/parseoptions.h"

namespace mervok::services {

class PageExtractor
{
public:
    static constexpr QLatin1StringView kParameterPlace{"{message}"};

    // Every left text of the pairs, in table order, replaced by its right text.
    static QString replacePairs(QString text, const QList<TextPair> &pairs);

    // Whether the address takes the user's parameter.
    static bool takesParameter(const QString &address);
    // The address with every "{message}" (any letter case) replaced by the parameter, percent-
    // encoded in the page's encoding so that it can change nothing of the address but its place.
    static QString addressWith(const QString &address, const QString &parameter, const QString &encoding);

    // False when the parameter turned into a "." or ".." step of the built address's path, which
    // a server would resolve against the steps before it (the address keeps dots as they are).
    static bool keepsPathSteps(const QString &address, const QString &built);

    // The page's bytes as text in the command's encoding.
    static QString decodePage(const QByteArray &page, const QString &encoding);

    // "Обычный": what follows the first start marker, up to the first end marker after it.
    static QString extractNormal(const QString &page, const QString &startMarker, const QString &endMarker);
    // "Альтернативный": from the end of the first start marker, the end marker is looked for at
    // most limit characters on (255 when limit is 0); not found, the text of the end marker's
    // length at the last position looked at.
    static QString extractAlternative(const QString &page, const QString &startMarker, const QString &endMarker,
                                      int limit);

    // Line breaks, removals and replacements on the extracted text, then prefix and ending.
    static QString finish(QString extracted, const ParseCommand &command, const ParseOptions &options);
};

} // namespace mervok::services
