#pragma once
// The plug-in list ("PluginList") or the game list ("lvGames") of the plug-in host as a table,
// following the host's changes; the state is a green, grey or red mark before the name.

#include <QAbstractTableModel>

#include "bot/plugins/pluginhost.h"

namespace mervok::console {

class PluginListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    PluginListModel(plugins::PluginHost &host, plugins::PluginHost::Folder list, QObject *parent = nullptr);

    enum Column { Name, File, Version, Author, Description, Command, Groups };
    int columnOf(Column column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const QList<plugins::PluginRow> &rows() const;
    QList<Column> m_columns;
    plugins::PluginHost &m_host;
    plugins::PluginHost::Folder m_list;
};

} // namespace mervok::console
