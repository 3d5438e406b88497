#pragma once
// The questions the pipeline and delivery ask of the features that know the answer: is this
// sender black- or white-listed or banned for a while, which account serves a user, is this text
// a flood, which advert goes with it, how is it filtered. An unanswered question gives the answer
// noted beside it, which is what the bot does while no feature answers it.
//
// A question only one feature may answer is an Answer: a second answerer is refused loudly (the
// program stops with both names), so two features never silently replace each other. A question
// that several features answer keeps all of them and combines their verdicts (AnyOf, FirstOf).

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QString>

namespace mervok::icq {
class IcqClient;
}

namespace mervok::engine {

struct Message;

namespace hooks_detail {
[[noreturn]] void refuseSecondAnswer(const QString &question, const QString &first, const QString &second);
}

template<class Signature>
class Answer;

template<class R, class... Args>
class Answer<R(Args...)>
{
public:
    using Function = std::function<R(Args...)>;

    // Installs owner's answer. A second owner while one answers is a wiring fault: it stops the
    // program. reset() first when an answer is meant to be replaced.
    void set(const QString &owner, Function fn)
    {
        if (m_fn && fn)
            hooks_detail::refuseSecondAnswer(m_question, m_owner, owner);
        m_fn = std::move(fn);
        m_owner = m_fn ? owner : QString();
    }
    Answer &operator=(Function fn)
    {
        set(QStringLiteral("(unnamed)"), std::move(fn));
        return *this;
    }
    Answer &operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }
    void reset()
    {
        m_fn = nullptr;
        m_owner.clear();
    }
    explicit operator bool() const { return bool(m_fn); }
    R operator()(Args... args) const { return m_fn(std::forward<Args>(args)...); }
    QString owner() const { return m_owner; }
    void setQuestion(const char *question) { m_question = QString::fromLatin1(question); }

private:
    Function m_fn;
    QString m_owner;
    QString m_question;
};

// A yes-or-no question several features answer: yes when any of them says yes.
template<class... Args>
class AnyOf
{
public:
    using Function = std::function<bool(Args...)>;
    void add(const QString &owner, Function fn) { m_answers.push_back({owner, std::move(fn)}); }
    void remove(const QString &owner)
    {
        std::erase_if(m_answers, [&owner](const auto &a) { return a.first == owner; });
    }
    explicit operator bool() const { return !m_answers.empty(); }
    bool operator()(Args... args) const
    {
        for (const auto &answer : m_answers) {
            if (answer.second(args...))
                return true;
        }
        return false;
    }

private:
    std::vector<std::pair<QString, Function>> m_answers;
};

// A question several features may answer with a value: the first answer given, in the order they
// were added; none when nobody has one.
template<class T, class... Args>
class FirstOf
{
public:
    using Function = std::function<std::optional<T>(Args...)>;
    void add(const QString &owner, Function fn) { m_answers.push_back({owner, std::move(fn)}); }
    void remove(const QString &owner)
    {
        std::erase_if(m_answers, [&owner](const auto &a) { return a.first == owner; });
    }
    explicit operator bool() const { return !m_answers.empty(); }
    std::optional<T> operator()(Args... args) const
    {
        for (const auto &answer : m_answers) {
            if (std::optional<T> value = answer.second(args...))
                return value;
        }
        return std::nullopt;
    }

private:
    std::vector<std::pair<QString, Function>> m_answers;
};

// A sender banned for a while: what he is told instead of an answer.
struct TemporaryBan
{
    QString text;
};

struct Hooks
{
    Hooks();

    // Account pools. Unset: every sender is accepted; the engine's default client serves everyone.
    Answer<bool(quint32 uin)> acceptOnPool;
    Answer<void(quint32 uin, quint32 accountUin)> setUserPool;
    Answer<icq::IcqClient *(quint32 uin)> poolClient;         // GetPoolClient
    Answer<icq::IcqClient *(quint32 accountUin)> clientByUin; // a pool found by its UIN
    // The UIN of the first account pool, to which the test window ties its users. Unset or 0: the
    // account GetPoolClient gives the test user.
    Answer<quint32()> firstPoolUin;
    // Whether any account is logged in. Unset: the default client's login.
    Answer<bool()> anyAccountOnline;

    // Is the sender on a black list, on a white list, banned for a while? Each list that a feature
    // keeps answers for itself. None: nobody is black- or white-listed, nobody banned.
    AnyOf<quint32> isBlackListed;
    AnyOf<quint32> isWhiteListed;
    FirstOf<TemporaryBan, quint32> temporaryBan;

    // Anti-flood: EnsureFloodEntry, IsFlood and StampFloodEntry in one; true = flood, drop the
    // message. None: anti-flood is off.
    AnyOf<Message &> floodCheck;

    // Adverts. Unset: no advert mode is chosen.
    Answer<bool()> advertAppendMode; // random advert after a separator
    Answer<QString()> pickAdvert;
    Answer<bool()> advertVariableMode; // the advert variable in every text
    Answer<QString(const QString &text, quint32 uin)> applyAdvertVariable;

    // Command words. Unset: no auto-reply matches, nothing is counted.
    Answer<QString(const QString &words, const QString &text)> matchCommandWord;
    Answer<void(const QString &words, const QString &source)> countCommandUse;
    Answer<void(quint32 uin, const QString &text, const QString &file)> runChatScript;

    // Word filter and filter module. Unset: the text passes unchanged; no module.
    Answer<QString(const QString &text, quint32 uin)> applyWordFilter;
    Answer<bool()> filterModuleExists;
    Answer<QString(const QString &text)> runFilterModule;

    // User cards. Unset: SendUserText fills the own-card placeholders (UserCard::expandOwn).
    Answer<QString(quint32 uin, const QString &text)> expandUserCard;

    // Plug-ins. Unset: none loaded.
    Answer<bool()> pluginsLoaded;

    // Sounds of the Sounds folder. Unset: silent.
    Answer<void(const QString &file)> playSound;

    // The console's question when a text finds its account offline (Delivery::connectQuestion).
    // Unset: the text is dropped.
    Answer<void(quint32 accountUin)> askToConnect;

    // Registration finished its questions: the new user enters the default room (the rooms
    // feature decides which). Unset: nothing happens.
    Answer<void(quint32 uin)> enterChatAfterRegistration;
    // The birthday service's switch. Unset: on, the service's default.
    Answer<bool()> birthdayServiceOn;
    // Chat traffic: a chat line for a logged-in account is handed here instead of being sent at
    // once, so lines waiting for the same recipient can share one message. Unset: sent at once.
    Answer<void(icq::IcqClient *account, quint32 uin, const QString &text)> queueChatLine;

    // Penalties a feature imposes by itself (anti-flood): a ban of days (0 = permanent) with its
    // reason and issuer, the sender put on the bot's black list, a kick by the system (no moderator,
    // no texts). The moderation feature answers them; unset, the penalising feature writes the
    // Users row, the temporary ban file and the profile's black list itself.
    Answer<void(quint32 uin, int days, const QString &reason, const QString &issuer)> banUser;
    Answer<void(quint32 uin)> addToBlackList;
    Answer<void(quint32 uin)> systemKick;
};

} // namespace mervok::engine
