#include "columnbinding.h"

#include "bot/store/table.h"
#include "controlvalue.h"

namespace mervok::console {

ColumnBinding::ColumnBinding(BindingKind kind, QWidget *control, std::function<store::Table *()> table,
                             const QString &column)
    : Binding(kind, control)
    , m_table(std::move(table))
    , m_column(column)
{
    ControlValue::onEdited(control, this, [this] { store(); });
}

void ColumnBinding::load()
{
    store::Table *t = m_table ? m_table() : nullptr;
    const bool usable = t && t->isOpen() && !t->eof() && t->hasColumn(m_column);
    if (QWidget *c = control()) {
        c->setEnabled(usable);
        ControlValue::write(c, usable ? t->value(m_column) : QVariant());
    }
}

void ColumnBinding::store()
{
    store::Table *t = m_table ? m_table() : nullptr;
    QWidget *c = control();
    if (!c || !t || !t->isOpen() || t->eof()) {
        emit edited(false);
        return;
    }
    emit edited(t->setValue(m_column, ControlValue::read(c)));
}

} // namespace mervok::console
