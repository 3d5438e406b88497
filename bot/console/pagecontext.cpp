#include "pagecontext.h"

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/database.h"
#include "columnbinding.h"
#include "listbinding.h"
#include "optionbinding.h"

namespace mervok::console {

QDateTime PageContext::now() const
{
    return engine ? engine->clock().now() : QDateTime::currentDateTime();
}

store::Table *PageContext::table(const QString &name) const
{
    return database ? database->table(name) : nullptr;
}

Binding *PageContext::bindProfile(QWidget *control, const QString &column)
{
    auto *b = new ColumnBinding(BindingKind::Profile, control, [this] { return table(QStringLiteral("Settings")); },
                                column);
    adopt(b);
    return b;
}

Binding *PageContext::bindCommand(QWidget *control, const QString &column)
{
    auto *b = new ColumnBinding(BindingKind::Command, control, [this] { return table(QStringLiteral("Commands")); },
                                column);
    adopt(b);
    return b;
}

Binding *PageContext::bindOption(QWidget *control, const QString &section, const QString &key)
{
    if (!options)
        return nullptr;
    auto *b = new OptionBinding(control, *options, section, key);
    adopt(b);
    return b;
}

Binding *PageContext::bindList(ListEditor *editor, std::function<bool(QString *error)> store)
{
    auto *b = new ListBinding(editor, std::move(store));
    adopt(b);
    return b;
}

void PageContext::adopt(Binding *binding)
{
    if (!binding)
        return;
    m_bindings.append(binding);
    binding->load();
}

void PageContext::reload(BindingKind kind)
{
    for (const auto &b : std::as_const(m_bindings))
        if (b && b->kind() == kind)
            b->load();
}

void PageContext::reloadAll()
{
    for (const auto &b : std::as_const(m_bindings))
        if (b)
            b->load();
}

QList<Binding *> PageContext::bindings() const
{
    QList<Binding *> out;
    for (const auto &b : m_bindings)
        if (b)
            out << b.data();
    return out;
}

} // namespace mervok::console
