#pragma once
// How a list editor reaches the list it edits, which the engine or a feature's service holds: the
// rows as the list shows them, the values its fields edit, and the operator's changes.

#include <QStringList>
#include <QVariantList>

namespace mervok::console {

class ListAccess
{
public:
    virtual ~ListAccess() = default;

    virtual QStringList headers() const = 0;
    virtual int count() const = 0;
    // The texts of the row's columns, as shown.
    virtual QStringList cells(int row) const = 0;
    // The row's values in the order of the editor's fields.
    virtual QVariantList values(int row) const = 0;
    // False (and nothing changed) when the values do not make a row.
    virtual bool insert(int row, const QVariantList &values) = 0;
    virtual bool replace(int row, const QVariantList &values) = 0;
    virtual void remove(int row) = 0;
    virtual void move(int from, int to) = 0;
    virtual void clear() = 0;
    // The index among the values of the row's enabled flag, shown as the row's check box; -1 when
    // the list has no flag.
    virtual int flagIndex() const { return -1; }
};

} // namespace mervok::console
