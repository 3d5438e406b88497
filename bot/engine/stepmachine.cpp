#include "bot/engine/stepmachine.h"

namespace mervok::engine {

QString StepMachine::nil()
{
    return QStringLiteral("nil");
}

void StepMachine::addHandler(StepOwner owner, StepHandler handler)
{
    if (owner == StepOwner::Count || !handler)
        return;
    m_handlers[static_cast<size_t>(owner)].push_back(std::move(handler));
}

void StepMachine::setRegistrationHandler(RegistrationHandler handler)
{
    m_registration = std::move(handler);
}

int StepMachine::handlerCount(StepOwner owner) const
{
    if (owner == StepOwner::Count)
        return 0;
    return int(m_handlers[static_cast<size_t>(owner)].size());
}

bool StepMachine::dispatch(quint32 uin, const QString &text, const StepReader &readStep) const
{
    if (readStep(uin) == nil())
        return false;
    if (m_registration)
        m_registration(uin, text);
    for (const auto &handlers : m_handlers) {
        for (const StepHandler &handler : handlers) {
            const QString step = readStep(uin);
            // A handler may have ended the dialog; "nil" belongs to no handler.
            if (step == nil())
                return false;
            if (handler(uin, step, text))
                return true;
        }
    }
    return false;
}

} // namespace mervok::engine
