#pragma once
// The command-use list: how often each command word list was used, shown in the administration
// window as a table and kept in the file Resources/UseCommands.txt.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

namespace mervok::commands {

struct CommandUse
{
    QString words;
    QString description;
    qint64 count = 0;
};

class CommandUseList : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum ColumnRole { WordsColumn, DescriptionColumn, CountColumn, ColumnCount };

    explicit CommandUseList(QObject *parent = nullptr);

    // The file name under the data folder.
    static QString relativePath();

    // One more use of the words: the row with exactly these words, or a new row with the description.
    void countCommandUse(const QString &words, const QString &description);

    const QList<CommandUse> &rows() const { return m_rows; }
    void clear();

    // Replaces the list by the rows of the file ("words=count" per line, empty descriptions).
    // A missing file leaves the list empty.
    void load(const QString &path);
    // Writes every row as "words=count"; with empty set the file is written without rows.
    bool save(const QString &path, bool empty = false, QString *error = nullptr) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CommandUse> m_rows;
    QHash<QString, int> m_rowOfWords;
};

} // namespace mervok::commands
