#include "safemarkup.h"

#include "bot/engine/smileys.h"

namespace mervok::console {

QString SafeMarkup::userText(const QString &text)
{
    // Only "&" and "<" can start mark-up; ">" stays, so the smiley "]:->" is still recognised.
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        else if (c == u'\n' || c == u'\r')
            out += QStringLiteral("<br>");
        else
            out += c;
    }
    return engine::Smileys::convert(out);
}

} // namespace mervok::console
