#include "bot/engine/hooks.h"

namespace mervok::engine {

namespace hooks_detail {
void refuseSecondAnswer(const QString &question, const QString &first, const QString &second)
{
    qFatal("The question %s has an answer from %s already; %s may not replace it",
           qPrintable(question.isEmpty() ? QStringLiteral("(unnamed)") : question), qPrintable(first),
           qPrintable(second));
}
} // namespace hooks_detail

Hooks::Hooks()
{
#define MERVOK_NAME_QUESTION(member) member.setQuestion(#member)
    MERVOK_NAME_QUESTION(acceptOnPool);
    MERVOK_NAME_QUESTION(setUserPool);
    MERVOK_NAME_QUESTION(poolClient);
    MERVOK_NAME_QUESTION(clientByUin);
    MERVOK_NAME_QUESTION(firstPoolUin);
    MERVOK_NAME_QUESTION(anyAccountOnline);
    MERVOK_NAME_QUESTION(advertAppendMode);
    MERVOK_NAME_QUESTION(pickAdvert);
    MERVOK_NAME_QUESTION(advertVariableMode);
    MERVOK_NAME_QUESTION(applyAdvertVariable);
    MERVOK_NAME_QUESTION(matchCommandWord);
    MERVOK_NAME_QUESTION(countCommandUse);
    MERVOK_NAME_QUESTION(runChatScript);
    MERVOK_NAME_QUESTION(applyWordFilter);
    MERVOK_NAME_QUESTION(filterModuleExists);
    MERVOK_NAME_QUESTION(runFilterModule);
    MERVOK_NAME_QUESTION(expandUserCard);
    MERVOK_NAME_QUESTION(pluginsLoaded);
    MERVOK_NAME_QUESTION(playSound);
    MERVOK_NAME_QUESTION(askToConnect);
    MERVOK_NAME_QUESTION(enterChatAfterRegistration);
    MERVOK_NAME_QUESTION(birthdayServiceOn);
    MERVOK_NAME_QUESTION(queueChatLine);
    MERVOK_NAME_QUESTION(banUser);
    MERVOK_NAME_QUESTION(addToBlackList);
    MERVOK_NAME_QUESTION(systemKick);
#undef MERVOK_NAME_QUESTION
}

} // namespace mervok::engine
