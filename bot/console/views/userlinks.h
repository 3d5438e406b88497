#pragma once
// What a click on a link in a console list does: a user link ("u" + UIN) opens the user window on
// that user, a private-message link ("p" + UIN) the message window to him.

#include <QString>

class QWidget;

namespace mervok::console {

class PageContext;

class UserLinks
{
public:
    // True when href was a user or private-message link and it was followed.
    static bool open(PageContext &context, const QString &href, QWidget *parent);
    static bool openUser(PageContext &context, quint32 uin, QWidget *parent);
};

} // namespace mervok::console
