#include "markupview.h"

#include <QScrollBar>
#include <QUrl>

#include "imagelist.h"
#include "markup.h"

namespace mervok::console {

MarkupView::MarkupView(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        const auto link = Markup::parseLink(url.toString());
        switch (link.kind) {
        case Markup::LinkKind::User:
            emit userLinkActivated(link.uin);
            break;
        case Markup::LinkKind::Private:
            emit privateLinkActivated(link.uin);
            break;
        case Markup::LinkKind::Action:
            emit actionLinkActivated(link.action);
            break;
        case Markup::LinkKind::None:
            break;
        }
    });
}

void MarkupView::setMarkup(const QString &markup)
{
    setHtml(Markup::toRichText(markup));
}

void MarkupView::appendMarkup(const QString &markup)
{
    // insertHtml keeps the lines of one stream together; append() would start a paragraph each time.
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.insertHtml(Markup::toRichText(markup));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QVariant MarkupView::loadResource(int type, const QUrl &name)
{
    const QString s = name.toString();
    if (type == QTextDocument::ImageResource && s.startsWith(QLatin1String("idx:"))) {
        bool ok = false;
        const int index = s.mid(4).toInt(&ok);
        return ok && index >= 0 ? QVariant(ImageList::instance().pixmap(index)) : QVariant();
    }
    return QTextBrowser::loadResource(type, name);
}

} // namespace mervok::console
