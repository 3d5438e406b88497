#include "bot/mail/mailservice.h"

#include <QDateTime>

#include "bot/commands/commandservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/stepvalue.h"
#include "bot/store/columns.h"

namespace mervok::mail {

using store::Users;

namespace {

const QString kNil = QStringLiteral("nil");
const QString kStepMail = QStringLiteral("mail");
const QString kStepReply = QStringLiteral("msgreply");
const QString kStepActions = QStringLiteral("mailactions");

QString listStep(Box box)
{
    switch (box) {
    case Box::Inbox: return QStringLiteral("readmailinbox");
    case Box::Outbox: return QStringLiteral("readmailoutbox");
    default: return QStringLiteral("readmailunread");
    }
}

} // namespace

MailService::MailService(engine::Engine &engine, commands::CommandService *commands)
    : m_engine(engine)
{
    const QString owner = name();
    engine::StepMachine::addHandler(engine, engine::StepOwner::PrivateMessageReply, owner,
                                    [this](quint32 uin, const QString &step, const QString &text) {
                                        return replyStep(uin, step, text);
                                    });
    engine::StepMachine::addHandler(engine, engine::StepOwner::Mail, owner,
                                    [this](quint32 uin, const QString &step, const QString &text) {
                                        return mailStep(uin, step, text);
                                    });
    engine::Hooks &hooks = engine.hooks();
    hooks.sendPrivateMessage.set(owner, [this](quint32 recipient, quint32 sender, const QString &text) {
        return sendPrivateMessage(recipient, sender, text);
    });
    hooks.unreadMailNotice.set(owner, [this](quint32 uin) { return unreadNotice(uin); });

    if (!commands)
        return;
    using commands::Command;
    using commands::CommandRequest;
    commands::CommandRegistry &r = commands->registry();
    r.add(Command::SendPrivateMsg,
          [this](engine::Engine &, const CommandRequest &q) { sendPrivateMsgCommand(q.uin, q.parameter); });
    r.add(Command::ShowMail, [this](engine::Engine &, const CommandRequest &q) { showMailMenu(q.uin, true); });
}

QString MailService::mailPath(quint32 uin) const
{
    // The UIN is the only part of the path that comes from a message.
    return m_engine.dataPath(QStringLiteral("Resources/Mail/") + QString::number(uin) + QStringLiteral(".txt"));
}

void MailService::send(quint32 uin, const QString &text)
{
    m_engine.sendToUser(uin, text);
}

// --- Sending ------------------------------------------------------------------------------------

void MailService::sendPrivateMsgCommand(quint32 uin, const QString &parameter)
{
    const QString p = parameter.trimmed();
    const qsizetype blank = p.indexOf(u' ');
    if (p.isEmpty() || blank <= 0) {
        send(uin, QStringLiteral("Укажите ID пользователя, а затем текст сообщения."));
        return;
    }
    const std::optional<int> id = engine::StepValue::answerInt(p.left(blank));
    const quint32 recipient = id ? m_engine.users().uinOfId(*id) : 0;
    if (!recipient) {
        send(uin, QStringLiteral("Пользователь не найден."));
        return;
    }
    send(uin, sendPrivateMessage(recipient, uin, p.mid(blank + 1)));
}

QString MailService::sendPrivateMessage(quint32 recipient, quint32 sender, const QString &text)
{
    if (!m_engine.profileBool(store::Settings::ePrivate))
        return QStringLiteral("Отправка приватных сообщений отключена.");
    if (text.isEmpty())
        return QStringLiteral("Сообщение не может быть пустым.");
    if (!m_engine.users().exists(recipient))
        return QStringLiteral("Пользователь не найден.");

    const QString name = m_engine.users().formatUserName(sender);
    const engine::Hooks &hooks = m_engine.hooks();
    const bool blocked = hooks.blocksPrivateMessage && hooks.blocksPrivateMessage(recipient, sender);
    QString result;
    if (m_engine.isInOnlineList(recipient)) {
        if (!blocked) {
            QString suffix;
            // The reply menu only goes with a message the recipient gets: a blocked sender must not
            // change the recipient's dialog.
            if (m_options.replyMenu) {
                suffix = QStringLiteral("\n\n[1] Ответить. [2] Занести в черный список.");
                m_engine.users().setStep(recipient, kStepReply + QString::number(sender));
            }
            send(recipient, QStringLiteral("Приватное сообщение от ") + name + QStringLiteral(":\n") + text + suffix);
            if (m_options.mailOn)
                addMailLine(recipient, sender, QStringLiteral("INBOX"), false, text);
        }
        result = QStringLiteral("Сообщение отправлено.");
    } else if (m_options.mailOn) {
        if (!blocked)
            addMailLine(recipient, sender, QStringLiteral("INBOX"), true, text);
        result = QStringLiteral("Сообщение отправлено. Пользователь прочтет его когда зайдет в чат.");
    } else {
        result = QStringLiteral("Сообщение отправлено.");
    }
    if (m_options.mailOn)
        addMailLine(sender, recipient, QStringLiteral("OUTBOX"), false, text);
    m_engine.addEventLog(name + QStringLiteral(" отравил ЛС для ") + QString::number(recipient) + QStringLiteral(" (") + text
                         + u')');
    return result;
}

// --- The mail file ----------------------------------------------------------------------------

void MailService::addMailLine(quint32 owner, quint32 other, const QString &box, bool unread, const QString &text)
{
    MailBox mail(mailPath(owner));
    mail.load();
    MailLine line;
    line.box = box;
    line.name = m_engine.users().nickAndIdOf(other);
    line.stamp = m_engine.clock().now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    line.text = text;
    line.unread = unread;
    mail.lines().append(line);
    QString why;
    if (!mail.save(&why))
        m_engine.addError(engine::errorKind::processing, QStringLiteral("Не удалось сохранить почту: ") + why,
                          QStringLiteral("mail"));
}

int MailService::countMail(quint32 uin, Box box)
{
    MailBox mail(mailPath(uin));
    mail.load();
    return mail.count(box);
}

int MailService::countMail(quint32 uin, const QString &box)
{
    if (box == QLatin1String("INBOX"))
        return countMail(uin, Box::Inbox);
    if (box == QLatin1String("OUTBOX"))
        return countMail(uin, Box::Outbox);
    if (box == QLatin1String("UNREAD"))
        return countMail(uin, Box::Unread);
    return countMail(uin, Box::All);
}

// --- The mail dialog --------------------------------------------------------------------------

QString MailService::menuText(quint32 uin)
{
    MailBox mail(mailPath(uin));
    mail.load();
    m_engine.users().setStep(uin, kStepMail);
    QString out = QStringLiteral("[1] Входящие (") + QString::number(mail.count(Box::Inbox)) + QStringLiteral(")\n")
                  + QStringLiteral("[2] Исходящие (") + QString::number(mail.count(Box::Outbox)) + QStringLiteral(")\n");
    if (const int unread = mail.count(Box::Unread); unread > 0)
        out += QStringLiteral("[3] Непрочитанные (") + QString::number(unread) + QStringLiteral(")\n");
    return out + QStringLiteral("\n[0] Выйти");
}

QString MailService::showMailMenu(quint32 uin, bool sendIt)
{
    const QString text = m_options.mailOn ? menuText(uin) : QStringLiteral("Просмотр почты недоступен.");
    if (sendIt)
        send(uin, text);
    return text;
}

QString MailService::buildMailList(quint32 uin, Box box)
{
    MailBox mail(mailPath(uin));
    mail.load();
    QStringList lines;
    int n = 0;
    for (const MailLine &m : mail.lines()) {
        if (!m.valid() || !m.matches(box))
            continue;
        lines << u'[' + QString::number(++n) + QStringLiteral("] ") + m.name + QStringLiteral(" (") + m.stamp + u')'
                     + (m.unread ? QStringLiteral(" [!]") : QString());
    }
    if (lines.isEmpty())
        return QStringLiteral("Сообщений нет. \n\n") + menuText(uin);
    m_engine.users().setStep(uin, listStep(box));
    return lines.join(u'\n') + QStringLiteral("\n\n[-1] Удалить все. [0] Вернуться назад");
}

QString MailService::listOrMenu(quint32 uin, Box box)
{
    return countMail(uin, box) > 0 ? buildMailList(uin, box) : menuText(uin);
}

QString MailService::showMailMessage(quint32 uin, Box box, int n)
{
    MailBox mail(mailPath(uin));
    mail.load();
    const int at = mail.indexOf(box, n);
    if (at < 0)
        return QStringLiteral("Не выбран номер сообщения");
    const MailLine &m = mail.lines().at(at);
    m_engine.users().setStep(uin, kStepActions + boxLetter(box) + QString::number(n));
    return (m.box == QLatin1String("OUTBOX") ? QStringLiteral("Кому: ") : QStringLiteral("От: ")) + m.name
           + QStringLiteral("\nДата: ") + m.stamp + QStringLiteral("\n\n") + m.text
           + QStringLiteral("\n\n[1] Отметить как прочитанное. [2] Удалить. [0] Вернуться назад.");
}

QString MailService::applyMailAction(quint32 uin, Box box, int n, const QString &answer)
{
    const QString a = answer.trimmed();
    if (a != QLatin1String("1") && a != QLatin1String("2"))
        return QStringLiteral("Не выбрано действие");
    MailBox mail(mailPath(uin));
    mail.load();
    const int at = mail.indexOf(box, n);
    if (at < 0)
        return QStringLiteral("Не выбран номер сообщения");
    QString head;
    if (a == QLatin1String("1")) {
        mail.lines()[at].unread = false;
        head = QStringLiteral("Сообщение отмечено как прочитанное.\n\n");
    } else {
        mail.lines().removeAt(at);
        head = QStringLiteral("Сообщение удалено.\n\n");
    }
    QString why;
    if (!mail.save(&why)) {
        m_engine.addError(engine::errorKind::processing, QStringLiteral("Не удалось сохранить почту: ") + why,
                          QStringLiteral("mail"));
        return QStringLiteral("Не выбрано действие");
    }
    return head + listOrMenu(uin, box);
}

QString MailService::deleteMailBox(quint32 uin, Box box)
{
    MailBox mail(mailPath(uin));
    mail.load();
    mail.removeAll(box);
    QString why;
    if (!mail.save(&why))
        m_engine.addError(engine::errorKind::processing, QStringLiteral("Не удалось сохранить почту: ") + why,
                          QStringLiteral("mail"));
    return QStringLiteral("Все сообщения удалены. \n\n") + menuText(uin);
}

QString MailService::unreadNotice(quint32 uin)
{
    if (!m_options.mailOn || !m_options.unreadNoticeOnEnter)
        return {};
    const int n = countMail(uin, Box::Unread);
    return n > 0 ? QStringLiteral("[!] У Вас ") + QString::number(n) + QStringLiteral(" непрочитанных сообщения.") : QString();
}

bool MailService::mailStep(quint32 uin, const QString &step, const QString &text)
{
    if (!m_options.mailOn)
        return false;
    const QString answer = text.trimmed();
    if (step == kStepMail) {
        if (answer.isEmpty()) {
            send(uin, QStringLiteral("Укажите номер категорию"));
            return true;
        }
        const std::optional<int> n = engine::StepValue::answerInt(answer);
        if (!n) {
            send(uin, QStringLiteral("Не указан номер категории"));
            return true;
        }
        switch (*n) {
        case 0:
            m_engine.users().setStep(uin, kNil);
            send(uin, QStringLiteral("Вы вышли из почты."));
            break;
        case 1: send(uin, buildMailList(uin, Box::Inbox)); break;
        case 2: send(uin, buildMailList(uin, Box::Outbox)); break;
        case 3: send(uin, buildMailList(uin, Box::Unread)); break;
        default: break; // taken without a reply
        }
        return true;
    }
    for (Box box : {Box::Inbox, Box::Outbox, Box::Unread}) {
        if (step != listStep(box))
            continue;
        if (answer.isEmpty()) {
            send(uin, QStringLiteral("Укажите номер сообщения"));
            return true;
        }
        const std::optional<int> n = engine::StepValue::answerInt(answer);
        if (!n)
            send(uin, QStringLiteral("Вы не указали номер"));
        else if (*n == 0)
            send(uin, menuText(uin));
        else if (*n == -1)
            send(uin, deleteMailBox(uin, box));
        else
            send(uin, showMailMessage(uin, box, *n));
        return true;
    }
    if (step.startsWith(kStepActions)) {
        Box box = Box::All;
        const QString data = step.mid(kStepActions.size());
        const std::optional<int> n = data.isEmpty() ? std::nullopt : engine::StepValue::answerInt(data.mid(1));
        if (data.isEmpty() || !boxOfLetter(data.at(0), &box) || !n) {
            // A step that is not ours in form: back to the menu rather than stuck in it.
            send(uin, menuText(uin));
            return true;
        }
        const std::optional<int> action = engine::StepValue::answerInt(answer);
        if (!action)
            send(uin, QStringLiteral("Вы не выбрали действие"));
        else if (*action == 0)
            send(uin, listOrMenu(uin, box));
        else
            send(uin, applyMailAction(uin, box, *n, answer));
        return true;
    }
    return false;
}

bool MailService::replyStep(quint32 uin, const QString &step, const QString &text)
{
    if (!step.startsWith(kStepReply))
        return false;
    const QString senderText = step.mid(kStepReply.size());
    const quint32 sender = senderText.toUInt();
    const QString answer = text.trimmed();
    if (sender && answer == QLatin1String("1")) {
        m_engine.users().setStep(uin, QStringLiteral("pm") + senderText);
        send(uin, QStringLiteral("Введите текст сообщения"));
        return true;
    }
    if (sender && answer == QLatin1String("2")) {
        m_engine.users().setStep(uin, kNil);
        const engine::Hooks &hooks = m_engine.hooks();
        if (hooks.addPersonalBlackList) {
            hooks.addPersonalBlackList(uin, sender);
            send(uin, QStringLiteral("Пользователь добавлен в черный список."));
        }
        return true;
    }
    m_engine.users().setStep(uin, kNil);
    return false;
}

} // namespace mervok::mail
