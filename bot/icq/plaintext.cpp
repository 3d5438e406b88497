#include "bot/icq/plaintext.h"

#include <QHash>

namespace mervok::icq {

namespace {

bool opensTag(const QString &s, qsizetype i)
{
    if (i + 1 >= s.size())
        return false;
    const QChar c = s[i + 1];
    return c.isLetter() || c == u'/' || c == u'!';
}

QString decodeEntity(QStringView name, bool &ok)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0x00A0))},
        {QStringLiteral("laquo"), QString(QChar(0x00AB))}, {QStringLiteral("raquo"), QString(QChar(0x00BB))},
        {QStringLiteral("copy"), QString(QChar(0x00A9))},  {QStringLiteral("mdash"), QString(QChar(0x2014))},
        {QStringLiteral("ndash"), QString(QChar(0x2013))},
    };
    ok = false;
    if (name.startsWith(u'#')) {
        bool numOk = false;
        uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.sliced(2).toUInt(&numOk, 16)
                                                                               : name.sliced(1).toUInt(&numOk, 10);
        if (!numOk || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        ok = true;
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    auto it = named.constFind(name.toString().toLower());
    if (it == named.constEnd())
        return {};
    ok = true;
    return *it;
}

} // namespace

QString PlainText::convert(const QString &markup)
{
    QString out;
    out.reserve(markup.size());
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup[i];
        if (c == u'<' && opensTag(markup, i)) {
            const qsizetype end = markup.indexOf(u'>', i + 1);
            if (end < 0) {
                out.append(markup.sliced(i));
                break;
            }
            QString tag = markup.sliced(i + 1, end - i - 1).trimmed().toLower();
            if (tag.endsWith(u'/'))
                tag.chop(1);
            tag = tag.trimmed();
            if (tag == u"br")
                out.append(QStringLiteral("\r\n"));
            i = end;
        } else if (c == u'&') {
            const qsizetype end = markup.indexOf(u';', i + 1);
            bool ok = false;
            QString decoded;
            if (end > i + 1 && end - i <= 10)
                decoded = decodeEntity(QStringView(markup).sliced(i + 1, end - i - 1), ok);
            if (ok) {
                out.append(decoded);
                i = end;
            } else {
                out.append(c);
            }
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace mervok::icq
