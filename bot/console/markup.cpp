#include "markup.h"

#include <QApplication>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QTextDocument>

namespace mervok::console {

namespace {

const QHash<QString, QRgb> &delphiColours()
{
    static const QHash<QString, QRgb> colours = {
        {"clblack", 0x000000},     {"clmaroon", 0x800000},   {"clgreen", 0x008000},  {"clolive", 0x808000},
        {"clnavy", 0x000080},      {"clpurple", 0x800080},   {"clteal", 0x008080},   {"clgray", 0x808080},
        {"clgrey", 0x808080},      {"clsilver", 0xc0c0c0},   {"clred", 0xff0000},    {"cllime", 0x00ff00},
        {"clyellow", 0xffff00},    {"clblue", 0x0000ff},     {"clfuchsia", 0xff00ff}, {"claqua", 0x00ffff},
        {"clltgray", 0xc0c0c0},    {"cldkgray", 0x808080},   {"clwhite", 0xffffff},  {"clmoneygreen", 0xc0dcc0},
        {"clskyblue", 0xa6caf0},   {"clcream", 0xfffbf0},    {"clmedgray", 0xa0a0a4}, {"clhotlight", 0x0066cc},
        {"clwindowframe", 0x646464}, {"clinfobk", 0xffffe1}, {"clinfotext", 0x000000},
    };
    return colours;
}

// Tags the console mark-up uses; a "<" that opens none of them is text (error lines end in "<date time>").
bool opensKnownTag(const QString &s, qsizetype at)
{
    static const QRegularExpression tag(
        QStringLiteral("\\G</?(b|i|u|s|br|font|img|a|hr|p|center|span|div|sub|sup|ul|ol|li|table|tr|td)(?=[\\s>/])"),
        QRegularExpression::CaseInsensitiveOption);
    return tag.match(s, at).hasMatch();
}

QString rewriteFontTag(const QString &tag)
{
    // Attributes of one <font ...> tag: colour names become #rrggbb and point sizes a style.
    static const QRegularExpression attr(QStringLiteral("(\\w+)\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"));
    QString colour, size, face, style;
    auto it = attr.globalMatch(tag);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString name = m.captured(1).toLower();
        QString value = m.captured(2);
        if (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        if (name == QLatin1String("color")) {
            const QColor c = Markup::colour(value);
            if (c.isValid())
                colour = c.name();
        } else if (name == QLatin1String("size")) {
            bool ok = false;
            const int pt = value.toInt(&ok);
            if (ok && pt > 0)
                size = QString::number(pt);
        } else if (name == QLatin1String("face")) {
            face = value.toHtmlEscaped();
        }
    }
    QString out = QStringLiteral("<font");
    if (!colour.isEmpty())
        out += QStringLiteral(" color=\"%1\"").arg(colour);
    if (!face.isEmpty())
        out += QStringLiteral(" face=\"%1\"").arg(face);
    if (!size.isEmpty())
        out += QStringLiteral(" style=\"font-size:%1pt\"").arg(size);
    return out + QLatin1Char('>');
}

} // namespace

QColor Markup::colour(const QString &name)
{
    const QString key = name.trimmed().toLower();
    if (key.isEmpty())
        return {};
    const auto &map = delphiColours();
    auto it = map.constFind(key);
    if (it != map.constEnd())
        return QColor(*it);
    // System colours follow the running palette, the way the console's own controls do.
    const QPalette pal = QApplication::palette();
    if (key == QLatin1String("clwindowtext") || key == QLatin1String("clbtntext") || key == QLatin1String("clcaptiontext"))
        return pal.color(QPalette::WindowText);
    if (key == QLatin1String("clwindow"))
        return pal.color(QPalette::Base);
    if (key == QLatin1String("clbtnface"))
        return pal.color(QPalette::Button);
    if (key == QLatin1String("clhighlight"))
        return pal.color(QPalette::Highlight);
    if (key == QLatin1String("clhighlighttext"))
        return pal.color(QPalette::HighlightedText);
    if (key == QLatin1String("clgraytext"))
        return pal.color(QPalette::Disabled, QPalette::Text);
    // Delphi's own hexadecimal form: $00BBGGRR.
    if (key.startsWith(QLatin1Char('$'))) {
        bool ok = false;
        const uint v = key.mid(1).toUInt(&ok, 16);
        if (ok)
            return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff);
        return {};
    }
    const QColor html = QColor::fromString(key);
    return html.isValid() ? html : QColor();
}

QString Markup::toRichText(const QString &markup)
{
    QString out;
    out.reserve(markup.size() + 32);
    static const QRegularExpression fontTag(QStringLiteral("\\G<font\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup.at(i);
        if (c == QLatin1Char('<')) {
            if (!opensKnownTag(markup, i)) {
                out += QStringLiteral("&lt;");
                continue;
            }
            const auto m = fontTag.match(markup, i);
            if (m.hasMatch()) {
                out += rewriteFontTag(m.captured(0));
                i += m.capturedLength() - 1;
                continue;
            }
            const qsizetype end = markup.indexOf(QLatin1Char('>'), i);
            if (end < 0) {
                out += QStringLiteral("&lt;");
                continue;
            }
            out += markup.mid(i, end - i + 1);
            i = end;
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 < markup.size() && markup.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("<br>");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("<br>");
        } else if (c == QLatin1Char('>')) {
            out += QStringLiteral("&gt;");
        } else {
            out += c;
        }
    }
    return out;
}

QString Markup::toPlainText(const QString &markup)
{
    QTextDocument doc;
    doc.setHtml(toRichText(markup));
    return doc.toPlainText();
}

Markup::Link Markup::parseLink(const QString &href)
{
    Link link;
    if (href.isEmpty())
        return link;
    if (href.size() > 1 && (href.at(0) == QLatin1Char('u') || href.at(0) == QLatin1Char('p'))) {
        bool ok = false;
        const uint uin = href.mid(1).toUInt(&ok);
        if (ok) {
            link.kind = href.at(0) == QLatin1Char('u') ? LinkKind::User : LinkKind::Private;
            link.uin = uin;
            return link;
        }
    }
    link.kind = LinkKind::Action;
    link.action = href;
    return link;
}

} // namespace mervok::console
