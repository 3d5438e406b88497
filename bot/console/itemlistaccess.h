#pragma once
// A list access over a QList of items kept by their owner, given how an item is shown and how it
// turns into the editor's values and back.

#include <functional>
#include <optional>

#include <QList>

#include "listaccess.h"

namespace mervok::console {

template<class T>
class ItemListAccess : public ListAccess
{
public:
    struct Format
    {
        QStringList headers;
        std::function<QStringList(const T &)> cells;
        std::function<QVariantList(const T &)> values;
        // Nothing when the values do not make an item.
        std::function<std::optional<T>(const QVariantList &)> item;
        int flagIndex = -1;
    };

    // list is asked anew on every use, so the owner may replace its list (a reload from file).
    ItemListAccess(std::function<QList<T> &()> list, Format format)
        : m_list(std::move(list))
        , m_format(std::move(format))
    {
    }

    QStringList headers() const override { return m_format.headers; }
    int count() const override { return int(m_list().size()); }
    QStringList cells(int row) const override { return m_format.cells(m_list().at(row)); }
    QVariantList values(int row) const override { return m_format.values(m_list().at(row)); }
    bool insert(int row, const QVariantList &values) override
    {
        const std::optional<T> item = m_format.item(values);
        if (!item)
            return false;
        m_list().insert(qBound(0, row, count()), *item);
        return true;
    }
    bool replace(int row, const QVariantList &values) override
    {
        const std::optional<T> item = m_format.item(values);
        if (!item || row < 0 || row >= count())
            return false;
        m_list()[row] = *item;
        return true;
    }
    void remove(int row) override
    {
        if (row >= 0 && row < count())
            m_list().removeAt(row);
    }
    void move(int from, int to) override
    {
        if (from >= 0 && from < count() && to >= 0 && to < count())
            m_list().move(from, to);
    }
    void clear() override { m_list().clear(); }
    int flagIndex() const override { return m_format.flagIndex; }

private:
    std::function<QList<T> &()> m_list;
    Format m_format;
};

} // namespace mervok::console
