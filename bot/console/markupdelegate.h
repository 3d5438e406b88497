#pragma once
// Draws the display text of list and table items as console mark-up, for the event list, the
// error list and the chat console, and reports clicks on the links inside an item.

#include <QStyledItemDelegate>

namespace mervok::console {

class MarkupDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MarkupDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The href under a point of an item's rectangle, empty when there is none.
    QString anchorAt(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const;

signals:
    void linkActivated(const QString &href, const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

} // namespace mervok::console
