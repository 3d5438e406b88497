#pragma once
// The engine's online list as a table ("ID", "Ник", "UIN"), each row with its room's picture;
// read again from the engine and the Users table whenever refresh() is called.

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace mervok::engine {
class Engine;
}

namespace mervok::rooms {
class RoomService;
}

namespace mervok::console {

class OnlineListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The picture of a user who is in no room, or whose room is gone.
    static constexpr int kNoRoomPicture = 67;

    // rooms, when given, picks each member's picture through the room-icon list.
    explicit OnlineListModel(engine::Engine &engine, rooms::RoomService *rooms = nullptr, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Follows the engine: rows added or removed when users entered or left, cells updated when a
    // nick or a room changed. The index of the picture each row shows, for tests and the view.
    void refresh();
    int pictureOf(int row) const { return m_rows.value(row).picture; }

private:
    struct Row
    {
        quint32 uin = 0;
        int id = 0;
        QString nick;
        int picture = kNoRoomPicture;

        bool operator==(const Row &) const = default;
    };
    Row readRow(quint32 uin) const;

    engine::Engine &m_engine;
    rooms::RoomService *m_rooms;
    QList<Row> m_rows;
};

} // namespace mervok::console
