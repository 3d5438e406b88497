#include "binding.h"

namespace mervok::console {

Binding::Binding(BindingKind kind, QWidget *control)
    : QObject(control)
    , m_kind(kind)
    , m_control(control)
{
}

} // namespace mervok::console
