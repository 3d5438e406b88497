#pragma once
// A list model over lines that an engine object keeps (event log, error list, chat view): it reads
// the lines where they live and only mirrors their number, so a view of 100,000 lines costs no copy.

#include <functional>

#include <QAbstractListModel>

namespace mervok::console {

class LineModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using CountFunction = std::function<int()>;
    using LineFunction = std::function<QString(int row)>;

    LineModel(CountFunction count, LineFunction line, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Tell the model what happened to the lines.
    void linesAppended();        // lines were added at the end (lines dropped from the front reset)
    void lineRemoved(int row);
    void linesReset();

private:
    CountFunction m_count;
    LineFunction m_line;
    int m_rows = 0;
};

} // namespace mervok::console
