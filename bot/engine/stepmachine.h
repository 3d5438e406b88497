#pragma once
// Offers a message of a user in a dialog to the step handlers of the features, in the fixed order
// of their owners, until one of them takes it.

#include <array>
#include <functional>
#include <vector>

#include <QString>

namespace mervok::engine {

// The owners of step handlers, in the order a message is offered to them.
enum class StepOwner : int {
    Help,
    Rules,
    AntiBotQuestion,
    Rooms,
    ProfileDeletion,
    ProfileEditing,
    UserCard,
    ModeratorSteps,
    PrivateMessageReply,
    Jokes,
    PaidServices,
    Referrer,
    News,
    Mail,
    Weddings,
    Shops,
    Games,
    Polls,
    Notes,
    UserSearch,
    Count
};

class StepMachine
{
public:
    // (UIN, current step, message text) -> true when the handler recognised the step and took the message.
    using StepHandler = std::function<bool(quint32 uin, const QString &step, const QString &text)>;
    // Runs first for every user in a dialog; what it did does not stop the chain.
    using RegistrationHandler = std::function<void(quint32 uin, const QString &text)>;
    // The user's step as it stands in his Users row now.
    using StepReader = std::function<QString(quint32 uin)>;

    // The step of a user in no dialog.
    static QString nil();

    // Handlers of one owner are offered the message in the order they were added.
    void addHandler(StepOwner owner, StepHandler handler);
    void setRegistrationHandler(RegistrationHandler handler);
    int handlerCount(StepOwner owner) const;

    // True when a handler took the message. The step is read again before each handler, so a
    // handler that moves the user to a later owner's step passes the message on to that owner.
    bool dispatch(quint32 uin, const QString &text, const StepReader &readStep) const;

private:
    std::array<std::vector<StepHandler>, static_cast<size_t>(StepOwner::Count)> m_handlers;
    RegistrationHandler m_registration;
};

} // namespace mervok::engine
