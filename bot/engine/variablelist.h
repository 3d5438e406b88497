#pragma once
// The operator's text variables ("Переменные"): names replaced by their values in every text the
// bot sends; kept in Resources/VarList.txt as name=value lines.

#include <QList>
#include <QString>

namespace mervok::engine {

struct Variable
{
    QString name;
    QString value;
};

class VariableList
{
public:
    static QString fileName() { return QStringLiteral("VarList.txt"); }

    QList<Variable> &rows() { return m_rows; }
    const QList<Variable> &rows() const { return m_rows; }

    // A missing file leaves the list unchanged.
    bool load(const QString &path);
    bool save(const QString &path) const;

    // Each variable in list order; replacement never searches what it has just inserted.
    QString apply(const QString &text) const;

private:
    QList<Variable> m_rows;
};

} // namespace mervok::engine
