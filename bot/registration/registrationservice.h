#pragma once
// Registration of a new chat user: the registration command (RegisterUser) and the stages that
// follow it, each a dialog step: the chat rules, the referrer, the anti-bot question and the
// step-by-step questions of "RegSteps.dat", then the completion (room entry, announcement).
//
// Depends on: bot/engine (engine, step machine, Settings.ini and list files, hooks), bot/users
// (user directory), bot/store (rows, step list); given by the application root: the command
// registry, the self-check probes and the pools' pending map (each may be null).

#include <QHash>
#include <QList>
#include <QString>

#include "bot/engine/service.h"
#include "bot/registration/antibotquestions.h"
#include "bot/store/regsteplist.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}
namespace mervok::diagnostics {
class DiagnosticsService;
}
namespace mervok::pools {
class PoolManager;
}

namespace mervok::registration {

class RegistrationService : public engine::Service
{
public:
    enum class Finished { None, Rules, Ref, AntiBot };

    // Texts of this feature that the operator cannot change.
    static QString nickLengthText(int minimum, int maximum);
    static QString nickTakenText() { return QStringLiteral("Данный ник уже занят."); }
    static QString cancelledText() { return QStringLiteral("Регистрация отменена."); }
    static QString referrerPaidText(quint32 newUin);
    static QString tooLongText(int maximum);
    static QString forbiddenValueText() { return QStringLiteral("Данное значение использовать нельзя"); }
    static QString sexRefusalText() { return QStringLiteral("Укажите правильно пол \"м\" или \"ж\""); }
    static QString registrationFailedText(quint32 uin);
    static QString userNotFoundText() { return QStringLiteral("Error [User Not Found]"); }
    static QString defaultRulesText() { return QStringLiteral("Заполните это поле правилами своего чата."); }
    static QString birthdayMarker() { return QStringLiteral("10.01.1890"); }
    // The sex choices, by the index of "DefSex".
    static QStringList sexChoices();

    RegistrationService(engine::Engine &engine, commands::CommandService *commands,
                        diagnostics::DiagnosticsService *diagnostics, pools::PoolManager *pools);

    QString name() const override { return QStringLiteral("registration"); }
    // Registers the command, the step handlers, the two list files and the self-check probes.
    void start(engine::Engine &engine) override;

    // RegisterUser (UIN, nickname): the registration command's work.
    void registerUser(quint32 uin, const QString &nick);
    // NextRegistrationStage: the next stage's message, with the step set. Empty when the
    // registration was completed on the way (Completion has sent its own text).
    QString nextRegistrationStage(quint32 uin, Finished finished);

    // The step handlers; each true when it took the message.
    bool rulesStep(quint32 uin, const QString &step, const QString &text);
    bool referrerStep(quint32 uin, const QString &step, const QString &text);
    bool antiBotStep(quint32 uin, const QString &step, const QString &text);
    // The registration step answer ("reg" n); true when the step was one of ours.
    bool registrationStep(quint32 uin, const QString &step, const QString &text);

    // The step-by-step questions, as the window edits them.
    const QList<store::RegStepList::Step> &steps() const { return m_steps; }
    void setSteps(const QList<store::RegStepList::Step> &steps) { m_steps = steps; }
    // The anti-bot questions, as the window edits them; "Сохранить" writes the file.
    AntiBotQuestions &questions() { return m_questions; }
    bool saveQuestions(QString *error = nullptr) const;
    QString questionsPath() const;
    QString stepsPath() const;

    // The carry text waiting for the user's next stage message.
    QString carryText(quint32 uin) const { return m_carry.value(uin); }

    // The default group and the rules text as registration takes them.
    QString defaultGroup();
    QString rulesText() const;

private:
    // Asking the next registration step from index first; empty when the registration completed.
    QString askStep(quint32 uin, int first);
    void complete(quint32 uin);
    QString drawQuestion(quint32 uin, const QString &carry);
    void addBirthdayLine(quint32 uin);
    void addToBotBlackList(quint32 uin);
    // The user's next message after this one waits for him; the message that answered is ended.
    void tookAnswer(quint32 uin) { m_answeredUin = uin; }

    engine::Engine &m_engine;
    commands::CommandService *m_commands;
    diagnostics::DiagnosticsService *m_diagnostics;
    pools::PoolManager *m_pools;
    QList<store::RegStepList::Step> m_steps = store::RegStepList::builtInSteps();
    AntiBotQuestions m_questions;
    QHash<quint32, QString> m_carry;
    quint32 m_answeredUin = 0;
};

} // namespace mervok::registration
