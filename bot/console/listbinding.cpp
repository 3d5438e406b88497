#include "listbinding.h"

#include "listeditor.h"

namespace mervok::console {

ListBinding::ListBinding(ListEditor *editor, Store store)
    : Binding(BindingKind::ListEditor, editor)
    , m_store(std::move(store))
{
    connect(editor, &ListEditor::changed, this, [this] {
        m_error.clear();
        const bool stored = !m_store || m_store(&m_error);
        emit edited(stored);
    });
}

void ListBinding::load()
{
    if (auto *editor = qobject_cast<ListEditor *>(control()))
        editor->reload();
}

} // namespace mervok::console
