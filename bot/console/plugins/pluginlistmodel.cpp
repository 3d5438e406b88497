#include "pluginlistmodel.h"

#include <QPainter>
#include <QPixmap>

namespace mervok::console {

namespace {

QPixmap stateMark(plugins::PluginState state)
{
    static const QHash<int, QPixmap> marks = [] {
        QHash<int, QPixmap> made;
        const QList<QPair<plugins::PluginState, QColor>> colours = {
            {plugins::PluginState::Enabled, QColor(46, 160, 67)},
            {plugins::PluginState::Disabled, QColor(150, 150, 150)},
            {plugins::PluginState::Incompatible, QColor(205, 45, 45)}};
        for (const auto &[s, colour] : colours) {
            QPixmap mark(12, 12);
            mark.fill(Qt::transparent);
            QPainter p(&mark);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(colour.darker(130));
            p.setBrush(colour);
            p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
            made.insert(int(s), mark);
        }
        return made;
    }();
    return marks.value(int(state));
}

} // namespace

PluginListModel::PluginListModel(plugins::PluginHost &host, plugins::PluginHost::Folder list, QObject *parent)
    : QAbstractTableModel(parent), m_host(host), m_list(list)
{
    m_columns = list == plugins::PluginHost::Folder::Games
                    ? QList<Column>{Name, File, Version, Author}
                    : QList<Column>{Name, File, Version, Author, Description, Command, Groups};
    connect(&host, &plugins::PluginHost::listsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

const QList<plugins::PluginRow> &PluginListModel::rows() const
{
    return m_list == plugins::PluginHost::Folder::Games ? m_host.games() : m_host.plugins();
}

int PluginListModel::columnOf(Column column) const
{
    return int(m_columns.indexOf(column));
}

int PluginListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows().size());
}

int PluginListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PluginListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows().size())
        return {};
    const plugins::PluginRow &row = rows().at(index.row());
    const Column column = m_columns.value(index.column());
    if (role == Qt::DecorationRole && column == Name)
        return stateMark(row.state);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (column) {
    case Name:
        return row.name;
    case File:
        return row.file;
    case Version:
        return row.version;
    case Author:
        return row.author;
    case Description:
        return row.description;
    case Command:
        return row.command;
    case Groups:
        return row.groups;
    }
    return {};
}

QVariant PluginListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const bool games = m_list == plugins::PluginHost::Folder::Games;
    switch (m_columns.value(section)) {
    case Name:
        return games ? QStringLiteral("Название") : QStringLiteral("Название плагина");
    case File:
        return QStringLiteral("Файл");
    case Version:
        return QStringLiteral("Версия");
    case Author:
        return QStringLiteral("Автор");
    case Description:
        return QStringLiteral("Описание");
    case Command:
        return QStringLiteral("Основная команда");
    case Groups:
        return QStringLiteral("Кому доступно использование");
    }
    return {};
}

} // namespace mervok::console
