#pragma once
// Replacement of the variable words (MESSAGE, UIN, ...) in a statement's text argument.

#include <functional>
#include <optional>

#include <QString>

namespace mervok::script {

// Replaces every occurrence of word in text by value in one left-to-right pass that never
// searches the inserted value. Nothing when the result would be longer than maxChars.
std::optional<QString> replaceWord(const QString &text, const QString &word, const QString &value,
                                   Qt::CaseSensitivity cs, qsizetype maxChars);

// Replaces the variable words in their fixed order. valueOf is asked only for words that
// occur and gives nothing for a word that is not replaced at the moment (FILE of an empty list).
// Nothing when the text would grow beyond maxChars.
std::optional<QString> replaceVariables(const QString &text, Qt::CaseSensitivity cs, qsizetype maxChars,
                                        const std::function<std::optional<QString>(const QString &word)> &valueOf);

} // namespace mervok::script
