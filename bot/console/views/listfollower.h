#pragma once
// Keeps a list view at its end while lines arrive: one scroll per turn of the event loop instead
// of one per line, since each scroll lays out the whole list and a burst of lines into a list of
// 100,000 would otherwise cost a layout per line.

#include <functional>

#include <QObject>

class QAbstractItemView;

namespace mervok::console {

class ListFollower : public QObject
{
    Q_OBJECT
public:
    // follow decides, when lines arrive, whether the view goes to the end (unset: always).
    explicit ListFollower(QAbstractItemView *view, std::function<bool()> follow = {});

private:
    void linesArrived();

    QAbstractItemView *m_view;
    std::function<bool()> m_follow;
    bool m_pending = false;
};

} // namespace mervok::console
