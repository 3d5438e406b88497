#pragma once
// A table model over the engine's records: caption, value, when it was reached, and the enabled
// mark as a check box the operator can switch.

#include <QAbstractTableModel>

namespace mervok::engine {
class Records;
}

namespace mervok::console {

class RecordsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordsModel(engine::Records &records, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    engine::Records &m_records;
};

} // namespace mervok::console
