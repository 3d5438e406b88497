#pragma once
// The options of site parsing: the method, the page cache, and the clean-up of results and of the
// users' parameters.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace mervok::services {

// A pair of a replacement table: every left text becomes the right one.
using TextPair = QPair<QString, QString>;

// The options of the parse settings page.
struct ParseOptions
{
    enum class Method { Normal, Alternative }; // "Обычный", "Альтернативный"

    Method method = Method::Normal;        // not stored: each run starts with "Обычный"
    bool useCache = false;                 // UseCache
    int cacheMinutes = 30;                 // CacheTime
    bool autoWordWrap = true;              // AutoWordWrap
    bool deleteTexts = false;              // DelSymbolsOnParse
    QStringList textsToDelete;             // DelSymbolsOnParse.txt
    bool replaceTexts = false;             // ReplaceParseText
    QList<TextPair> resultReplacements;    // ReplaceParseText.txt
    QList<TextPair> parameterReplacements; // ReplaceParseParams.txt, always applied

    bool operator==(const ParseOptions &) const = default;
};

} // namespace mervok::services
