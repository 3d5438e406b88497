#pragma once
// A profile-bound or command-bound control: it shows one column of the current row of the
// Settings or Commands table and writes every edit into that row at once.

#include <functional>

#include "binding.h"

namespace mervok::store {
class Table;
}

namespace mervok::console {

class ColumnBinding : public Binding
{
    Q_OBJECT
public:
    // table is asked anew on every use: tables are reopened by upgrades and profile changes.
    ColumnBinding(BindingKind kind, QWidget *control, std::function<store::Table *()> table, const QString &column);

    QString column() const { return m_column; }
    void load() override;

private:
    void store();

    std::function<store::Table *()> m_table;
    QString m_column;
};

} // namespace mervok::console
