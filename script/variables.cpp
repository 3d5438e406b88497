#include "script/variables.h"

#include "script/language.h"

namespace mervok::script {

std::optional<QString> replaceWord(const QString &text, const QString &word, const QString &value,
                                   Qt::CaseSensitivity cs, qsizetype maxChars)
{
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(word, from, cs);
        if (at < 0)
            break;
        if (out.size() + (at - from) + value.size() > maxChars)
            return std::nullopt;
        out += QStringView(text).sliced(from, at - from);
        out += value;
        from = at + word.size();
    }
    if (from == 0)
        return text;
    if (out.size() + (text.size() - from) > maxChars)
        return std::nullopt;
    out += QStringView(text).sliced(from);
    return out;
}

std::optional<QString> replaceVariables(const QString &text, Qt::CaseSensitivity cs, qsizetype maxChars,
                                        const std::function<std::optional<QString>(const QString &word)> &valueOf)
{
    QString result = text;
    for (const QString &word : variableWords()) {
        if (!result.contains(word, cs))
            continue;
        const std::optional<QString> value = valueOf(word);
        if (!value)
            continue;
        const std::optional<QString> replaced = replaceWord(result, word, *value, cs, maxChars);
        if (!replaced)
            return std::nullopt;
        result = *replaced;
    }
    return result;
}

} // namespace mervok::script
