#pragma once
// The files of site parsing in Resources: the parse list "Parse.dat" (a list-view file with the
// command word as caption and the open flag), "DelSymbolsOnParse.txt" (one text per line) and the
// two replacement tables "ReplaceParseText.txt" and "ReplaceParseParams.txt" (left = right ¦).

#include <optional>

#include <QList>

#include "bot/services/parsecommand.h"
#include "bot/services/parseoptions.h"

namespace mervok::services {

namespace parseFiles {

inline QString listName()
{
    return QStringLiteral("Parse.dat");
}
inline QString deleteName()
{
    return QStringLiteral("DelSymbolsOnParse.txt");
}
inline QString resultReplaceName()
{
    return QStringLiteral("ReplaceParseText.txt");
}
inline QString parameterReplaceName()
{
    return QStringLiteral("ReplaceParseParams.txt");
}

std::optional<QList<ParseCommand>> readList(const QString &path);
bool writeList(const QString &path, const QList<ParseCommand> &commands);

std::optional<QStringList> readTexts(const QString &path);
bool writeTexts(const QString &path, const QStringList &texts);

std::optional<QList<TextPair>> readPairs(const QString &path);
bool writePairs(const QString &path, const QList<TextPair> &pairs);

} // namespace parseFiles

} // namespace mervok::services
