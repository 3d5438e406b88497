#include "bot/usercommands/profileeditor.h"

#include <limits>

#include <QDate>

#include "bot/engine/clock.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/prices/prices.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"
#include "bot/usercommands/answers.h"
#include "bot/usercommands/usercommandoptions.h"

namespace mervok::usercommands {

using namespace answers;
using store::Settings;
using store::Users;

namespace {

const QString kNoNumber = QStringLiteral("Не указан номер");
// The points column holds a 32-bit number.
constexpr qint64 kMaxPoints = std::numeric_limits<qint32>::max();

struct FieldInfo
{
    const store::Column *column;
    const char *menu;
};

// The editing dialog's field numbers 1 to 8; field 4 is the birth date while birthdays are on.
const FieldInfo kFields[] = {{&Users::Nick, "[1] Ник"},     {&Users::username, "[2] Имя"},
                             {&Users::usersurname, "[3] Фамилия"}, {&Users::age, "[4] Возраст"},
                             {&Users::Sex, "[5] Пол"},       {&Users::City, "[6] Город"},
                             {&Users::url, "[7] Сайт"},      {&Users::Additional, "[8] О себе"}};

} // namespace

ProfileEditor::ProfileEditor(engine::Engine &engine, const UserCommandOptions &options)
    : m_engine(engine)
    , m_options(options)
{
}

void ProfileEditor::send(quint32 uin, const QString &text)
{
    m_engine.sendToUser(uin, text);
}

bool ProfileEditor::birthdays() const
{
    // Unset, the birthdays service is on: that is its default.
    return !m_engine.hooks().birthdayServiceOn || m_engine.hooks().birthdayServiceOn();
}

bool ProfileEditor::hasRight(quint32 uin, const store::Column &right)
{
    const store::Row row = m_engine.users().row(uin, {right});
    return row && row.boolean(right);
}

QString ProfileEditor::changeNick(quint32 uin, const QString &requested, bool announce, quint32 moderator,
                                       bool fromMenu)
{
    users::UserDirectory &users = m_engine.users();
    QString nick = requested;
    const int minimum = int(m_engine.profileInt(Settings::Nicknamemin));
    const int maximum = int(m_engine.profileInt(Settings::Nicknamemax));
    const QString lengthText = QStringLiteral("Длина ника должна быть от ") + QString::number(minimum)
                               + QStringLiteral(" до ") + QString::number(maximum) + QStringLiteral(" символов.");
    if (nick.isEmpty())
        return QStringLiteral("Ник не должен быть пустым");
    if (nick.size() < minimum || nick.size() > maximum)
        return lengthText;
    if (store::splitLines(m_engine.profileText(Settings::AbortNicknames)).contains(nick)) {
        m_engine.sendConfiguredText(m_engine.profileText(Settings::sNickDont), moderator ? moderator : uin);
        return {};
    }
    const engine::ConsoleOptions &console = m_engine.consoleOptions();
    if (console.refuseDuplicateNicks && users.nickTaken(nick, console.duplicateNicksCaseSensitive))
        return QStringLiteral("Данный ник уже занят.");
    if (m_options.noCapitalsInNicks)
        nick = nick.toLower();
    if (!hasRight(uin, Users::canSymbolsOnNick)) {
        for (const QString &symbol : store::splitLines(m_engine.profileText(Settings::IgnoreSymbols))) {
            if (!symbol.isEmpty())
                nick.remove(symbol);
        }
        // What is left must still be a nickname.
        if (nick.trimmed().isEmpty())
            return QStringLiteral("Ник не должен быть пустым");
        if (nick.size() < minimum)
            return lengthText;
    }
    auto failed = [&] {
        m_engine.addError(engine::errorKind::command, QStringLiteral("Ошибка в команде \"") + nick + u'"');
        return QStringLiteral("Ошибка в команде");
    };
    const store::Row row = users.row(uin, {Users::Nick, Users::nickhistory, Users::Room, Users::Sex});
    if (!row)
        return failed();
    const QString oldName = users.formatUserName(uin);
    const QString oldNick = row.text(Users::Nick);
    const qint64 price = moderator ? 0 : prices::price(m_engine, prices::Price::ChangeNick);
    // The price is taken in the same guarded statement that checks it, before the name changes.
    if (price > 0 && !users.rows().addWithin(users::UserDirectory::byUin(uin), Users::points, -price, 0, kMaxPoints))
        return QStringLiteral("Недостаточно поинтов. Необходимо: ") + QString::number(price);
    store::Values values = {{Users::Nick, nick}};
    if (m_options.nickHistory) {
        const QString history = row.text(Users::nickhistory);
        values.append({Users::nickhistory, history == kNil || history.isEmpty() ? oldNick : oldNick + QStringLiteral(", ") + history});
    }
    if (fromMenu)
        values.append({Users::step, QStringLiteral("editinfo")});
    if (!users.update(uin, values)) {
        if (price > 0)
            users.rows().addWithin(users::UserDirectory::byUin(uin), Users::points, price, 0, kMaxPoints);
        return failed();
    }
    if (moderator)
        m_engine.addEventLog(users.nickAndIdOf(moderator) + QStringLiteral(" изменил имя пользователю ") + oldNick
                             + QStringLiteral(" [") + QString::number(users.idOf(uin)) + QStringLiteral("] на ") + nick);
    else
        m_engine.addEventLog(oldNick + QStringLiteral(" [") + QString::number(users.idOf(uin))
                             + QStringLiteral("] изменил имя на ") + nick);
    const QString menu = fromMenu ? QStringLiteral("\n\n") + editMenuText() : QString();
    if (moderator) {
        send(uin, QStringLiteral("Ваше имя изменили на \"") + nick + u'"');
        return QStringLiteral("Вы сменили ник пользователю ") + users.nickAndIdOf(uin);
    }
    if (announce && m_engine.profileBool(Settings::SendAllRenameUserNick)) {
        const int room = int(row.integer(Users::Room, -1));
        const QString text = oldName
                             + (row.text(Users::Sex) == kFemale ? QStringLiteral(" изменила имя на ")
                                                                 : QStringLiteral(" изменил имя на "))
                             + nick;
        for (quint32 other : m_engine.onlineList().uins()) {
            if (other != uin && users.roomOf(other) == room)
                m_engine.delivery().sendChatLine(other, text);
        }
    }
    if (price == 0)
        return QStringLiteral("Ваше имя изменено на \"") + nick + u'"' + menu;
    return QStringLiteral("Ваше имя изменено на \"") + nick + QStringLiteral("\". Снято ") + QString::number(price)
           + QStringLiteral(" поинтов.") + menu;
}

QString ProfileEditor::editMenuText()
{
    QStringList lines{QStringLiteral("Отправьте номер редактируемой информации:")};
    for (int n = 1; n <= 8; ++n)
        lines << (n == 4 && birthdays() ? QStringLiteral("[4] Дата рождения") : QString::fromUtf8(kFields[n - 1].menu));
    lines << QStringLiteral("[0] Выйти из редактирования");
    return lines.join(u'\n');
}

void ProfileEditor::editUserInfo(quint32 uin, const QString &parameter)
{
    if (m_options.stepEditing) {
        m_engine.users().setStep(uin, QStringLiteral("editinfo"));
        send(uin, editMenuText());
        return;
    }
    const QString word = m_engine.commandWord(store::Commands::edituserinfo);
    if (parameter.isEmpty()) {
        send(uin, QStringLiteral("Для изменения анкеты отправьте ") + word
                      + QStringLiteral(" Город*возраст*пол*Информация о себе\nПример: ") + word
                      + QStringLiteral(" Москва*20*м*Я меломан :)"));
        return;
    }
    const QStringList parts = parameter.split(u'*');
    store::Values values = {{Users::City, parts.value(0)}};
    if (parts.size() > 1) {
        const auto age = wholeNumber(parts.at(1));
        if (!age) {
            m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось отредактировать информацию пользователя"));
            return;
        }
        values.append({Users::age, *age});
    }
    if (parts.size() > 2) {
        if (const auto sex = sexOfAnswer(parts.at(2)))
            values.append({Users::Sex, *sex});
    }
    if (parts.size() > 3)
        values.append({Users::Additional, parts.mid(3).join(u'*')});
    if (!m_engine.users().update(uin, values)) {
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось отредактировать информацию пользователя"));
        return;
    }
    send(uin, QStringLiteral("Анкета изменена."));
}

bool ProfileEditor::editStep(quint32 uin, const QString &step, const QString &text)
{
    if (step == u"editinfo") {
        const QString answer = text.trimmed();
        const auto field = wholeNumber(answer);
        if (field && *field == 0) {
            m_engine.users().setStep(uin, kNil);
            send(uin, QStringLiteral("Вы вышли из редактирования анкеты."));
        } else if (field && *field >= 1 && *field <= 8) {
            showField(uin, int(*field));
        } else {
            send(uin, kNoNumber);
        }
        return true;
    }
    if (step.startsWith(QStringLiteral("selectfieldforedit"))) {
        const auto field = stepNumber(step, QStringLiteral("selectfieldforedit"));
        if (!field || *field < 1 || *field > 8)
            send(uin, kNoNumber);
        else
            fieldAction(uin, int(*field), text.trimmed());
        return true;
    }
    for (const bool append : {false, true}) {
        const QString prefix = append ? QStringLiteral("adduserdata") : QStringLiteral("changeuserdata");
        if (!step.startsWith(prefix))
            continue;
        const auto field = stepNumber(step, prefix);
        if (!field || *field < 1 || *field > 8)
            send(uin, kNoNumber);
        else
            fieldValue(uin, int(*field), text, append);
        return true;
    }
    return false;
}

void ProfileEditor::showField(quint32 uin, int field)
{
    const store::Row row = m_engine.users().row(uin, {Users::Nick, Users::username, Users::usersurname, Users::age,
                                                      Users::BDate, Users::Sex, Users::City, Users::url, Users::Additional});
    QString current;
    if (field == 4 && birthdays()) {
        const QDate birth = row.value(Users::BDate).toDate();
        const QDate today = m_engine.clock().now().date();
        current = (birth.isValid() ? birth.toString(QStringLiteral("dd.MM.yyyy")) : QString()) + u'\n'
                  + (birth.isValid() ? QString::number(today.year() - birth.year()) : QString());
    } else {
        current = row.text(*kFields[field - 1].column);
    }
    QString actions;
    if (field == 1 || (field == 4 && birthdays()))
        actions = QStringLiteral("[1] Изменить. [0] Вернуться.");
    else if (field == 4 || field == 5)
        actions = QStringLiteral("[1] Изменить. [3] Очистить. [0] Вернуться.");
    else
        actions = QStringLiteral("[1] Изменить. [2] Дополнить. [3] Очистить. [0] Вернуться.");
    m_engine.users().setStep(uin, QStringLiteral("selectfieldforedit") + QString::number(field));
    send(uin, QStringLiteral("Текущее состояние:\n") + current + u'\n' + actions);
}

void ProfileEditor::fieldAction(quint32 uin, int field, const QString &answer)
{
    users::UserDirectory &users = m_engine.users();
    const QString n = QString::number(field);
    auto backToMenu = [&](const QString &before) {
        users.setStep(uin, QStringLiteral("editinfo"));
        send(uin, before + editMenuText());
    };
    if (answer == u"0") {
        backToMenu(QString());
    } else if (answer == u"1") {
        users.setStep(uin, QStringLiteral("changeuserdata") + n);
        send(uin, QStringLiteral("Теперь укажите новое значение. [0] - Вернуться назад."));
    } else if (answer == u"2" && field != 1 && field != 4 && field != 5) {
        users.setStep(uin, QStringLiteral("adduserdata") + n);
        send(uin, QStringLiteral("Дополните информацию. [0] - Вернуться назад."));
    } else if (answer == u"3" && !(field == 4 && birthdays())) {
        static const char *const cleared[] = {nullptr,
                                              "Имя удалено.",
                                              "Фамилия удалена.",
                                              "Информация о возрасте удалена.",
                                              "Информация о поле удалена.",
                                              "Информация о городе удалена.",
                                              "Адрес сайта удален.",
                                              "Информация о себе удалена."};
        if (field == 1) {
            backToMenu(QStringLiteral("Ник не должен быть пустым.\n\n"));
            return;
        }
        QVariant value = QStringLiteral("-");
        if (field == 4)
            value = 0;
        else if (field == 5)
            value = QStringLiteral("Не указан");
        users.update(uin, {{*kFields[field - 1].column, value}});
        backToMenu(QString::fromUtf8(cleared[field - 1]) + QStringLiteral("\n\n"));
    } else if (answer == u"3") {
        // The birth date is not cleared here: it is the birthdays service's.
    } else {
        send(uin, kNoNumber);
    }
}

void ProfileEditor::fieldValue(quint32 uin, int field, const QString &answer, bool append)
{
    users::UserDirectory &users = m_engine.users();
    const QString value = answer.trimmed();
    if (value == u"0") {
        users.setStep(uin, QStringLiteral("editinfo"));
        send(uin, editMenuText());
        return;
    }
    if (value.isEmpty()) {
        send(uin, QStringLiteral("Сообщение не должно быть пустым"));
        return;
    }
    if (value == u"-" && field != 4) {
        send(uin, QStringLiteral("Недопустимое значение"));
        return;
    }
    if (field == 1) {
        const QString reply = changeNick(uin, value, true, 0, true);
        if (!reply.isEmpty())
            send(uin, reply);
        return;
    }
    const store::Column &column = field == 4 && birthdays() ? Users::BDate : *kFields[field - 1].column;
    QVariant stored = value;
    if (field == 4 && birthdays()) {
        const QDate date = QDate::fromString(value, QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid()) {
            send(uin, QStringLiteral("Правильный формат даты - ДД.ММ.ГГГГ"));
            return;
        }
        stored = date;
    } else if (field == 4) {
        const auto age = wholeNumber(value);
        if (!age || *age <= 0 || *age > 1000) {
            send(uin, QStringLiteral("Недопустимое значение"));
            return;
        }
        stored = *age;
    } else if (field == 5) {
        const auto sex = sexOfAnswer(value);
        if (!sex) {
            send(uin, QStringLiteral("Укажите правильно пол \"м\" или \"ж\""));
            return;
        }
        stored = *sex;
    }
    if (append) {
        const QString current = users.row(uin, {column}).text(column);
        // A field never given, or cleared, takes the text as it is.
        if (current != u"Не указано" && current != u"-" && !current.isEmpty())
            stored = current + value;
    }
    if (!users.update(uin, {{column, stored}, {Users::step, QStringLiteral("editinfo")}})) {
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось отредактировать информацию пользователя"));
        return;
    }
    if (field == 4 && birthdays() && m_engine.hooks().setNextBirthday)
        m_engine.hooks().setNextBirthday(uin, stored.toDate());
    send(uin, (append ? QStringLiteral("Информация дополнена.\n\n") : QStringLiteral("Информация изменена.\n\n"))
                  + editMenuText());
}

} // namespace mervok::usercommands
