#pragma once
// The engine's template list as a table: "Название", "Содержимое", "Чат", "Приват".

#include <QAbstractTableModel>

namespace mervok::engine {
class TemplateList;
}

namespace mervok::console {

class TemplateModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TemplateModel(engine::TemplateList &templates, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    engine::TemplateList &m_templates;
};

} // namespace mervok::console
