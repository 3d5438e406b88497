#include "onlinelistmodel.h"

#include "bot/rooms/roomservice.h"

#include "bot/console/imagelist.h"
#include "bot/engine/engine.h"
#include "bot/store/rows.h"
#include "bot/users/userdirectory.h"

namespace mervok::console {

OnlineListModel::OnlineListModel(engine::Engine &engine, rooms::RoomService *rooms, QObject *parent)
    : QAbstractTableModel(parent)
    , m_engine(engine)
    , m_rooms(rooms)
{
    refresh();
}

int OnlineListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OnlineListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant OnlineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return row.id ? QVariant(row.id) : QVariant(QString());
        case 1: return row.nick;
        case 2: return QString::number(row.uin);
        }
    }
    if (role == Qt::DecorationRole && index.column() == 0)
        return ImageList::instance().pixmap(row.picture);
    return {};
}

QVariant OnlineListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList headers = {QStringLiteral("ID"), QStringLiteral("Ник"), QStringLiteral("UIN")};
    return headers.value(section);
}

OnlineListModel::Row OnlineListModel::readRow(quint32 uin) const
{
    Row row;
    row.uin = uin;
    using store::Users;
    const store::Row user = m_engine.users().row(uin, {Users::ID, Users::Nick, Users::Room});
    if (!user)
        return row;
    row.id = int(user.integer(Users::ID));
    row.nick = user.text(Users::Nick);
    const int room = int(user.integer(Users::Room));
    if (m_rooms) {
        row.picture = m_rooms->roomPicture(room);
        return row;
    }
    const store::Row roomRow =
        room > 0 ? m_engine.rows(store::TableId::Rooms).read({store::Rooms::ID, room}, {store::Rooms::icon}) : store::Row();
    if (roomRow) {
        bool ok = false;
        const int icon = roomRow.value(store::Rooms::icon).toInt(&ok);
        if (ok && icon >= 0)
            row.picture = icon;
    }
    return row;
}

void OnlineListModel::refresh()
{
    QList<Row> fresh;
    const QList<quint32> &uins = m_engine.onlineList();
    fresh.reserve(uins.size());
    for (quint32 uin : uins)
        fresh.append(readRow(uin));

    bool sameUsers = fresh.size() == m_rows.size();
    for (qsizetype i = 0; sameUsers && i < fresh.size(); ++i)
        sameUsers = fresh.at(i).uin == m_rows.at(i).uin;
    if (!sameUsers) {
        // Entering appends and leaving removes anywhere; a reset keeps this simple and the list
        // is as long as the chat is full, not the event log.
        beginResetModel();
        m_rows = std::move(fresh);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        if (fresh.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = fresh.at(i);
        emit dataChanged(index(int(i), 0), index(int(i), 2));
    }
}

} // namespace mervok::console
