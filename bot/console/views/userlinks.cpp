#include "userlinks.h"

#include "bot/console/markup.h"
#include "bot/console/pagecontext.h"
#include "bot/console/pages/usereditor.h"
#include "bot/store/table.h"
#include "messagewindow.h"

namespace mervok::console {

bool UserLinks::open(PageContext &context, const QString &href, QWidget *parent)
{
    const Markup::Link link = Markup::parseLink(href);
    if (link.kind == Markup::LinkKind::User)
        return openUser(context, link.uin, parent);
    if (link.kind == Markup::LinkKind::Private) {
        MessageWindow::open(context, link.uin);
        return true;
    }
    return false;
}

bool UserLinks::openUser(PageContext &context, quint32 uin, QWidget *parent)
{
    store::Table *users = context.table(QStringLiteral("Users"));
    if (!users || !users->isOpen() || !users->locate(QStringLiteral("UIN"), uin))
        return false;
    UserEditor editor(context, users->currentRowId(), QStringLiteral("Редактирование данных пользователя"), parent);
    editor.exec();
    return true;
}

} // namespace mervok::console
