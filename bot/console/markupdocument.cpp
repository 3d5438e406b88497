#include "markupdocument.h"

#include <QUrl>

#include "imagelist.h"
#include "markup.h"

namespace mervok::console {

MarkupDocument::MarkupDocument(QObject *parent)
    : QTextDocument(parent)
{
    setDocumentMargin(2);
}

void MarkupDocument::setMarkup(const QString &markup)
{
    setHtml(Markup::toRichText(markup));
}

QVariant MarkupDocument::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource) {
        const QString s = name.toString();
        if (s.startsWith(QLatin1String("idx:"))) {
            bool ok = false;
            const int index = s.mid(4).toInt(&ok);
            if (ok && index >= 0)
                return ImageList::instance().pixmap(index);
        }
        return {};
    }
    return QTextDocument::loadResource(type, name);
}

} // namespace mervok::console
