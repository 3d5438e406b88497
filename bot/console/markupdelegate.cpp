#include "markupdelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "markupdocument.h"

namespace mervok::console {

namespace {

constexpr int kPadding = 3;

void prepare(MarkupDocument &doc, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    doc.setDefaultFont(option.font);
    doc.setMarkup(index.data(Qt::DisplayRole).toString());
    const int width = option.rect.width() - 2 * kPadding;
    doc.setTextWidth(width > 0 ? width : -1);
}

} // namespace

MarkupDelegate::MarkupDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void MarkupDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString markup = opt.text;
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    MarkupDocument doc;
    prepare(doc, option, index);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette = opt.palette;
    if (opt.state & QStyle::State_Selected)
        ctx.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
    painter->save();
    painter->translate(opt.rect.topLeft() + QPoint(kPadding, 0));
    painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
    doc.documentLayout()->draw(painter, ctx);
    painter->restore();
}

QSize MarkupDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    MarkupDocument doc;
    QStyleOptionViewItem opt = option;
    if (opt.rect.width() <= 0 && opt.widget)
        opt.rect.setWidth(opt.widget->width());
    prepare(doc, opt, index);
    return QSize(int(doc.idealWidth()) + 2 * kPadding, int(doc.size().height()) + 1);
}

QString MarkupDelegate::anchorAt(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const
{
    MarkupDocument doc;
    prepare(doc, option, index);
    return doc.documentLayout()->anchorAt(QPointF(pos - option.rect.topLeft() - QPoint(kPadding, 0)));
}

bool MarkupDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            const QString href = anchorAt(option, index, me->position().toPoint());
            if (!href.isEmpty()) {
                emit linkActivated(href, index);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace mervok::console
