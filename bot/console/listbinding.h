#pragma once
// A list editor bound to its list: it shows the list again when the list may have changed, and
// stores the list when its owner says so. Most lists are written by the list-file registry at
// shutdown and by "Сохранить изменения", so a change only reaches the list; a list whose owner
// writes it after every change gets a store function.

#include <functional>

#include "binding.h"

namespace mervok::console {

class ListEditor;

class ListBinding : public Binding
{
    Q_OBJECT
public:
    // store writes the list after every change; false with the reason when it could not.
    using Store = std::function<bool(QString *error)>;

    ListBinding(ListEditor *editor, Store store = {});

    void load() override;
    // The reason the last store failed, empty when it did not.
    QString lastError() const { return m_error; }

private:
    Store m_store;
    QString m_error;
};

} // namespace mervok::console
