#pragma once
// The single-answer seams of the pipeline and of delivery: questions the engine asks of the Parts
// that own the answer (lists, pools, filters, adverts). An unset hook gives the answer noted
// beside it, which is what the bot does while that feature is not there.

#include <functional>

#include <QString>

namespace mervok::icq {
class IcqClient;
}

namespace mervok::engine {

struct Message;

struct Hooks
{
    // Account pools. Unset: every sender is accepted; the engine's default client serves everyone.
    std::function<bool(quint32 uin)> acceptOnPool;
    std::function<void(quint32 uin, quint32 accountUin)> setUserPool;
    std::function<icq::IcqClient *(quint32 uin)> poolClient;         // GetPoolClient
    std::function<icq::IcqClient *(quint32 accountUin)> clientByUin; // a pool found by its UIN
    // The UIN of the first account pool, to which the test window ties its users. Unset or 0: the
    // account GetPoolClient gives the test user.
    std::function<quint32()> firstPoolUin;

    // Black, white and ban lists. Unset: nobody is black- or white-listed, no temporary ban.
    std::function<bool(quint32 uin)> isBlackListed;
    std::function<bool(quint32 uin)> isWhiteListed;
    std::function<QString(quint32 uin)> temporaryBanText; // "false" when not banned

    // Anti-flood: EnsureFloodEntry, IsFlood and StampFloodEntry in one; true = flood, drop the
    // message. Unset: anti-flood is off.
    std::function<bool(Message &message)> floodCheck;

    // Adverts. Unset: no advert mode is chosen.
    std::function<bool()> advertAppendMode;                  // random advert after a separator
    std::function<QString()> pickAdvert;
    std::function<bool()> advertVariableMode;                // the advert variable in every text
    std::function<QString(const QString &text, quint32 uin)> applyAdvertVariable;

    // Command words. Unset: no auto-reply matches, nothing is counted.
    std::function<QString(const QString &words, const QString &text)> matchCommandWord;
    std::function<void(const QString &words, const QString &source)> countCommandUse;
    std::function<void(quint32 uin, const QString &text, const QString &file)> runChatScript;

    // Word filter and filter module. Unset: the text passes unchanged; no module.
    std::function<QString(const QString &text, quint32 uin)> applyWordFilter;
    std::function<bool()> filterModuleExists;
    std::function<QString(const QString &text)> runFilterModule;

    // User cards. Unset: SendUserText fills the own-card placeholders (UserCard::expandOwn).
    std::function<QString(quint32 uin, const QString &text)> expandUserCard;

    // Plug-ins. Unset: none loaded.
    std::function<bool()> pluginsLoaded;

    // Sounds of the Sounds folder. Unset: silent.
    std::function<void(const QString &file)> playSound;

    // The console's question when a text finds its account offline (Delivery::connectQuestion).
    // Unset: the text is dropped.
    std::function<void(quint32 accountUin)> askToConnect;

    // Chat traffic: a chat line for a logged-in account is handed here instead of being sent at
    // once, so lines waiting for the same recipient can share one message. Unset: sent at once.
    std::function<void(icq::IcqClient *account, quint32 uin, const QString &text)> queueChatLine;

    // A feature's console option set by a scripted run ("#set NAME VALUE"): false when the name is
    // not the feature's; refusal says why a value was not taken. Unset: only the engine's options.
    std::function<bool(const QString &name, const QString &value, QString *refusal)> setScriptedOption;

    // Registration: a user has just completed it. Unset: nothing more happens.
    std::function<void(quint32 uin)> enterChatAfterRegistration;
};

} // namespace mervok::engine
