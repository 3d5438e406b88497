#include "bot/engine/stepmachine.h"

#include "bot/engine/engine.h"
#include "bot/engine/message.h"

namespace mervok::engine {

QString StepMachine::nil()
{
    return QStringLiteral("nil");
}

int StepMachine::orderOf(StepOwner owner)
{
    // Owners sharing one place of the pipeline's list follow each other inside it.
    switch (owner) {
    case StepOwner::Help: return stepOrder::help;
    case StepOwner::Rules: return stepOrder::rules;
    case StepOwner::AntiBotQuestion: return stepOrder::abquestion;
    case StepOwner::Rooms: return stepOrder::roompsw;
    case StepOwner::ProfileDeletion: return stepOrder::delprofile;
    case StepOwner::ProfileEditing: return stepOrder::delprofile + 1;
    case StepOwner::UserCard: return stepOrder::msgreply;
    case StepOwner::ModeratorSteps: return stepOrder::msgreply + 1;
    case StepOwner::PrivateMessageReply: return stepOrder::msgreply + 2;
    case StepOwner::Jokes: return stepOrder::jokes;
    case StepOwner::PaidServices: return stepOrder::viewservices;
    case StepOwner::Referrer: return stepOrder::ref;
    case StepOwner::News: return stepOrder::news;
    case StepOwner::Mail: return stepOrder::mail;
    case StepOwner::Weddings: return stepOrder::wedd;
    case StepOwner::Shops: return stepOrder::shops;
    case StepOwner::Games: return stepOrder::browsegames;
    case StepOwner::Polls: return stepOrder::browsepolls;
    case StepOwner::Notes: return stepOrder::browsenotes;
    case StepOwner::UserSearch: return stepOrder::findusers;
    }
    return stepOrder::findusers + 1;
}

void StepMachine::addHandler(Engine &engine, StepOwner owner, const QString &name, StepHandler handler)
{
    if (!handler)
        return;
    engine.addStageHandler(Stage::DialogStep, orderOf(owner), name,
                           [&engine, handler = std::move(handler)](Message &m) {
                               const QString step = engine.users().stepOf(m.uin);
                               if (step.isEmpty() || step == nil())
                                   return false;
                               return handler(m.uin, step, m.text);
                           });
}

void StepMachine::setRegistrationHandler(Engine &engine, RegistrationHandler handler)
{
    if (!handler)
        return;
    engine.addStageHandler(Stage::RegistrationStep, 0, QStringLiteral("registration step"),
                           [handler = std::move(handler)](Message &m) {
                               handler(m.uin, m.text);
                               return false;
                           });
}

} // namespace mervok::engine
