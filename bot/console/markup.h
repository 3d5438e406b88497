#pragma once
// Turns the console mark-up of the bot's texts (Delphi colour names, point font sizes, numbered
// pictures, bare "<" in plain text) into the rich text that Qt's text documents render.

#include <QColor>
#include <QString>

namespace mervok::console {

class Markup
{
public:
    // Rich text for QTextDocument; pictures stay "idx:N" resources (see MarkupDocument).
    static QString toRichText(const QString &markup);
    // The text without mark-up, as a status bar or a tooltip shows it.
    static QString toPlainText(const QString &markup);
    // "clRed", "clWindowFrame", "$00BBGGRR" or an HTML colour; invalid when unknown.
    static QColor colour(const QString &name);

    enum class LinkKind { None, User, Private, Action };
    struct Link
    {
        LinkKind kind = LinkKind::None;
        quint32 uin = 0;
        QString action; // the whole href of an action link
    };
    // "u" + UIN opens the user, "p" + UIN a private message; anything else is an action.
    static Link parseLink(const QString &href);
};

} // namespace mervok::console
