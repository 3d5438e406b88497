#pragma once
// The dialog steps of the users: registers the step handler of each owning feature at its place
// in the pipeline's dialog stage, and hands it the user's step as it stands at that moment.

#include <functional>

#include <QString>

namespace mervok::engine {

class Engine;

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
};

class StepMachine
{
public:
    // (UIN, current step, message text) -> true when the handler recognised the step as its own
    // and took the message. A handler that declines may have changed the step; the next one sees
    // the new value.
    using StepHandler = std::function<bool(quint32 uin, const QString &step, const QString &text)>;
    // Runs first for every user in a dialog; what it did does not stop the chain.
    using RegistrationHandler = std::function<void(quint32 uin, const QString &text)>;

    // The step of a user in no dialog.
    static QString nil();

    // The owner's position in the engine's dialog stage.
    static int orderOf(StepOwner owner);

    // Handlers of one owner are offered the message in the order they were added. The step is
    // read from the user's row just before each handler; a user whose dialog has ended ("nil")
    // is offered to no further handler.
    static void addHandler(Engine &engine, StepOwner owner, const QString &name, StepHandler handler);
    static void setRegistrationHandler(Engine &engine, RegistrationHandler handler);
};

} // namespace mervok::engine
