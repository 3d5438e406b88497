#pragma once
// The console's numbered picture list: the pictures that mark-up ("idx:N"), error lines,
// group icons and the test window refer to by number, all drawn here so no image files ship.

#include <QHash>
#include <QList>
#include <QPixmap>

namespace mervok::console {

class ImageList
{
public:
    // The picture indexes the bot's texts use by number.
    enum Index {
        SmileFirst = 0,
        SmileLast = 19,
        Warning = 33,
        Offline = 42,
        Online = 43,
        Bot = 44,
        User = 45,
        Update = 64,
        Error = 66,
        Conflict = 137,
        ScriptError = 139,
    };

    static ImageList &instance();

    // Every index has a picture: indexes that no text names (a group's icon may be any number)
    // get a person badge in a colour of their own, so a group is still recognisable.
    QPixmap pixmap(int index) const;
    // The indexes drawn on purpose, for pickers such as the group icon choice.
    QList<int> namedIndexes() const;
    int size() const { return m_size; }

private:
    explicit ImageList(int size);
    QPixmap draw(int index) const;

    int m_size;
    mutable QHash<int, QPixmap> m_cache;
};

} // namespace mervok::console
