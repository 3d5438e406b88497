#include "bot/registration/registrationservice.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "bot/commands/commandservice.h"
#include "bot/diagnostics/diagnosticsservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/configfile.h"
#include "bot/engine/message.h"
#include "bot/engine/statistics.h"
#include "bot/engine/stepmachine.h"
#include "bot/icq/icqclient.h"
#include "bot/pools/poolmanager.h"
#include "bot/store/listfiles.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

namespace mervok::registration {

using store::Settings;
using store::Users;
namespace keys = store::ini::Registration;

namespace {

const QString kRules = QStringLiteral("rules");
const QString kRef = QStringLiteral("ref");
const QString kAntiBot = QStringLiteral("abquestion");
const QString kReg = QStringLiteral("reg");
const QString kRegBeforeFirst = QStringLiteral("reg-1");

const store::SettingsIni &settingsOf(engine::Engine &engine)
{
    return engine.configFile().settings();
}

QString textOr(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

// "abquestion" n "=" k; false when the numbers cannot be read.
bool parseAntiBotStep(const QString &step, int &question, int &wrong)
{
    if (!step.startsWith(kAntiBot))
        return false;
    const QString data = step.mid(kAntiBot.size());
    const qsizetype eq = data.indexOf(u'=');
    if (eq < 0)
        return false;
    bool okQuestion = false, okWrong = false;
    question = data.left(eq).toInt(&okQuestion);
    wrong = data.mid(eq + 1).toInt(&okWrong);
    return okQuestion && okWrong && question >= 0 && wrong >= 0;
}

} // namespace

QString RegistrationService::nickLengthText(int minimum, int maximum)
{
    return QStringLiteral("Длина ника должна быть от ") + QString::number(minimum) + QStringLiteral(" до ") +
           QString::number(maximum) + QStringLiteral(" символов.");
}

QString RegistrationService::referrerPaidText(quint32 newUin)
{
    return QStringLiteral("Вам были зачислены поинты за реферала: ") + QString::number(newUin);
}

QString RegistrationService::tooLongText(int maximum)
{
    return QStringLiteral("Максимальная длина сохраняемого текста равна ") + QString::number(maximum) + u'.';
}

QString RegistrationService::registrationFailedText(quint32 uin)
{
    return QStringLiteral("Не удалось зарегистрироваться пользователю ") + QString::number(uin);
}

QStringList RegistrationService::sexChoices()
{
    return {QStringLiteral("Мужской"), QStringLiteral("Женский"), QStringLiteral("Не указан")};
}

RegistrationService::RegistrationService(engine::Engine &engine, commands::CommandService *commands,
                                         diagnostics::DiagnosticsService *diagnostics, pools::PoolManager *pools)
    : m_engine(engine), m_commands(commands), m_diagnostics(diagnostics), m_pools(pools)
{
}

QString RegistrationService::questionsPath() const
{
    return m_engine.dataPath(QStringLiteral("Resources/") + QLatin1String(AntiBotQuestions::kFileName));
}

QString RegistrationService::stepsPath() const
{
    return m_engine.dataPath(QStringLiteral("Resources/") + QLatin1String(store::RegStepList::kFileName));
}

bool RegistrationService::saveQuestions(QString *error) const
{
    QDir().mkpath(QFileInfo(questionsPath()).absolutePath());
    return m_questions.save(questionsPath(), error);
}

void RegistrationService::start(engine::Engine &engine)
{
    store::ListFiles &files = engine.listFiles();
    files.add({QString::fromLatin1(store::RegStepList::kFileName), QStringLiteral("Resources"),
               [this](const QString &path) {
                   m_steps = store::RegStepList::read(path);
                   return true;
               },
               [this](const QString &path) { return store::RegStepList::write(path, m_steps); },
               [this] { m_steps = store::RegStepList::builtInSteps(); },
               [this] { return store::RegStepList::shouldWrite(m_steps); }});
    files.loadFile(QString::fromLatin1(store::RegStepList::kFileName));
    // The questions change only through the editor's "Сохранить", which writes the file itself.
    m_questions.load(questionsPath());

    if (m_commands) {
        m_commands->registry().add(commands::Command::Registration,
                                 [this](engine::Engine &, const commands::CommandRequest &request) {
                                     registerUser(request.uin, request.parameter);
                                 });
    }

    using engine::StepMachine;
    using engine::StepOwner;
    StepMachine::setRegistrationHandler(engine, [this](quint32 uin, const QString &text) {
        m_answeredUin = 0;
        registrationStep(uin, m_engine.users().stepOf(uin), text);
    });
    // The answer to a registration question ends there: passed on, it would reach the commands
    // and the chat (a "you are not in a room" notice for every answer, or the last answer
    // relayed to the room the user has just entered).
    engine.addStageHandler(engine::Stage::DialogStep, 0, QStringLiteral("registration answer"),
                           [this](engine::Message &m) {
                               const bool took = m_answeredUin != 0 && m_answeredUin == m.uin;
                               m_answeredUin = 0;
                               return took;
                           });
    StepMachine::addHandler(
        engine, StepOwner::Rules, QStringLiteral("rules"),
        [this](quint32 uin, const QString &step, const QString &text) { return rulesStep(uin, step, text); });
    StepMachine::addHandler(
        engine, StepOwner::AntiBotQuestion, QStringLiteral("abquestion"),
        [this](quint32 uin, const QString &step, const QString &text) { return antiBotStep(uin, step, text); });
    StepMachine::addHandler(
        engine, StepOwner::Referrer, QStringLiteral("ref"),
        [this](quint32 uin, const QString &step, const QString &text) { return referrerStep(uin, step, text); });

    if (m_diagnostics) {
        diagnostics::SelfCheckProbes &probes = m_diagnostics->probes();
        probes.allAntiBotQuestionsOff = [this] {
            return settingsOf(m_engine).boolValue(keys::AntiBotProtect) && m_questions.allDisabled();
        };
        probes.rulesShownButEmpty = [this] {
            return settingsOf(m_engine).boolValue(keys::ShowRulesOnReg) && rulesText().trimmed().isEmpty();
        };
        probes.stepRegistrationListEmpty = [this] {
            return settingsOf(m_engine).boolValue(keys::StepReg) && m_steps.isEmpty();
        };
        probes.registrationFields =
            [this](bool autoFix) -> std::optional<diagnostics::SelfCheckProbes::RegistrationFields> {
            if (!settingsOf(m_engine).boolValue(keys::StepReg) || m_steps.isEmpty())
                return std::nullopt;
            diagnostics::SelfCheckProbes::RegistrationFields fields;
            fields.everyRowHasEmptyCell = true;
            fields.allSwitchedOff = true;
            for (const auto &s : m_steps) {
                if (!s.field.isEmpty() && s.maximum > 0 && !s.savedMessage.isEmpty() && !s.errorMessage.isEmpty() &&
                    !s.defaultValue.isEmpty())
                    fields.everyRowHasEmptyCell = false;
                if (s.enabled)
                    fields.allSwitchedOff = false;
            }
            if (autoFix && fields.allSwitchedOff)
                m_steps.first().enabled = true;
            return fields;
        };
    }
}

QString RegistrationService::rulesText() const
{
    const QString path = m_engine.dataPath(QStringLiteral("Resources/Rules.txt"));
    if (!QFileInfo::exists(path))
        return defaultRulesText();
    return store::readTextFile(path).value_or(QString());
}

QString RegistrationService::defaultGroup()
{
    // The main window's choice is the position "DefGroup" in the groups by table order.
    const int chosen = settingsOf(m_engine).intValue(keys::DefGroup);
    const QVariantList groups = m_engine.rows(store::TableId::Groups).list(store::Groups::GName);
    if (chosen >= 0 && chosen < groups.size() && !groups.at(chosen).toString().isEmpty())
        return groups.at(chosen).toString();
    const QString profileGroup = m_engine.profileText(Settings::DefaultGroup);
    return textOr(profileGroup, QStringLiteral("Пользователи"));
}

void RegistrationService::registerUser(quint32 uin, const QString &nick)
{
    users::UserDirectory &users = m_engine.users();
    const engine::ConsoleOptions &console = m_engine.consoleOptions();
    if (users.exists(uin)) {
        m_engine.sendConfiguredText(m_engine.profileText(Settings::sNoNeedReg), uin);
        return;
    }
    if (nick.isEmpty()) {
        m_engine.sendToUser(uin, console.emptyNickReply);
        m_engine.setJustRegistered();
        return;
    }
    const int minimum = int(m_engine.profileInt(Settings::Nicknamemin));
    const int maximum = int(m_engine.profileInt(Settings::Nicknamemax));
    if (nick.size() < minimum || nick.size() > maximum) {
        m_engine.sendToUser(uin, nickLengthText(minimum, maximum));
        return;
    }
    if (console.refuseDuplicateNicks && users.nickTaken(nick, console.duplicateNicksCaseSensitive)) {
        m_engine.sendToUser(uin, nickTakenText());
        return;
    }
    if (store::splitLines(m_engine.profileText(Settings::AbortNicknames)).contains(nick)) {
        m_engine.sendConfiguredText(m_engine.profileText(Settings::sNickDont), uin);
        return;
    }

    try {
        m_engine.statistics().addNewUser();
        const store::SettingsIni &ini = settingsOf(m_engine);
        const int id = users.nextId();
        users.setLastAssignedId(id - 1);
        const QStringList sexes = sexChoices();
        const int sex = ini.intValue(keys::DefSex);
        const QDate today = m_engine.clock().now().date();
        // The serving account the pools chose when the user first wrote.
        const quint32 pool = m_pools ? m_pools->takePendingPool(uin) : 0;

        const store::Values values = {
            {Users::ID, id},
            {Users::UIN, qlonglong(uin)},
            {Users::Nick, nick},
            {Users::Room, -1},
            {Users::Group, defaultGroup()},
            {Users::age, ini.intValue(keys::DefAge)},
            {Users::Sex, sex >= 0 && sex < sexes.size() ? sexes.at(sex) : QStringLiteral("Не указан")},
            {Users::City, textOr(ini.value(keys::DefCity), QStringLiteral("Не указан"))},
            {Users::level, ini.intValue(keys::DefLevel)},
            {Users::Rate, ini.intValue(keys::DefRate)},
            {Users::points, ini.intValue(keys::DefPoints)},
            {Users::Ban, false},
            {Users::Additional, textOr(ini.value(keys::DefAdditional), QStringLiteral("Не указано"))},
            {Users::lastRoom, -1},
            {Users::lastOnline, today},
            {Users::RegDate, today},
            {Users::asvip, false},
            {Users::lastmsg, QStringLiteral("-")},
            {Users::canBan, false},
            {Users::canKick, false},
            {Users::canNews, false},
            {Users::canPrivateAccess, false},
            {Users::canHideMode, false},
            {Users::canEditUserInfo, false},
            {Users::canChangeComands, false},
            {Users::canEditBotInfo, false},
            {Users::canChangeStatusICQ, false},
            {Users::canCreateRoom, false},
            {Users::canEditRoom, false},
            {Users::canDeleteRoom, false},
            {Users::canEditRules, false},
            {Users::canSymbolsOnNick, false},
            {Users::canNoADS, false},
            {Users::Mute, false},
            {Users::canAddJokes, true},
            {Users::step, engine::StepMachine::nil()},
            {Users::username, textOr(ini.value(keys::DefName), QStringLiteral("-"))},
            {Users::usersurname, textOr(ini.value(keys::DefSurname), QStringLiteral("-"))},
            {Users::url, textOr(ini.value(keys::DefSite), QStringLiteral("Нет"))},
            {Users::OnlineTime, 0},
            {Users::profession, QStringLiteral("-")},
            {Users::Salary, 0},
            {Users::BanReason, QStringLiteral("Не указана")},
            {Users::Maritalstatus, 2},
            {Users::spouse, 0},
            {Users::canWedding, false},
            {Users::lastJoke, 0},
            {Users::jokeCategory, QStringLiteral("Без категории")},
            {Users::nickhistory, QStringLiteral("nil")},
            {Users::canDeleteFromChat, false},
            {Users::canEditNews, false},
            {Users::canDelNews, false},
            {Users::canViewOwnerProfile, false},
            {Users::canViewStat, false},
            {Users::HideMode, false},
            {Users::BDate, QDate(1900, 1, 1)},
            {Users::ParentICQ, qlonglong(pool)},
            {Users::MsgCount, 0},
            {Users::MsgHighPrioritet, false},
            {Users::canWatchUsers, false},
        };
        if (!users.rows().append(values).isValid()) {
            m_engine.addError(engine::errorKind::command, registrationFailedText(uin));
            return;
        }
        const bool birthdays = !m_engine.hooks().birthdayServiceOn || m_engine.hooks().birthdayServiceOn();
        if (birthdays)
            addBirthdayLine(uin);
        if (ini.boolValue(keys::AddNewUserToUINCL)) {
            if (icq::IcqClient *account = m_engine.poolClient(uin))
                account->addContact(uin);
        }
        m_carry[uin] = m_engine.profileText(Settings::sReg);
        const QString text = nextRegistrationStage(uin, Finished::None);
        if (!text.isEmpty())
            m_engine.sendConfiguredText(text, uin);
    } catch (...) {
        m_engine.addError(engine::errorKind::command, registrationFailedText(uin));
    }
}

void RegistrationService::addBirthdayLine(quint32 uin)
{
    const QString path = m_engine.dataPath(QStringLiteral("Resources/Birthdays.txt"));
    const QString prefix = QString::number(uin) + u'=';
    QStringList lines = store::readTextLines(path);
    // A line left behind by an earlier row of the same UIN is replaced, not doubled.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(prefix); }),
                lines.end());
    lines.append(prefix + birthdayMarker());
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!store::writeTextLinesAtomic(path, lines))
        m_engine.addError(engine::errorKind::command, registrationFailedText(uin));
}

QString RegistrationService::drawQuestion(quint32 uin, const QString &carry)
{
    if (m_questions.size() == 0)
        return {};
    if (!m_engine.users().exists(uin))
        return userNotFoundText();
    const std::optional<int> drawn = m_questions.draw();
    if (!drawn)
        return {};
    m_engine.users().setStep(uin, kAntiBot + QString::number(*drawn) + QStringLiteral("=0"));
    return carry + m_questions.questions().at(*drawn).text;
}

QString RegistrationService::nextRegistrationStage(quint32 uin, Finished finished)
{
    const store::SettingsIni &ini = settingsOf(m_engine);
    users::UserDirectory &users = m_engine.users();
    const QString carry = m_carry.value(uin);

    if (finished == Finished::None && ini.boolValue(keys::ShowRulesOnReg)) {
        users.setStep(uin, kRules);
        m_carry[uin] = ini.value(keys::RulesPreffix);
        return carry + QStringLiteral("\n\n") + rulesText() + QStringLiteral("\n\n") + ini.value(keys::RulesQuery);
    }
    if ((finished == Finished::None || finished == Finished::Rules) && ini.boolValue(keys::UseRef)) {
        users.setStep(uin, kRef);
        m_carry[uin] = ini.value(keys::RefPreffix);
        const QString question =
            textOr(ini.value(store::ini::Ref::Message), QString::fromUtf8(store::ini::Ref::Message.defaultValue));
        return carry + u'\n' + question;
    }
    if (finished != Finished::AntiBot && ini.boolValue(keys::AntiBotProtect)) {
        const QString question = drawQuestion(uin, carry);
        if (!question.isEmpty()) {
            m_carry[uin] = ini.value(keys::AntiBotPreffix);
            return question;
        }
    }
    if (ini.boolValue(keys::StepReg)) {
        const QString step = users.stepOf(uin);
        int first = 0;
        if (step.startsWith(kReg) && step != kRegBeforeFirst) {
            bool ok = false;
            const int current = step.mid(kReg.size()).toInt(&ok);
            first = ok && current >= 0 ? current + 1 : 0;
        }
        return askStep(uin, first);
    }
    m_carry.remove(uin);
    users.setStep(uin, engine::StepMachine::nil());
    return m_engine.profileText(Settings::sRegFullComplete);
}

QString RegistrationService::askStep(quint32 uin, int first)
{
    for (int j = qMax(first, 0); j < m_steps.size(); ++j) {
        const store::RegStepList::Step &step = m_steps.at(j);
        if (!step.enabled)
            continue;
        const QString text = m_carry.value(uin) + step.question;
        m_carry[uin] = step.savedMessage;
        m_engine.users().setStep(uin, kReg + QString::number(j));
        return text;
    }
    complete(uin);
    return {};
}

void RegistrationService::complete(quint32 uin)
{
    users::UserDirectory &users = m_engine.users();
    m_engine.setProfileValue(Settings::lastID, users.lastAssignedId() + 1);
    users.setStep(uin, engine::StepMachine::nil());
    m_carry.remove(uin);
    m_engine.sendConfiguredText(m_engine.profileText(Settings::sRegFullComplete), uin);

    const engine::ConsoleOptions &console = m_engine.consoleOptions();
    if (console.autoEnterRoom && m_engine.hooks().enterChatAfterRegistration)
        m_engine.hooks().enterChatAfterRegistration(uin);
    if (console.announceNewUser) {
        const QString name = users.formatUserName(uin);
        const QString text = console.newUserTemplate.isEmpty()
                                 ? QStringLiteral("У нас новенький - ") + name
                                 : QString(console.newUserTemplate).replace(QStringLiteral("%s"), name);
        const QList<quint32> online = m_engine.onlineList(); // a send may change the list
        for (quint32 other : online) {
            if (other != uin)
                m_engine.sendToUser(other, text);
        }
    }
}

bool RegistrationService::rulesStep(quint32 uin, const QString &step, const QString &text)
{
    if (step != kRules)
        return false;
    const store::SettingsIni &ini = settingsOf(m_engine);
    const QString answer = text.toLower();
    if (answer == ini.value(keys::RulesAgree).toLower()) {
        const QString next = nextRegistrationStage(uin, Finished::Rules);
        if (!next.isEmpty())
            m_engine.sendConfiguredText(next, uin);
    } else if (answer == ini.value(keys::RulesDisAgree).toLower()) {
        m_engine.users().deleteUser(uin);
        m_carry.remove(uin);
        m_engine.sendToUser(uin, cancelledText());
    } else {
        m_engine.sendToUser(uin, ini.value(keys::RulesQuery));
    }
    return true;
}

bool RegistrationService::referrerStep(quint32 uin, const QString &step, const QString &text)
{
    const store::SettingsIni &ini = settingsOf(m_engine);
    if (step != kRef || !ini.boolValue(keys::UseRef))
        return false;
    const QString answer = text.trimmed();
    bool isNumber = false;
    const quint32 referrer = answer.toUInt(&isNumber);
    // An answer that is no number names nobody: no points, and the registration goes on.
    if (answer.toLower() != ini.value(keys::RefSkip).toLower() && isNumber && referrer != uin && referrer != 0) {
        store::Rows &rows = m_engine.users().rows();
        const store::Row row = rows.read(users::UserDirectory::byUin(referrer), {Users::points});
        if (row) {
            const qlonglong points =
                row.integer(Users::points) + settingsOf(m_engine).intValue(store::ini::Ref::Points);
            if (m_engine.users().update(referrer, {{Users::points, points}}))
                m_engine.sendToUser(referrer, referrerPaidText(uin));
        }
    }
    const QString next = nextRegistrationStage(uin, Finished::Ref);
    if (!next.isEmpty())
        m_engine.sendConfiguredText(next, uin);
    return true;
}

void RegistrationService::addToBotBlackList(quint32 uin)
{
    QStringList lines = store::splitLines(m_engine.profileText(Settings::BlackList));
    const QString line = QString::number(uin);
    if (lines.contains(line))
        return;
    lines.removeAll(QString());
    lines.append(line);
    m_engine.setProfileValue(Settings::BlackList, lines.join(QStringLiteral("\r\n")));
}

bool RegistrationService::antiBotStep(quint32 uin, const QString &step, const QString &text)
{
    int question = 0, wrong = 0;
    if (!parseAntiBotStep(step, question, wrong))
        return false;
    const engine::ConsoleOptions &console = m_engine.consoleOptions();
    users::UserDirectory &users = m_engine.users();
    if (wrong >= console.antiBotAttempts) {
        if (console.antiBotBan)
            users.update(uin, {{Users::Ban, true}});
        if (console.antiBotBlackList)
            addToBotBlackList(uin);
        if (console.antiBotSendLimitText)
            m_engine.sendToUser(uin, console.antiBotLimitText);
        if (console.antiBotDeleteUser) {
            users.deleteUser(uin);
            m_carry.remove(uin);
            return true;
        }
    }
    if (m_questions.isRightAnswer(text, question)) {
        users.setStep(uin, kRegBeforeFirst);
        const QString next = nextRegistrationStage(uin, Finished::AntiBot);
        if (!next.isEmpty())
            m_engine.sendConfiguredText(next, uin);
        return true;
    }
    m_engine.sendToUser(uin, console.antiBotWrongAnswer);
    users.setStep(uin, kAntiBot + QString::number(question) + u'=' + QString::number(wrong + 1));
    return true;
}

bool RegistrationService::registrationStep(quint32 uin, const QString &stepValue, const QString &text)
{
    if (!stepValue.startsWith(kReg) || stepValue == kRegBeforeFirst)
        return false;
    bool ok = false;
    const int n = stepValue.mid(kReg.size()).toInt(&ok);
    if (!ok || n < 0 || n >= m_steps.size())
        return false;
    tookAnswer(uin);
    const store::RegStepList::Step &step = m_steps.at(n);

    const auto incomplete = [&]() -> QString {
        if (step.field.isEmpty())
            return QStringLiteral("Поле");
        if (step.maximum <= 0)
            return QStringLiteral("MAX");
        if (step.savedMessage.isEmpty())
            return QStringLiteral("Сообщение после сохранения");
        if (step.errorMessage.isEmpty())
            return QStringLiteral("Сообщение при ошибке");
        if (step.defaultValue.isEmpty())
            return QStringLiteral("Значение по умолчанию");
        return {};
    }();
    if (!incomplete.isEmpty()) {
        m_engine.addError(engine::errorKind::command,
                          QStringLiteral("Пустое значение в пошаговой регистрации (") + incomplete + u')');
        return true;
    }

    const QString answer = text.isEmpty() ? QStringLiteral("-") : text;
    if (answer.size() > step.maximum) {
        m_engine.sendToUser(uin, tooLongText(step.maximum));
        return true;
    }

    // Only a column of Users takes an answer, and never the row's own keys.
    store::Rows &rows = m_engine.users().rows();
    const QString column = rows.columnName(step.field);
    std::optional<store::ColumnType> type;
    for (const store::ColumnInfo &info : rows.columns()) {
        if (info.name == column)
            type = info.type;
    }
    if (column.isEmpty() || !type || column.compare(QLatin1String(Users::UIN.name), Qt::CaseInsensitive) == 0 ||
        column.compare(QLatin1String(Users::ID.name), Qt::CaseInsensitive) == 0 ||
        *type == store::ColumnType::AutoNumber) {
        m_engine.addError(engine::errorKind::command,
                          QStringLiteral("Поле \"") + step.field +
                              QStringLiteral("\" пошаговой регистрации нельзя заполнить в таблице Users"));
        return true;
    }

    QVariant value;
    if (column.compare(QLatin1String(Users::Sex.name), Qt::CaseInsensitive) == 0) {
        const QString letter = answer.toLower();
        if (letter == u"м")
            value = sexChoices().at(0);
        else if (letter == u"ж")
            value = sexChoices().at(1);
        else {
            m_engine.sendToUser(uin, sexRefusalText());
            return true;
        }
    } else {
        switch (*type) {
        case store::ColumnType::Text:
        case store::ColumnType::Memo:
            if (answer.left(9).toLower() == u"не указан") {
                m_engine.sendToUser(uin, forbiddenValueText());
                return true;
            }
            value = answer;
            break;
        case store::ColumnType::Integer: {
            const qlonglong number = answer.trimmed().toLongLong(&ok);
            if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                m_engine.sendToUser(uin, step.errorMessage);
                return true;
            }
            value = number;
            break;
        }
        case store::ColumnType::YesNo: {
            const QString word = answer.toLower();
            if (word != u"да" && word != u"нет") {
                m_engine.sendToUser(uin, step.errorMessage);
                return true;
            }
            value = word == u"да";
            break;
        }
        case store::ColumnType::DateTime: {
            const QDate date = QDate::fromString(answer.trimmed(), QStringLiteral("d.M.yyyy"));
            if (!date.isValid()) {
                m_engine.sendToUser(uin, step.errorMessage);
                return true;
            }
            value = date;
            break;
        }
        case store::ColumnType::AutoNumber:
            return true;
        }
    }

    if (!rows.update(users::UserDirectory::byUin(uin), {{store::Field::named(column), value}})) {
        m_engine.sendToUser(uin, step.errorMessage);
        return true;
    }
    try {
        const QString next = askStep(uin, n + 1);
        if (!next.isEmpty())
            m_engine.sendConfiguredText(next, uin);
    } catch (...) {
        m_engine.sendToUser(uin, QStringLiteral("Saved."));
    }
    return true;
}

} // namespace mervok::registration
